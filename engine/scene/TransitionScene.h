#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

/// A scene that animates the change from the running scene (outgoing) to another (incoming). Hand it
/// to Director::replaceScene. While it runs it is the director's running scene, input is disabled, and
/// both scenes are drawn: the incoming one on top when `isInSceneOnTop()`.
///
/// Subclasses start their animation in onEnter (after calling this one) and call `finish()` when done.
/// finish is idempotent; a transition that leaves the stage unfinished still enables input again.
class TransitionScene : public Scene {
public:
    /// Null when `scene` is null or is the running scene itself.
    static TransitionScene* create(float duration, Scene* scene);
    /// The outgoing scene is the director's running scene at this moment. Calls sceneOrder().
    virtual bool initWithDuration(float duration, Scene* scene);

    /// Puts both scenes back (position 0, scale 1, rotation 0), shows the incoming and hides the
    /// outgoing one, and makes the incoming scene the running scene at the next frame.
    void finish();
    void hideOutShowIn();

    [[nodiscard]] Scene* getInScene() const { return m_inScene.get(); }
    [[nodiscard]] Scene* getOutScene() const { return m_outScene.get(); }
    [[nodiscard]] float getDuration() const { return m_duration; }
    [[nodiscard]] bool isInSceneOnTop() const { return m_isInSceneOnTop; }
    [[nodiscard]] bool isFinished() const { return m_finished; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

protected:
    TransitionScene() = default;
    /// Decides the drawing order; the base puts the incoming scene on top.
    virtual void sceneOrder();
    void setInSceneOnTop(bool onTop);

    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    float m_duration = 0;
    bool m_isInSceneOnTop = true;

private:
    bool m_finished = false;
    bool m_inputDisabled = false;
};

} // namespace engine
