#pragma once

#include "engine/scene/TransitionScene.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Scene;
}

namespace tessera {

/// A scene change whose look is data: a transition document ("trans/...", named without ".xml") gives an
/// action set for the incoming scene ("SceneIn") and one for the outgoing scene ("SceneOut"). It ends when
/// the incoming set calls back "finish". Dialogs kept for a scene change travel with it: at the start when
/// the incoming scene is drawn on top, at the end otherwise. Main thread only; used once.
///
/// A missing document, or incoming actions without a "finish", could never end: the change then happens
/// on the next frame (logged), so input is never left disabled. A "finish" that is written but never
/// reached ends the change once no action runs in either scene, or half a second after the documents'
/// longest action, whichever comes first (logged).
class TransitionCustom : public engine::TransitionScene {
public:
    /// Reads name + ".xml"; the outgoing scene is the running scene now. Null when scene is null or is the
    /// running scene.
    static TransitionCustom* create(engine::Scene* scene, const std::string& name);
    /// Runs the action documents inFile and outFile on the two scenes; reads no transition document.
    static TransitionCustom* create(engine::Scene* scene, const std::string& inFile, const std::string& outFile,
                                    bool isInSceneOnTop);

    /// Moves the kept dialogs when they have not moved yet and ends the change: the incoming scene runs
    /// from the next frame. What "finish" calls; later calls do nothing.
    void finishTransition();

    void onEnter() override;

protected:
    TransitionCustom() = default;
    ~TransitionCustom() override;

    void sceneOrder() override;
    /// Places the incoming scene before the action sets start (their own state comes after).
    virtual void initScenes();

    bool inSceneOnTop = true;
    std::string inFile;
    std::string outFile;
    nlohmann::json inActions;
    nlohmann::json outActions;

private:
    void readDocument(const std::string& name);

    std::string m_name;
    /// Seconds the change has run without its "finish".
    float m_waited = 0;
};

} // namespace tessera
