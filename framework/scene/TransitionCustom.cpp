/*
 * Plays a scene change described by action documents, with fallbacks that end it when the
 * documents do not. A create function fills in the action sets or the file names, onEnter loads
 * what is still null and starts both sets, and the incoming set's "finish" leads to
 * finishTransition. The fallbacks call that same function: a one-shot when no "finish" is written,
 * a repeating watch when one is. The drawing order decides whether kept dialogs move at the start
 * or at the end.
 */
#include "framework/scene/TransitionCustom.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include "framework/anim/XmlAction.h"
#include "framework/layout/LayoutValues.h"
#include "framework/layout/XmlToJson.h"
#include "framework/scene/DialogBase.h"

#include <algorithm>
#include <new>

namespace tessera {

namespace {

/// Past the documents' own length, a change whose "finish" never came ends anyway.
constexpr float kFinishMargin = 0.5f;
constexpr const char* kWatchKey = "tessera.transition.watch";

/// True when some element of the tree is a "CallFunc" of "finish": without one the change never ends.
bool callsFinish(const nlohmann::json& element) {
    if (!element.is_object()) {
        return false;
    }
    if (getString(element, "type") == "CallFunc" && getString(element, "func") == "finish") {
        return true;
    }
    const auto it = element.find("children");
    if (it == element.end() || !it->is_array()) {
        return false;
    }
    // A "finish" counts at any depth, but finding one proves only that it is written, not that it
    // will be reached. That is why onEnter still sets up the watch.
    for (const nlohmann::json& child : *it) {
        if (callsFinish(child)) {
            return true;
        }
    }
    return false;
}

/// The longest action among the document's targets, in seconds: how long the change was written to take.
float plannedSeconds(const nlohmann::json& document) {
    if (!document.is_object()) {
        return 0;
    }
    std::vector<const nlohmann::json*> targets;
    // A document that is a single action is its own target; otherwise each child of the root is
    // one.
    if (getString(document, "type") == "Action") {
        targets.push_back(&document);
    } else if (const auto it = document.find("children"); it != document.end() && it->is_array()) {
        for (const nlohmann::json& target : *it) {
            targets.push_back(&target);
        }
    }
    float longest = 0;
    for (const nlohmann::json* target : targets) {
        const auto steps = target->find("children");
        if (steps == target->end() || !steps->is_array() || steps->empty()) {
            continue;
        }
        // Built only to be measured, so it gets no callbacks and is not run. The first child of
        // each target is what counts, and an action that is not an interval adds nothing: targets
        // of 0.3 and 0.8 seconds give 0.8.
        if (const auto* interval = dynamic_cast<engine::ActionInterval*>(makeAction(steps->front(), {}))) {
            longest = std::max(longest, interval->getDuration());
        }
    }
    return longest;
}

bool runsAnyAction(const engine::Node* node) {
    if (node == nullptr) {
        return false;
    }
    if (node->getNumberOfRunningActions() > 0) {
        return true;
    }
    // A scene can be still itself while a node deep inside it moves, so the subtree is searched
    // until the first hit.
    return std::any_of(node->getChildren().begin(), node->getChildren().end(),
                       [](const engine::Node* child) { return runsAnyAction(child); });
}

} // namespace

TransitionCustom::~TransitionCustom() = default;

TransitionCustom* TransitionCustom::create(engine::Scene* scene, const std::string& name) {
    auto* transition = new (std::nothrow) TransitionCustom();
    if (transition == nullptr) {
        return nullptr;
    }
    // Read first: initialising asks sceneOrder for the document's drawing order.
    transition->m_name = name;
    transition->readDocument(name);
    // Fails for a null scene or the running one; the release then drops the creator's reference.
    if (!transition->initWithDuration(0, scene)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

TransitionCustom* TransitionCustom::create(engine::Scene* scene, const std::string& inFile, const std::string& outFile,
                                           bool isInSceneOnTop) {
    auto* transition = new (std::nothrow) TransitionCustom();
    if (transition == nullptr) {
        return nullptr;
    }
    if (!transition->initWithDuration(0, scene)) {
        transition->release();
        return nullptr;
    }
    // Must follow the initialisation, which has already applied the default order through
    // sceneOrder and would otherwise override the argument.
    transition->setInSceneOnTop(isInSceneOnTop);
    transition->inFile = inFile;
    transition->outFile = outFile;
    transition->m_name = inFile;
    transition->autorelease();
    return transition;
}

void TransitionCustom::readDocument(const std::string& name) {
    nlohmann::json root = xmlToJson(name + ".xml", nullptr);
    // Leaves both action sets null, so onEnter finds no "finish" and ends the change on the next
    // frame.
    if (!root.is_object() || getString(root, "type") != "Transition") {
        return;
    }
    if (const auto children = root.find("children"); children != root.end() && children->is_array()) {
        for (nlohmann::json& element : *children) {
            const std::string type = getString(element, "type");
            // The element is retyped before it is moved out, so that it runs as an ordinary action
            // set. If the document repeats a "SceneIn", the last one wins.
            if (type == "SceneIn") {
                element["type"] = "ActionSet";
                inActions = std::move(element);
            } else if (type == "SceneOut") {
                element["type"] = "ActionSet";
                outActions = std::move(element);
            }
        }
    }
    // Without this attribute the member keeps its default, true.
    if (root.contains("isInSceneOnTop")) {
        inSceneOnTop = getBool(root, "isInSceneOnTop", false);
    }
}

void TransitionCustom::sceneOrder() { setInSceneOnTop(inSceneOnTop); }

void TransitionCustom::initScenes() {
    // One visible width to the left, for example x = -1280 for a width of 1280, so the incoming
    // scene starts off screen until its actions place it.
    m_inScene->setPosition(-engine::Director::shared()->getVisibleSize().width, 0);
}

void TransitionCustom::onEnter() {
    engine::TransitionScene::onEnter();
    initScenes();

    // The callback keeps the transition alive until the incoming scene's action lets go of it.
    engine::RefPtr<TransitionCustom> self(this);
    const ActionCallbacks finish = {{"finish", [self] { self->finishTransition(); }}};
    nlohmann::json in = inActions;
    // The file is a fallback for the second create, which sets names instead of action sets.
    if (in.is_null() && !inFile.empty()) {
        in = xmlToJson(inFile + ".xml", nullptr);
    }
    nlohmann::json out = outActions;
    if (out.is_null() && !outFile.empty()) {
        out = xmlToJson(outFile + ".xml", nullptr);
    }
    const bool canFinish = callsFinish(in);
    runActionWithJson(m_inScene.get(), in, finish);
    // The outgoing set gets no callbacks, so a "finish" written there cannot end the change.
    runActionWithJson(m_outScene.get(), out, ActionCallbacks{});

    if (isInSceneOnTop()) {
        DialogBase::transit2NewSceneIfAny(m_inScene.get());
    }
    if (!canFinish) {
        engine::logAt(engine::LogLevel::Error,
                      "TransitionCustom: '%s' has no incoming action that calls \"finish\"; changing scenes on the next frame",
                      m_name.c_str());
        scheduleOnce([this](float) { finishTransition(); }, 0, "tessera.transition.finish");
        return;
    }
    // A "finish" that is written but never reached (its target missing, or the set stopped before it) must not
    // leave input disabled: the change ends once nothing moves any more, or when the documents' time is up.
    const float deadline = std::max(plannedSeconds(in), plannedSeconds(out)) + kFinishMargin;
    // With 0.4 seconds planned for the incoming set and 0.7 for the outgoing one, the deadline is
    // 0.7 + 0.5 = 1.2 seconds.
    schedule(
        [this, deadline](float dt) {
            // The "finish" came since the last call, so the watch has nothing left to do and
            // removes itself.
            if (isFinished()) {
                unschedule(kWatchKey);
                return;
            }
            m_waited += dt;
            // Movement in either scene keeps the change open, but only up to the deadline;
            // otherwise an endlessly repeating action would hold it forever.
            const bool still = !runsAnyAction(m_inScene.get()) && !runsAnyAction(m_outScene.get());
            if (!still && m_waited < deadline) {
                return;
            }
            engine::logAt(engine::LogLevel::Error, "TransitionCustom: '%s' never reached \"finish\"; ended %s",
                          m_name.c_str(), still ? "when its actions had ended" : "after its own duration");
            unschedule(kWatchKey);
            finishTransition();
        },
        kWatchKey);
}

void TransitionCustom::finishTransition() {
    // Not yet started, or already ended (a document may call "finish" twice).
    if (isFinished() || !isRunning()) {
        return;
    }
    // The counterpart of the check in onEnter: dialogs that already moved at the start are left
    // alone, and the others move before the change ends.
    if (!isInSceneOnTop()) {
        DialogBase::transit2NewSceneIfAny(m_inScene.get());
    }
    finish();
}

} // namespace tessera
