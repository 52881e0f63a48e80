/*
 * Bends the progress of a wrapped interval action: update puts the incoming value through a tween
 * curve and hands the result to the inner action's update. The wrapper keeps the time, since the
 * inner action is started and stopped along with it but is not stepped here. create returns null
 * when init fails, and clone and reverse build a new wrapper around a copied or reversed inner
 * action.
 */
#include "engine/action/ActionEase.h"

#include "engine/action/Tween.h"
#include "engine/base/Log.h"

namespace engine {

ActionEase* ActionEase::create(ActionInterval* action, Curve curve, float param) {
    auto* ease = new ActionEase();
    if (!ease->init(action, curve, param)) {
        // Not yet autoreleased, so no pool refers to it and it can be deleted directly.
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

bool ActionEase::init(ActionInterval* action, Curve curve, float param) {
    ENGINE_CHECK_RETURN(action != nullptr, false, "ActionEase: action is null");
    m_inner = action;
    m_curve = curve;
    m_param = param;
    // The length is read once, here; a later setDuration on the inner action does not change the
    // wrapper's.
    return ActionInterval::initWithDuration(action->getDuration());
}

float ActionEase::ease(Curve curve, float t, float param) {
    switch (curve) {
    case Curve::RateIn: return tween::easeIn(t, param);
    case Curve::RateOut: return tween::easeOut(t, param);
    case Curve::RateInOut: return tween::easeInOut(t, param);
    case Curve::SineIn: return tween::sineIn(t);
    case Curve::SineOut: return tween::sineOut(t);
    case Curve::SineInOut: return tween::sineInOut(t);
    case Curve::QuadIn: return tween::quadIn(t);
    case Curve::QuadOut: return tween::quadOut(t);
    case Curve::QuadInOut: return tween::quadInOut(t);
    case Curve::CubicIn: return tween::cubicIn(t);
    case Curve::CubicOut: return tween::cubicOut(t);
    case Curve::CubicInOut: return tween::cubicInOut(t);
    case Curve::QuartIn: return tween::quartIn(t);
    case Curve::QuartOut: return tween::quartOut(t);
    case Curve::QuartInOut: return tween::quartInOut(t);
    case Curve::QuintIn: return tween::quintIn(t);
    case Curve::QuintOut: return tween::quintOut(t);
    case Curve::QuintInOut: return tween::quintInOut(t);
    case Curve::ExpoIn: return tween::expoIn(t);
    case Curve::ExpoOut: return tween::expoOut(t);
    case Curve::ExpoInOut: return tween::expoInOut(t);
    case Curve::CircIn: return tween::circIn(t);
    case Curve::CircOut: return tween::circOut(t);
    case Curve::CircInOut: return tween::circInOut(t);
    case Curve::BackIn: return tween::backIn(t);
    case Curve::BackOut: return tween::backOut(t);
    case Curve::BackInOut: return tween::backInOut(t);
    case Curve::ElasticIn: return tween::elasticIn(t, param);
    case Curve::ElasticOut: return tween::elasticOut(t, param);
    case Curve::ElasticInOut: return tween::elasticInOut(t, param);
    case Curve::BounceIn: return tween::bounceIn(t);
    case Curve::BounceOut: return tween::bounceOut(t);
    case Curve::BounceInOut: return tween::bounceInOut(t);
    }
    // Reached only for a value outside the enumerators, such as one made by a cast; progress then
    // stays linear.
    return t;
}

ActionEase::Curve ActionEase::reverseCurve(Curve curve) {
    // Curves come in (in, out, in-out) triples; in and out swap, in-out mirrors itself.
    int index = static_cast<int>(curve);
    // Integer division finds the family's first value. SineOut is 4: 4 / 3 * 3 = 3 and 4 % 3 = 1,
    // so the result is 3, SineIn.
    int family = index / 3 * 3;
    switch (index % 3) {
    case 0: return static_cast<Curve>(family + 1);
    case 1: return static_cast<Curve>(family);
    default: return curve;
    }
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { m_inner->update(ease(m_curve, t, m_param)); }

ActionEase* ActionEase::clone() const { return create(m_inner->clone(), m_curve, m_param); }

ActionEase* ActionEase::reverse() const {
    ActionInterval* back = m_inner->reverse();
    // The inner action goes backwards, so a slow start has to become a slow end. An inner action
    // without a reverse makes the whole wrapper irreversible.
    return back == nullptr ? nullptr : create(back, reverseCurve(m_curve), m_param);
}

} // namespace engine
