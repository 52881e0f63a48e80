#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"

#include <functional>
#include <memory>

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy {
    ExactFit = 0,
    NoBorder = 1,
    /// The whole design area is visible, scaled uniformly (letterboxed when the aspects differ).
    ShowAll = 2,
    FixedHeight = 3,
    FixedWidth = 4,
};

/// Runs the scenes and the frame loop, and stands for the GL view: frame (window) size in pixels, design
/// resolution, scale factors and DPI. Process-wide, created on first use; main thread only.
///
/// A frame (`mainLoop`): drain the main-thread queue, advance the frame clock, run the scheduler (the
/// action manager first), swap in the next scene, visit the running scene, drain the autorelease pool.
class Director {
public:
    static Director* shared();

    /// The game's design size for a screen: 750 x 1334 points, the width kept on screens narrower than
    /// 750/1334 (as float) and the height kept otherwise, so the design area has the screen's aspect.
    static constexpr float kDesignWidth = 750.0f;
    static constexpr float kDesignHeight = 1334.0f;
    static constexpr float kDesignAspect = 0.5622189f;
    [[nodiscard]] static Size designSizeForFrame(const Size& frameSize);

    // Scenes. Every change takes effect at the next frame, before the visit.
    /// Starts the first scene (same as replaceScene when one runs).
    void runWithScene(Scene* scene);
    /// The running scene exits and is cleaned up. A transition scene as `scene` runs the change through it.
    void replaceScene(Scene* scene);
    /// The running scene exits without cleanup and waits on the stack.
    void pushScene(Scene* scene);
    /// The top scene exits with cleanup and the one below it enters again; popping the last one ends.
    void popScene();
    void popToRootScene();
    /// The running scene (during a transition, the transition scene); null before the first frame.
    [[nodiscard]] Scene* getRunningScene() const { return m_running.get(); }
    /// The scene that becomes the running scene at the next frame, or null.
    [[nodiscard]] Scene* getNextScene() const { return m_next.get(); }
    [[nodiscard]] size_t getSceneStackSize() const { return m_stack.size(); }

    // View.
    [[nodiscard]] Size getFrameSize() const { return m_frameSize; }
    /// Window size in pixels; keeps the design resolution and policy.
    void setFrameSize(const Size& size);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    [[nodiscard]] Size getDesignResolutionSize() const { return m_designSize; }
    [[nodiscard]] ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    /// The visible design area in points, and its origin (bottom left).
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Vec2 getVisibleOrigin() const;
    /// The design size (the area scenes are laid out in).
    [[nodiscard]] Size getWinSize() const { return m_designSize; }
    /// Pixels per point of the view.
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }
    [[nodiscard]] int getDpi() const { return m_dpi; }
    void setDpi(int dpi) { m_dpi = dpi; }
    /// What draw hooks receive; set by the window, null in logic tests. Not owned.
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    [[nodiscard]] Renderer* getRenderer() const { return m_renderer; }
    /// World points to frame pixels (y up): the view scale, centred in the frame.
    [[nodiscard]] AffineTransform getWorldToFrameTransform() const;

    // Loop.
    /// One frame of `dt` seconds. While the animation is stopped only the main-thread queue and the
    /// autorelease pool are drained.
    void mainLoop(float dt);
    /// Same as mainLoop: the frame step under the name the renderer uses.
    void drawScene(float dt) { mainLoop(dt); }
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    [[nodiscard]] bool isAnimating() const { return m_animating; }
    /// Ends the run at the next frame: the scenes exit and are released; the runner then quits.
    void end() { m_endRequested = true; }
    [[nodiscard]] bool hasEnded() const { return m_ended; }
    /// Queues `task` for the start of the next frame; callable from any thread.
    void runOnMainThread(std::function<void()> task);

    // Managers, alive for the whole run.
    [[nodiscard]] Scheduler* getScheduler() const { return m_scheduler.get(); }
    [[nodiscard]] ActionManager* getActionManager() const { return m_actionManager.get(); }
    [[nodiscard]] EventDispatcher* getEventDispatcher() const { return m_eventDispatcher.get(); }

    /// Drops every scene and callback and returns to the state after creation (harness, tests).
    void reset();

private:
    Director();
    ~Director();

    void setNextScene();
    void purge();
    void updateViewScale();

    // Held apart from the stack: a replace drops the stack's reference before the swap.
    RefPtr<Scene> m_running;
    RefPtr<Scene> m_next;
    RefVector<Scene> m_stack;
    bool m_cleanupOutgoing = true;

    Size m_frameSize{kDesignWidth, kDesignHeight};
    Size m_designSize{kDesignWidth, kDesignHeight};
    ResolutionPolicy m_policy = ResolutionPolicy::ShowAll;
    float m_scaleX = 1;
    float m_scaleY = 1;
    int m_dpi = 320;
    Renderer* m_renderer = nullptr;

    bool m_animating = true;
    bool m_endRequested = false;
    bool m_ended = false;

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
};

} // namespace engine
