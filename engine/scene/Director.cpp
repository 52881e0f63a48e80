/*
 * Keeps the scene stack and steps the frame. Scene requests edit the stack at once but only note
 * their target in m_next; mainLoop makes the swap through setNextScene, after the scheduler and
 * before the visit, so the running scene does not exit inside the callback that asked for the
 * change. m_cleanupOutgoing carries from request to swap whether the leaving scene is cleaned up.
 * The view half derives two scale factors from frame size, design size and policy, so a change to
 * any of these must be followed by updateViewScale.
 */
#include "engine/scene/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawOrder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionScene.h"

#include <algorithm>
#include <cassert>

namespace engine {

Director* Director::shared() {
    // Never destroyed: nodes released during static destruction still reach the managers.
    static auto* director = new Director();
    return director;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()) {
    ActionManager* actions = m_actionManager.get();
    m_scheduler->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions, Scheduler::kPrioritySystem,
                                false);
}

Director::~Director() = default;

Size Director::designSizeForFrame(const Size& frameSize) {
    if (frameSize.width <= 0 || frameSize.height <= 0) {
        return {kDesignWidth, kDesignHeight};
    }
    float ratio = frameSize.width / frameSize.height;
    // A 1080 x 2400 frame has ratio 0.45, so the width stays 750 and the height grows to about
    // 1667. A 1536 x 2048 frame has 0.75, so the height stays 1334 and the width becomes 1000.5.
    if (ratio < kDesignAspect) {
        return {kDesignWidth, kDesignWidth / ratio};
    }
    return {kDesignHeight * ratio, kDesignHeight};
}

// ---- scenes

void Director::runWithScene(Scene* scene) {
    ENGINE_CHECK_RETURN(scene != nullptr, , "Director::runWithScene: scene is null");
    if (m_running != nullptr || !m_stack.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    ENGINE_CHECK_RETURN(scene != nullptr, , "Director::replaceScene: scene is null");
    if (m_stack.empty()) {
        pushScene(scene);
        return;
    }
    m_cleanupOutgoing = true;
    // A second replace in the same frame wins; the first one never enters.
    m_stack.erase(m_stack.size() - 1);
    m_stack.pushBack(scene);
    m_next = scene;
}

void Director::pushScene(Scene* scene) {
    ENGINE_CHECK_RETURN(scene != nullptr, , "Director::pushScene: scene is null");
    m_cleanupOutgoing = false;
    m_stack.pushBack(scene);
    m_next = scene;
}

void Director::popScene() {
    ENGINE_CHECK_RETURN(!m_stack.empty(), , "Director::popScene: no scene to pop");
    m_stack.erase(m_stack.size() - 1);
    // end only raises a flag. The popped scene is still held by m_running and exits in purge, on
    // the next mainLoop that sees the flag.
    if (m_stack.empty()) {
        end();
        return;
    }
    m_cleanupOutgoing = true;
    m_next = m_stack.back();
}

void Director::popToRootScene() {
    if (m_stack.size() <= 1) {
        return;
    }
    while (m_stack.size() > 1) {
        Scene* scene = m_stack.back();
        // The running scene is only taken off the stack here: it has not exited yet, and
        // setNextScene does that along with its cleanup.
        if (scene != m_running.get()) {
            // Scenes under the top have exited already; they only need their cleanup.
            RefPtr<Scene> keep(scene);
            m_stack.erase(m_stack.size() - 1);
            scene->cleanup();
        } else {
            m_stack.erase(m_stack.size() - 1);
        }
    }
    m_cleanupOutgoing = true;
    m_next = m_stack.back();
}

void Director::setNextScene() {
    // Taken out of the member before any callback runs, so a scene requested from the exit or
    // enter calls below lands in m_next for a later swap.
    RefPtr<Scene> next = std::move(m_next);
    // Keeps the leaving scene alive through its callbacks and past the assignment to m_running,
    // which may drop the last other reference.
    RefPtr<Scene> outgoing = m_running;
    bool outgoingIsTransition = dynamic_cast<TransitionScene*>(outgoing.get()) != nullptr;
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;
    // A transition takes over the outgoing scene: it tells it to exit when it finishes.
    if (outgoing && !nextIsTransition) {
        if (outgoing->isRunning()) {
            outgoing->onExitTransitionDidStart();
            outgoing->onExit();
        }
        if (m_cleanupOutgoing) {
            outgoing->cleanup();
        }
    }
    m_running = next;
    invalidateDrawOrder();
    m_cleanupOutgoing = true;
    // The scene a transition brought in is running already.
    if (!outgoingIsTransition || !next->isRunning()) {
        // A scene not yet running gets both calls. One already running gets just the second after
        // an ordinary scene, and neither after a transition.
        if (!next->isRunning()) {
            next->onEnter();
        }
        next->onEnterTransitionDidFinish();
    }
}

// ---- view

void Director::setFrameSize(const Size& size) {
    ENGINE_CHECK_RETURN(size.width > 0 && size.height > 0, , "Director::setFrameSize: %gx%g is not a size",
                        static_cast<double>(size.width), static_cast<double>(size.height));
    m_frameSize = size;
    updateViewScale();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    ENGINE_CHECK_RETURN(width > 0 && height > 0, , "Director::setDesignResolutionSize: %gx%g is not a size",
                        static_cast<double>(width), static_cast<double>(height));
    m_designSize = {width, height};
    m_policy = policy;
    updateViewScale();
}

void Director::updateViewScale() {
    float sx = m_frameSize.width / m_designSize.width;
    float sy = m_frameSize.height / m_designSize.height;
    switch (m_policy) {
    case ResolutionPolicy::ExactFit:
        break;
    case ResolutionPolicy::NoBorder:
        sx = sy = std::max(sx, sy);
        break;
    case ResolutionPolicy::ShowAll:
        sx = sy = std::min(sx, sy);
        break;
    case ResolutionPolicy::FixedHeight:
        sx = sy;
        // Only the free side is rewritten. The height the caller chose stays, so the next frame
        // size change can work out the width afresh.
        m_designSize.width = m_frameSize.width / sx;
        break;
    case ResolutionPolicy::FixedWidth:
        sy = sx;
        m_designSize.height = m_frameSize.height / sy;
        break;
    }
    m_scaleX = sx;
    m_scaleY = sy;
}

AffineTransform Director::getWorldToFrameTransform() const {
    // The offset centres the scaled design area. It is positive where bars remain and negative
    // where NoBorder crops: 1500 pixels of frame height against 1334 points at scale 2 give -584.
    return {m_scaleX, 0, 0, m_scaleY, (m_frameSize.width - m_designSize.width * m_scaleX) / 2,
            (m_frameSize.height - m_designSize.height * m_scaleY) / 2};
}

Size Director::getVisibleSize() const {
    // NoBorder takes the larger scale, so part of the design area falls outside the frame. A 1500
    // x 1500 frame on 750 x 1334 gets scale 2, a visible size of 750 x 750 and the origin (0,
    // 292).
    if (m_policy == ResolutionPolicy::NoBorder) {
        return {m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY};
    }
    return m_designSize;
}

Vec2 Director::getVisibleOrigin() const {
    if (m_policy == ResolutionPolicy::NoBorder) {
        Size visible = getVisibleSize();
        return {(m_designSize.width - visible.width) / 2, (m_designSize.height - visible.height) / 2};
    }
    return {};
}

// ---- loop

void Director::runOnMainThread(std::function<void()> task) { mainthread::post(std::move(task)); }

void Director::mainLoop(float dt) {
    assert(mainthread::isMainThread() && "Director::mainLoop runs on the main thread");
    // Comes before the end check, so a posted task that calls end takes effect in this same call.
    // Tasks also run while the animation is stopped.
    mainthread::drain();
    if (m_endRequested) {
        purge();
        AutoreleasePool::shared().drain();
        return;
    }
    if (m_animating && !m_ended) {
        FrameClock::shared().advance(dt);
        m_scheduler->update(FrameClock::shared().getDeltaTime());
        // After the scheduler, so a scene requested by an update is already the one visited in
        // this frame.
        if (m_next != nullptr) {
            setNextScene();
        }
        if (m_renderer != nullptr) {
            m_renderer->beginFrame(m_frameSize, getWorldToFrameTransform());
        }
        if (m_running != nullptr) {
            m_running->visit(m_renderer, AffineTransform::identity());
        }
        if (m_renderer != nullptr) {
            m_renderer->endFrame();
        }
    }
    // Last, so objects autoreleased during the frame stay valid through its visit.
    AutoreleasePool::shared().drain();
}

void Director::purge() {
    m_endRequested = false;
    m_ended = true;
    if (m_running != nullptr) {
        RefPtr<Scene> running = m_running;
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
    }
    // What remains on the stack, including a scene queued but never entered, gets cleanup without
    // exit calls; the running scene had its own above.
    for (Scene* scene : m_stack) {
        if (scene != m_running.get()) {
            scene->cleanup();
        }
    }
    m_running = nullptr;
    invalidateDrawOrder();
    m_next = nullptr;
    m_stack.clear();
}

void Director::reset() {
    purge();
    // Must follow purge, which sets m_ended; otherwise mainLoop would go on skipping frames.
    m_ended = false;
    m_animating = true;
    m_cleanupOutgoing = true;
    m_scheduler->unscheduleAll();
    // Repeats the constructor's registration, which unscheduleAll has just removed; without it no
    // action would advance.
    ActionManager* actions = m_actionManager.get();
    m_scheduler->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions, Scheduler::kPrioritySystem,
                                false);
    m_actionManager->removeAllActions();
    m_eventDispatcher->removeAllEventListeners();
    m_eventDispatcher->setEnabled(true);
    m_frameSize = {kDesignWidth, kDesignHeight};
    m_designSize = {kDesignWidth, kDesignHeight};
    m_policy = ResolutionPolicy::ShowAll;
    m_dpi = 320;
    m_renderer = nullptr;
    // The sizes and the policy were assigned directly, so the scale factors still belong to the
    // old view until this call.
    updateViewScale();
}

} // namespace engine
