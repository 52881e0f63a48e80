#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

/// The element of the scene graph. Reference counted; a parent owns (retains) its children.
/// Main thread only.
///
/// Child order: children keep the order in which they were added until the node is visited; each visit
/// then sorts them by local z order, stable in order of arrival (a child whose z order changes counts
/// as arriving last). Children with a negative local z are drawn before their parent.
///
/// Life: a node added to a running parent enters at once (onEnter, then onEnterTransitionDidFinish
/// unless a transition is still running). Removing with cleanup stops the node's actions, schedules
/// and event listeners, recursively; removing without cleanup pauses them, and they resume when the
/// node enters again. Callbacks and actions of a node that is not running are paused.
///
/// Global order (drawing and touches): the frame draws the visit order (tree order above) stably
/// sorted by each node's own global z order: negative orders first (ascending), then the nodes at 0 in
/// tree order, then the positive ones (ascending); tree order within one value. The order is the node's
/// own, never inherited: `setGlobalZOrderRecursive` sets it on a whole subtree. Two kinds of subtree
/// are ordered as one unit (see `getOrderScope`): a clipping node (a `ClippingNode` with a stencil, a
/// clipping `ui::Layout`) forms a group placed at its own order in the enclosing order, and inside it
/// come its stencil, then its own and its descendants' drawing, ordered by the same rule; so a raised
/// child stays clipped and rises only above what else lies in the group. A `SpriteBatchNode` draws its
/// whole subtree at its own order (the descendants' orders are ignored there). Touches go topmost first
/// in the same order (`collectInDrawOrder`); with every node at 0 the drawing is the tree order.
///
/// Cascading opacity and colour: the displayed value of a node is its own value times its parent's
/// displayed value when the parent cascades, else its own. The parent's value is pushed to the
/// children that exist when the parent's opacity (colour) or cascade flag is set; a child added later
/// starts from its own value until something sets it again.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Null when init fails.
    static Node* create();
    /// Called once after construction; false makes `create` return null.
    virtual bool init();
    ~Node() override;

    // Tree. Every addChild form funnels into the (z, tag) or (z, name) form, which subclasses may
    // override. Adding a null child or one that already has a parent logs and does nothing.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    /// Removes this node from its parent with cleanup.
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    /// Changes a child's local z order (the child arrives last among its new equals).
    virtual void reorderChild(Node* child, int localZOrder);
    /// Sorts the children now (a visit does it when needed).
    virtual void sortAllChildren();

    [[nodiscard]] Node* getParent() const { return m_parent; }
    [[nodiscard]] const RefVector<Node>& getChildren() const { return m_children; }
    [[nodiscard]] size_t getChildrenCount() const { return m_children.size(); }
    /// First child with that name or tag, in child order; null when none.
    [[nodiscard]] Node* getChildByName(const std::string& name) const;
    [[nodiscard]] Node* getChildByTag(int tag) const;
    template <typename T>
    [[nodiscard]] T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    /// The scene at the root of this node's tree, or null when the root is not a scene.
    [[nodiscard]] virtual Scene* getScene() const;

    // Identity and order.
    virtual void setName(const std::string& name) { m_name = name; }
    [[nodiscard]] const std::string& getName() const { return m_name; }
    virtual void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }
    virtual void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return m_localZOrder; }
    /// Drawing and touch order across the whole scene; higher is on top. Default 0. Its own, not
    /// inherited (see the class comment).
    virtual void setGlobalZOrder(float z);
    [[nodiscard]] float getGlobalZOrder() const { return m_globalZOrder; }
    /// Sets the global z order of this node and all its descendants.
    void setGlobalZOrderRecursive(float z);
    /// How this node's subtree takes part in the global order.
    enum class OrderScope {
        Open,  ///< each node at its own order
        Group, ///< one unit at this node's order, ordered inside by the same rule (clipping nodes)
        Fixed, ///< the whole subtree at this node's order, in tree order (sprite batches)
    };
    [[nodiscard]] virtual OrderScope getOrderScope() const { return OrderScope::Open; }
    [[nodiscard]] uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

    // Geometry, in the parent's space (points, y up; rotation in degrees, clockwise).
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    [[nodiscard]] const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    [[nodiscard]] float getPositionX() const { return m_position.x; }
    [[nodiscard]] float getPositionY() const { return m_position.y; }
    /// Position given as a fraction of the parent's content size (applied at once).
    void setNormalizedPosition(const Vec2& fraction);
    /// Anchor in 0..1 of the content size: the point that `position` places and rotation turns about.
    virtual void setAnchorPoint(const Vec2& anchor);
    [[nodiscard]] const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    [[nodiscard]] Vec2 getAnchorPointInPoints() const;
    /// When set, `position` places the bottom-left corner and the anchor only centres scale and rotation.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    virtual void setContentSize(const Size& size);
    /// Virtual: the engine's own code calls it, and widgets that pad or size themselves override it.
    [[nodiscard]] virtual const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// The x scale (meaningful as "the" scale when both axes are equal).
    [[nodiscard]] float getScale() const { return m_scaleX; }
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }
    virtual void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return m_rotation; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    [[nodiscard]] bool isVisible() const { return m_visible; }

    /// The content rectangle in the parent's space.
    [[nodiscard]] Rect getBoundingBox() const;
    [[nodiscard]] AffineTransform getNodeToParentTransform() const;
    [[nodiscard]] AffineTransform getParentToNodeTransform() const;
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getWorldToNodeTransform() const;
    /// Between world space and this node's space (origin at the node's bottom-left corner).
    [[nodiscard]] Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// The same, with the node's anchor point as origin.
    [[nodiscard]] Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // Colour and opacity (see the class comment for cascading).
    virtual void setOpacity(uint8_t opacity);
    [[nodiscard]] virtual uint8_t getOpacity() const { return m_realOpacity; }
    [[nodiscard]] uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setColor(const Color3B& color);
    [[nodiscard]] virtual const Color3B& getColor() const { return m_realColor; }
    [[nodiscard]] const Color3B& getDisplayedColor() const { return m_displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    [[nodiscard]] bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // Life.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions, schedules and event listeners of this node and its descendants.
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return m_running; }
    /// Runs at the start of onEnter / onExit; empty clears it.
    void setOnEnterCallback(std::function<void()> callback) { m_onEnterCallback = std::move(callback); }
    void setOnExitCallback(std::function<void()> callback) { m_onExitCallback = std::move(callback); }

    // Per frame. `parentToWorld` is the parent's node-to-world transform.
    /// Visits the subtree in tree order; the renderer's global order is set to this node's before draw.
    /// An override that draws by itself sets it too (`Renderer::setGlobalOrder`). A hidden node, or one
    /// scaled to 0 on either axis (nothing of its subtree could cover a pixel), is skipped whole.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
    /// Draws this node alone; `renderer` may be null (logic tests). Does nothing here.
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity);

    // Scheduling: callbacks keyed by name per node; the same key again replaces the earlier callback.
    // Intervals and delays in seconds of frame time; interval 0 means every frame.
    using Callback = std::function<void(float dt)>;
    void schedule(Callback callback, const std::string& key);
    void schedule(Callback callback, float interval, const std::string& key);
    /// Runs `repeat` + 1 times: first after `delay`, then every `interval`.
    void schedule(Callback callback, float interval, unsigned repeat, float delay, const std::string& key);
    /// Runs once after `delay` (0: on the next frame).
    void scheduleOnce(Callback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    /// Calls `update(dt)` every frame until unscheduleUpdate.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Pauses / resumes this node's schedules, actions and event listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // Actions (the action manager drives them; they pause while the node is not running).
    /// Runs `action` on this node; returns it (null when action is null).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] size_t getNumberOfRunningActions() const;

    // The managers this node uses (the director's).
    [[nodiscard]] Scheduler* getScheduler() const;
    [[nodiscard]] ActionManager* getActionManager() const;
    [[nodiscard]] EventDispatcher* getEventDispatcher() const;

    /// A non-owning value for the caller.
    void setUserData(void* data) { m_userData = data; }
    [[nodiscard]] void* getUserData() const { return m_userData; }
    /// A retained object for the caller.
    void setUserObject(Ref* object);
    [[nodiscard]] Ref* getUserObject() const { return m_userObject; }

protected:
    Node();

    /// The work of both final addChild overloads.
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void detachChild(Node* child, bool cleanup);
    [[nodiscard]] bool isTransitionFinished() const { return m_transitionFinished; }

private:
    /// Before the children change: keeps the list a visit in progress walks.
    void keepWalkSnapshot();
    void updateCascadeOpacityFromParent();
    void updateCascadeColorFromParent();

    Node* m_parent = nullptr;
    RefVector<Node> m_children;
    bool m_reorderDirty = false;
    int m_visiting = 0;
    /// The children as a visit in progress began walking them; made only when they change during it.
    std::unique_ptr<RefVector<Node>> m_walkSnapshot;

    std::string m_name;
    int m_tag = kInvalidTag;
    int m_localZOrder = 0;
    float m_globalZOrder = 0;
    uint64_t m_orderOfArrival = 0;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    bool m_ignoreAnchor = false;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    bool m_visible = true;
    // The last node-to-parent transform and what it was made from (a node that did not move costs a compare).
    struct TransformCache {
        Vec2 origin;
        Vec2 anchor;
        float rotation = 0;
        float scaleX = 1;
        float scaleY = 1;
        bool valid = false;
        AffineTransform transform;
    };
    mutable TransformCache m_transformCache;

    uint8_t m_realOpacity = 255;
    uint8_t m_displayedOpacity = 255;
    bool m_cascadeOpacity = false;
    Color3B m_realColor;
    Color3B m_displayedColor;
    bool m_cascadeColor = false;

    bool m_running = false;
    bool m_transitionFinished = false;
    std::function<void()> m_onEnterCallback;
    std::function<void()> m_onExitCallback;

    void* m_userData = nullptr;
    Ref* m_userObject = nullptr;
};

} // namespace engine
