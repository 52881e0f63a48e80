#pragma once

#include "engine/base/Geometry.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class ClippingNode;
class Node;
class Scale9Sprite;
class Sprite;
} // namespace engine

namespace tessera {

class FlatButton;

/// Turns converted layout elements into engine nodes. Made on the stack for one build; stateless; main
/// thread only. Nodes come back autoreleased: owned by their parent once added, else by the pool.
///
/// A game adds its own element types by answering makeCustomNode; makeNode asks it first at every depth.
class NodeMaker {
public:
    virtual ~NodeMaker() = default;

    /// The element and its subtree, already added to parent when parent is not null. Null when the element
    /// makes no node (unknown type, not an object, a picture that cannot be loaded, a failed init).
    /// Nothing thrown while building escapes: the node is returned as far as it was built.
    virtual engine::Node* makeNode(engine::Node* parent, const nlohmann::json& element);
    /// The subclass's own element types; null when the type is not one of them.
    virtual engine::Node* makeCustomNode(const nlohmann::json& element) = 0;
    /// The alignment type (0 none, 1..9 the places from leftBottom to rightTop) named by the text of member `key`; 0
    /// when the member is absent or not one of the names. Subclasses may answer other values, which place the node at
    /// (0, 0).
    [[nodiscard]] virtual int getAlignType(const nlohmann::json& element, const std::string& key);
    /// Positions node in its parent from the element's "position", or "align" with "offset" (or "offsetX" on
    /// tall screens, "offsetPad" on tablets), "safeTop", "safeBottom" and "enableRTL". The parent size is
    /// that of the nearest ancestor with a size, else the visible size. A null node does nothing.
    virtual void alignNode(engine::Node* node, const nlohmann::json& element);
    /// id, z, background, scale, opacity, anchor, color, rotate, visible, ignoreAnchor, then alignNode. A
    /// "background" picture that cannot be loaded stops here: nothing after it applies.
    virtual void setCommonProps(engine::Node* node, const nlohmann::json& element);

    /// One node of a built-in type, not attached, without its children or common attributes; null for an
    /// unknown type or when making it failed (an exception inside counts as failure). `parent` is unused.
    engine::Node* makeCommonNode(engine::Node* parent, const nlohmann::json& element);
    /// The "Clip" element: a clipping node whose stencil is the picture "stencil". Null (logged) when the
    /// stencil picture cannot be loaded. `parent` is unused; the clip is aligned against the visible size.
    engine::ClippingNode* createClip(engine::Node* parent, const nlohmann::json& element);
    /// Applies the "Button" attributes of element to button.
    static void setFlatButtonProps(FlatButton* button, const nlohmann::json& element);
};

/// A sprite of the sprite frame `name`, else of the image file `name`; added to parent when both are not
/// null. Null when neither exists.
engine::Sprite* makeSprite(engine::Node* parent, const std::string& name);
/// The same as a scale-9 sprite with those cap insets.
engine::Scale9Sprite* makeScale9Sprite(engine::Node* parent, const std::string& name, const engine::Rect& capInsets);

} // namespace tessera
