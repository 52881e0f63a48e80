#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

namespace engine {
class Action;
class ActionInterval;
class Node;
struct Vec2;
} // namespace engine

// Actions described by documents ("anim/..." and "trans/..."): a target node or descendants by id, their
// starting state, and one action tree each. Documents are named without ".xml". Nothing here reports an
// error: a document, element or name that does not make sense gives no action, and what already runs goes
// on. Main thread only.

namespace tessera {

/// Named steps that "CallFunc" elements call; only read.
using ActionCallbacks = std::map<std::string, std::function<void()>>;

/// Loads name + ".xml" with `params` (an object of substitution values, or null) and runs it on node.
void runActionWithXml(engine::Node* node, const std::string& name, const nlohmann::json& params,
                      const ActionCallbacks& callbacks);
void runActionWithXml(engine::Node* node, const std::string& name, const ActionCallbacks& callbacks);
void runActionWithXml(engine::Node* node, const std::string& name, const nlohmann::json& params);
/// Runs a converted document ("ActionSet" or "Action" root) on node.
void runActionWithJson(engine::Node* node, const nlohmann::json& document, const ActionCallbacks& callbacks);
/// The action of the document's root element, not run (autoreleased); null when none results.
engine::Action* createActionWithXml(const std::string& name, const ActionCallbacks& callbacks);

/// The action of one element (autoreleased), eased and repeated as the element says; null when none.
engine::Action* makeAction(const nlohmann::json& element, const ActionCallbacks& callbacks);
/// The children of element built by makeAction, as a Group (engine::Spawn or engine::Sequence); null when
/// no child gives an action.
template <typename Group> Group* makeActionGroup(const nlohmann::json& element, const ActionCallbacks& callbacks);
/// The action wrapped in the curve that element's "ease" names ("rate" its parameter), or action itself.
engine::ActionInterval* makeActionEase(const nlohmann::json& element, engine::ActionInterval* action);
/// Builds element with makeAction and runs it on node; a null node does nothing.
void runAction(engine::Node* node, const nlohmann::json& element, const ActionCallbacks& callbacks);
/// Applies element's state attributes ("size", "scale", "pos", "opacity", "stopAll", ...) to node.
void initNodeState(engine::Node* node, const nlohmann::json& element);

/// Runs the document with its scales (root state and the "Scale" steps) multiplied by factor.
void runScaleActionWithXml(engine::Node* node, const std::string& name, float factor, const ActionCallbacks& callbacks);
/// Runs the document starting at `from`, its second-to-last "MoveBy" adapted so that the moves up to it
/// end at to.x (to.y).
void runTranslateXActionWithXml(engine::Node* node, const std::string& name, const engine::Vec2& from,
                                const engine::Vec2& to, const ActionCallbacks& callbacks);
void runTranslateYActionWithXml(engine::Node* node, const std::string& name, const engine::Vec2& from,
                                const engine::Vec2& to, const ActionCallbacks& callbacks);

/// Height of the visible area in design points.
float getScreenHeight();

} // namespace tessera
