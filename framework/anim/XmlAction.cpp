/*
 * Turns documents converted from XML to JSON into engine actions and runs them on nodes. A run
 * applies the state attributes to the target, then builds the action of its first child with
 * makeAction, which takes the bare action from buildAction and adds easing and repetition. Groups
 * recurse into makeAction for their children. The scale and translate variants rewrite the loaded
 * JSON first and then take the same path through runActionWithJson. An element that gives no
 * action yields null, which callers skip.
 */
#include "framework/anim/XmlAction.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include "framework/anim/AnimUtils.h"
#include "framework/anim/SpineAction.h"
#include "framework/layout/LayoutValues.h"
#include "framework/layout/XmlToJson.h"
#include "framework/scene/NodeTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <vector>

namespace tessera {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kMaxShortLoops = 1000;

using engine::ActionEase;
using Curve = engine::ActionEase::Curve;

// Tests presence only: a member of any type counts, even a null one.
bool has(const nlohmann::json& element, const char* key) {
    return element.is_object() && element.contains(key);
}

/// The element's children when it has a non-empty array of them, else null.
const nlohmann::json* childrenOf(const nlohmann::json& element) {
    if (!element.is_object()) {
        return nullptr;
    }
    const auto it = element.find("children");
    if (it == element.end() || !it->is_array() || it->empty()) {
        return nullptr;
    }
    return &*it;
}

/// The low 8 bits of the number's integer part; out-of-range and NaN numbers saturate first so the
/// conversion stays defined.
uint8_t lowByte(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Numbers wrap instead of stopping at 255: 300 gives 44, -1 gives 255, and 127.9 gives 127.
    // The limit 9.2e18 lies just below the int64_t maximum of about 9.223e18, and its low byte is
    // 0, so saturated numbers come out as 0.
    const double clamped = std::fmax(std::fmin(std::trunc(value), 9.2e18), -9.2e18);
    return static_cast<uint8_t>(static_cast<uint64_t>(static_cast<int64_t>(clamped)) & 0xFFu);
}

// Rounds to three decimals, so 0.5 becomes "0.500". The buffer holds even the largest float, which
// needs 39 digits before the point.
std::string format3(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
    return buffer;
}

// The format may use only the first value, since printf ignores surplus arguments. runTranslated
// relies on that with "0,%.3f", which puts x in the second place of the pair.
std::string formatPair(const char* format, float x, float y) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(x), static_cast<double>(y));
    return buffer;
}

// Built on first use and only read afterwards. Names must match exactly, including case;
// makeActionEase leaves the action uneased for a name that is not listed here.
const std::unordered_map<std::string, Curve>& curves() {
    static const std::unordered_map<std::string, Curve> table = {
        {"easeIn", Curve::RateIn},
        {"easeOut", Curve::RateOut},
        {"easeInOut", Curve::RateInOut},
        {"easeInSine", Curve::SineIn},
        {"easeOutSine", Curve::SineOut},
        {"easeInOutSine", Curve::SineInOut},
        {"easeInQuad", Curve::QuadIn},
        {"easeOutQuad", Curve::QuadOut},
        {"easeInOutQuad", Curve::QuadInOut},
        {"easeInCubic", Curve::CubicIn},
        {"easeOutCubic", Curve::CubicOut},
        {"easeInOutCubic", Curve::CubicInOut},
        {"easeInQuart", Curve::QuartIn},
        {"easeOutQuart", Curve::QuartOut},
        {"easeInOutQuart", Curve::QuartInOut},
        {"easeInQuint", Curve::QuintIn},
        {"easeOutQuint", Curve::QuintOut},
        {"easeInOutQuint", Curve::QuintInOut},
        {"easeInExpo", Curve::ExpoIn},
        {"easeOutExpo", Curve::ExpoOut},
        {"easeInOutExpo", Curve::ExpoInOut},
        {"easeInCirc", Curve::CircIn},
        {"easeOutCirc", Curve::CircOut},
        {"easeInOutCirc", Curve::CircInOut},
        {"easeInBack", Curve::BackIn},
        {"easeOutBack", Curve::BackOut},
        {"easeInOutBack", Curve::BackInOut},
        {"easeInElastic", Curve::ElasticIn},
        {"easeOutElastic", Curve::ElasticOut},
        {"easeInOutElastic", Curve::ElasticInOut},
        {"easeInBounce", Curve::BounceIn},
        {"easeOutBounce", Curve::BounceOut},
        {"easeInOutBounce", Curve::BounceInOut},
    };
    return table;
}

/// The interval or instant action of one element, before easing and repeating; null when the element
/// lacks a member the type needs or the type is unknown.
engine::FiniteTimeAction* buildAction(const std::string& type, const nlohmann::json& element, float duration,
                                      const ActionCallbacks& callbacks) {
    // Groups get no duration from the element; their children bring their own.
    if (type == "Spawn") {
        return makeActionGroup<engine::Spawn>(element, callbacks);
    }
    if (type == "Sequence") {
        return makeActionGroup<engine::Sequence>(element, callbacks);
    }
    if (type == "FadeIn") {
        return engine::FadeIn::create(duration);
    }
    if (type == "FadeOut") {
        return engine::FadeOut::create(duration);
    }
    if (type == "Scale") {
        // "value" wins over "x" and "y". With only one axis given the other goes to 1: x of 2
        // alone scales to (2, 1), whatever the node's y scale was.
        if (has(element, "value")) {
            return engine::ScaleTo::create(duration, getFloat(element, "value", 0));
        }
        if (has(element, "x") || has(element, "y")) {
            return engine::ScaleTo::create(duration, getFloat(element, "x", 1), getFloat(element, "y", 1));
        }
        return nullptr;
    }
    if (type == "MoveTo") {
        return has(element, "pos") ? engine::MoveTo::create(duration, getVec2(element, "pos")) : nullptr;
    }
    if (type == "MoveBy") {
        if (!has(element, "offset")) {
            return nullptr;
        }
        // Tall screens take the alternative offset when the document gives one.
        const char* key = getScreenHeight() > 1500 && has(element, "offsetX") ? "offsetX" : "offset";
        return engine::MoveBy::create(duration, getVec2(element, key));
    }
    if (type == "Place") {
        return has(element, "pos") ? engine::Place::create(getVec2(element, "pos")) : nullptr;
    }
    if (type == "Delay") {
        return engine::DelayTime::create(duration);
    }
    if (type == "CallFunc") {
        const auto it = callbacks.find(getString(element, "func"));
        // A name registered with an empty function counts as missing, because calling an empty
        // std::function throws.
        if (it == callbacks.end() || !it->second) {
            return nullptr;
        }
        return engine::CallFunc::create(it->second);
    }
    if (type == "RotateBy") {
        return engine::RotateBy::create(duration, getFloat(element, "angle", 0));
    }
    if (type == "RotateTo") {
        return engine::RotateTo::create(duration, getFloat(element, "angle", 0));
    }
    if (type == "RemoveSelf") {
        return engine::RemoveSelf::create(true);
    }
    if (type == "Show") {
        return engine::Show::create();
    }
    if (type == "Hide") {
        return engine::Hide::create();
    }
    if (type == "TintTo") {
        return has(element, "color") ? engine::TintTo::create(duration, engine::Color3B(getColor(element, "color")))
                                     : nullptr;
    }
    if (type == "FadeTo") {
        return engine::FadeTo::create(duration, lowByte(getInt(element, "opacity", 0)));
    }
    if (type == "ResizeTo") {
        return has(element, "size") ? engine::ResizeTo::create(duration, getSize(element, "size")) : nullptr;
    }
    if (type == "Animate") {
        if (!has(element, "src")) {
            return nullptr;
        }
        engine::Animation* animation = createAnimation(getString(element, "src"), getInt(element, "start", 0),
                                                       getInt(element, "end", 0), getFloat(element, "delay", 0));
        const int loops = getInt(element, "loops", 0);
        // Zero or a negative number keeps the loop count the animation came with.
        if (loops > 0) {
            animation->setLoops(static_cast<unsigned>(loops));
        }
        return engine::Animate::create(animation);
    }
    if (type == "BezierTo") {
        // "end" is a position here, while "Animate" reads the same key as an integer.
        if (!has(element, "c1") || !has(element, "c2") || !has(element, "end")) {
            return nullptr;
        }
        engine::BezierConfig config;
        config.controlPoint1 = getVec2(element, "c1");
        config.controlPoint2 = getVec2(element, "c2");
        config.endPosition = getVec2(element, "end");
        return engine::BezierTo::create(duration, config);
    }
    if (type == "SpineAction") {
        return SpineAction::create(getInt(element, "track", 0), getString(element, "name"),
                                   getBool(element, "loop", false));
    }
    return nullptr;
}

/// Where a document's action runs: a clipping node's stencil rather than the clipping node itself.
engine::Node* actionTarget(engine::Node* node) {
    // Only the action moves to the stencil; runTarget still applies the state attributes to the
    // clipping node itself. With a null stencil no action runs.
    if (auto* clipping = dynamic_cast<engine::ClippingNode*>(node)) {
        return clipping->getStencil();
    }
    return node;
}

/// Applies target's state and runs the action of its first child; false when it has no children.
bool runTarget(engine::Node* node, const nlohmann::json& element, const ActionCallbacks& callbacks) {
    // State comes first so that the action starts from it, and so that "stopAll" does not stop the
    // action started below.
    initNodeState(node, element);
    const nlohmann::json* children = childrenOf(element);
    if (children == nullptr) {
        return false;
    }
    if (engine::Node* target = actionTarget(node)) {
        if (engine::Action* action = makeAction(children->front(), callbacks)) {
            target->runAction(action);
        }
    }
    // True means that the element had children, not that an action ran, so runActionWithJson
    // carries on with the next element even if this one gave no action.
    return true;
}

/// The converted document, or null when it cannot be loaded.
nlohmann::json load(const std::string& name, const nlohmann::json& params) {
    return xmlToJson(name + ".xml", params);
}

/// The steps that the adapted runs rewrite: the children of the root's first child.
nlohmann::json* stepsOf(nlohmann::json& document) {
    // Presence is checked before indexing because operator[] on a non-const object would insert
    // the missing member. The result points into the document, so it is valid only while the
    // document lives and its children are not replaced.
    nlohmann::json* children = document.is_object() && document.contains("children") ? &document["children"] : nullptr;
    if (children == nullptr || !children->is_array() || children->empty() || !children->front().is_object()) {
        return nullptr;
    }
    nlohmann::json& first = children->front();
    if (!first.contains("children") || !first["children"].is_array()) {
        return nullptr;
    }
    return &first["children"];
}

// Adapts one "MoveBy" so that the moves up to it cover the distance between from and to. With from
// 100, to 400 and the steps MoveBy 50, MoveBy 200, FadeOut, the first adds 50 to the sum and the
// second, being second to last, becomes 400 - 100 - 50 = 250. The node goes from 100 to 150 and
// ends at 400. If the second-to-last step is not a "MoveBy", the steps stay as written.
void runTranslated(engine::Node* node, const std::string& name, float from, float to, const engine::Vec2& start,
                   bool horizontal, const ActionCallbacks& callbacks) {
    nlohmann::json document = load(name, nullptr);
    if (document.is_null()) {
        return;
    }
    if (nlohmann::json* steps = stepsOf(document)) {
        float sum = 0;
        for (size_t i = 0; i < steps->size(); ++i) {
            nlohmann::json& step = (*steps)[i];
            if (getString(step, "type") != "MoveBy") {
                continue;
            }
            // Written as i + 2 because size() - 2 would wrap to a huge unsigned number for a list
            // of one step.
            if (i + 2 == steps->size()) {
                const float offset = to - from - sum;
                // The adapted step moves along one axis only; an offset the document gave for the
                // other axis is replaced by 0.
                step["offset"] = horizontal ? formatPair("%.3f,0", offset, 0) : formatPair("0,%.3f", offset, 0);
                break;
            }
            const engine::Vec2 offset = getVec2(step, "offset");
            sum += horizontal ? offset.x : offset.y;
        }
    }
    if (document.is_object()) {
        // Replaces the document's own "pos" on both axes, although only one is adapted.
        // initNodeState applies it before the steps run.
        document["pos"] = formatPair("%.3f,%.3f", start.x, start.y);
    }
    runActionWithJson(node, document, callbacks);
}

} // namespace

float getScreenHeight() {
    return engine::Director::shared()->getVisibleSize().height;
}

void initNodeState(engine::Node* node, const nlohmann::json& element) {
    if (node == nullptr || !element.is_object()) {
        return;
    }
    if (has(element, "size")) {
        node->setContentSize(getSize(element, "size"));
    }
    // The uniform scale goes before the single axes so that these can override it: "scale" 2 with
    // "scaleX" 3 gives (3, 2).
    if (has(element, "scale")) {
        node->setScale(getFloat(element, "scale", 0));
    }
    if (has(element, "scaleX")) {
        node->setScaleX(getFloat(element, "scaleX", 0));
    }
    if (has(element, "scaleY")) {
        node->setScaleY(getFloat(element, "scaleY", 0));
    }
    if (has(element, "pos")) {
        node->setPosition(getVec2(element, "pos"));
    }
    if (has(element, "anchor")) {
        node->setAnchorPoint(getVec2(element, "anchor"));
    }
    // Relative to the position set above, so it has to follow "pos": 100,50 moved by 0,-20 ends at
    // 100,30. Without "pos" it shifts the node from where it stands, again on each run.
    if (has(element, "move")) {
        node->setPosition(node->getPosition() + getVec2(element, "move"));
    }
    if (has(element, "rotate")) {
        node->setRotation(getFloat(element, "rotate", 0));
    }
    if (has(element, "opacity")) {
        node->setOpacity(lowByte(getFloat(element, "opacity", 0)));
    }
    // Can only switch the cascade on; a false value leaves the node as it is.
    if (getBool(element, "cascadeOpacity", false)) {
        enableCascadeOpacityRecursively(node);
    }
    if (has(element, "visible")) {
        node->setVisible(getBool(element, "visible", node->isVisible()));
    }
    // Last, so that only what ran before the document stops.
    if (getBool(element, "stopAll", false)) {
        node->stopAllActions();
    }
}

template <typename Group> Group* makeActionGroup(const nlohmann::json& element, const ActionCallbacks& callbacks) {
    const nlohmann::json* children = childrenOf(element);
    if (children == nullptr) {
        return nullptr;
    }
    std::vector<engine::FiniteTimeAction*> actions;
    actions.reserve(children->size());
    for (const nlohmann::json& child : *children) {
        // A child that gives no finite action is dropped and the others keep their document order,
        // so one unknown step does not cancel the whole group.
        if (auto* action = dynamic_cast<engine::FiniteTimeAction*>(makeAction(child, callbacks))) {
            actions.push_back(action);
        }
    }
    if (actions.empty()) {
        return nullptr;
    }
    return Group::create(actions);
}

// The template's body is in this source and not in the header, so other sources link against these
// two instantiations. Another group type needs a line of its own here.
template engine::Spawn* makeActionGroup<engine::Spawn>(const nlohmann::json&, const ActionCallbacks&);
template engine::Sequence* makeActionGroup<engine::Sequence>(const nlohmann::json&, const ActionCallbacks&);

engine::ActionInterval* makeActionEase(const nlohmann::json& element, engine::ActionInterval* action) {
    if (action == nullptr) {
        return nullptr;
    }
    const auto it = curves().find(getString(element, "ease"));
    if (it == curves().end()) {
        return action;
    }
    // The rate is passed for every curve, 0.3 when the element gives none.
    return ActionEase::create(action, it->second, getFloat(element, "rate", 0.3f));
}

engine::Action* makeAction(const nlohmann::json& element, const ActionCallbacks& callbacks) {
    if (!has(element, "type")) {
        return nullptr;
    }
    const std::string type = getString(element, "type");
    engine::FiniteTimeAction* built = buildAction(type, element, getFloat(element, "duration", 0), callbacks);
    auto* interval = dynamic_cast<engine::ActionInterval*>(built);
    // Null and actions that are not intervals leave here, so "ease" and "repeat" have no effect on
    // them.
    if (interval == nullptr) {
        return built;
    }
    // Easing is applied before repeating, so each loop follows the curve by itself; the other way
    // round, one curve would stretch over all loops.
    if (has(element, "ease")) {
        interval = makeActionEase(element, interval);
    }
    // The number is the total of plays, not of extra ones: 3 plays three times and -1 plays
    // without end. 0, 1 and other negative numbers play once.
    int repeat = getInt(element, "repeat", 0);
    if (repeat >= 2 && interval->getDuration() < kFrameSeconds) {
        // Loops shorter than a frame all run within one step: a document asking for millions of them
        // would freeze the game.
        repeat = std::min(repeat, kMaxShortLoops);
    }
    if (repeat == -1) {
        return engine::RepeatForever::create(interval);
    }
    if (repeat >= 2) {
        return engine::Repeat::create(interval, static_cast<unsigned>(repeat));
    }
    return interval;
}

// Unlike runActionWithJson, this applies no state attributes and does not redirect the action to a
// clipping node's stencil.
void runAction(engine::Node* node, const nlohmann::json& element, const ActionCallbacks& callbacks) {
    if (node == nullptr) {
        return;
    }
    if (engine::Action* action = makeAction(element, callbacks)) {
        node->runAction(action);
    }
}

void runActionWithJson(engine::Node* node, const nlohmann::json& document, const ActionCallbacks& callbacks) {
    if (node == nullptr || !has(document, "type")) {
        return;
    }
    const std::string type = getString(document, "type");
    // An "Action" root is itself the one target element, while an "ActionSet" holds a list of
    // them, each acting on the node or on a descendant.
    if (type == "Action") {
        runTarget(node, document, callbacks);
        return;
    }
    if (type != "ActionSet") {
        return;
    }
    // The root's state comes before that of the children, so a child without "nodeId" can override
    // it on the same node.
    initNodeState(node, document);
    const nlohmann::json* children = childrenOf(document);
    if (children == nullptr) {
        return;
    }
    // Keep the node alive: a step may remove it, or a callback drop the caller's last reference.
    engine::RefPtr<engine::Node> keep(node);
    for (const nlohmann::json& child : *children) {
        engine::Node* target = node;
        if (has(child, "nodeId")) {
            target = findChildById<engine::Node>(node, getString(child, "nodeId"));
            // An id that is not found skips only this child; the rest of the set still runs.
            if (target == nullptr) {
                continue;
            }
        }
        // A child without steps ends the set: its own state has been applied, but the children
        // after it get neither state nor action.
        if (!runTarget(target, child, callbacks)) {
            return;
        }
    }
}

void runActionWithXml(engine::Node* node, const std::string& name, const nlohmann::json& params,
                      const ActionCallbacks& callbacks) {
    if (node == nullptr) {
        return;
    }
    // A document that cannot be loaded is null and so has no "type", which makes runActionWithJson
    // return without touching the node.
    runActionWithJson(node, load(name, params), callbacks);
}

void runActionWithXml(engine::Node* node, const std::string& name, const ActionCallbacks& callbacks) {
    runActionWithXml(node, name, nullptr, callbacks);
}

void runActionWithXml(engine::Node* node, const std::string& name, const nlohmann::json& params) {
    runActionWithXml(node, name, params, ActionCallbacks{});
}

engine::Action* createActionWithXml(const std::string& name, const ActionCallbacks& callbacks) {
    // The root must be an action element itself, such as "Sequence". An "Action" or "ActionSet"
    // root is no type buildAction knows and gives null.
    return makeAction(load(name, nullptr), callbacks);
}

void runScaleActionWithXml(engine::Node* node, const std::string& name, float factor,
                           const ActionCallbacks& callbacks) {
    nlohmann::json document = load(name, nullptr);
    if (document.is_null()) {
        return;
    }
    if (factor != 1.0f && document.is_object()) {
        for (const char* key : {"scale", "scaleX", "scaleY"}) {
            // Only scales the document already has are multiplied. Adding a missing one would set
            // a scale on a node that was meant to keep its own.
            if (document.contains(key)) {
                document[key] = format3(getFloat(document, key, 0) * factor);
            }
        }
        if (nlohmann::json* steps = stepsOf(document)) {
            // Covers the direct children of the root's first child; a "Scale" nested in a deeper
            // group keeps its numbers.
            for (nlohmann::json& step : *steps) {
                if (getString(step, "type") == "Scale") {
                    // Both axes are written, counting a missing one as 1: with factor 0.5 a step
                    // with only x of 1.2 becomes x 0.600 and y 0.500.
                    step["x"] = format3(getFloat(step, "x", 1) * factor);
                    step["y"] = format3(getFloat(step, "y", 1) * factor);
                }
            }
        }
    }
    runActionWithJson(node, document, callbacks);
}

void runTranslateXActionWithXml(engine::Node* node, const std::string& name, const engine::Vec2& from,
                                const engine::Vec2& to, const ActionCallbacks& callbacks) {
    // Only the x of `to` matters; `from` also gives the starting y.
    runTranslated(node, name, from.x, to.x, from, true, callbacks);
}

void runTranslateYActionWithXml(engine::Node* node, const std::string& name, const engine::Vec2& from,
                                const engine::Vec2& to, const ActionCallbacks& callbacks) {
    // Here the x of `to` is not read, and `from` also gives the starting x.
    runTranslated(node, name, from.y, to.y, from, false, callbacks);
}

} // namespace tessera
