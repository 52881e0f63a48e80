/*
 * Declares one easing wrapper that picks its curve by enum value, plus a thin named class per
 * curve that only supplies a different create. The wrapper is itself an interval action, so it can
 * be nested or put in a sequence. Time is counted by the wrapper, and the inner action sees
 * nothing but start, eased update and stop. The named classes add no state, which is why clone and
 * reverse can return a plain ActionEase.
 */
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Wraps an interval action and feeds it eased progress. Same duration as the inner action.
class ActionEase : public ActionInterval {
public:
    // The order is part of the contract: reverseCurve works on the integer values and expects each
    // family to hold in, out, in-out at 3n, 3n + 1 and 3n + 2. Add new families as whole triples,
    // and give ease a case for each value.
    enum class Curve {
        RateIn, RateOut, RateInOut,
        SineIn, SineOut, SineInOut,
        QuadIn, QuadOut, QuadInOut,
        CubicIn, CubicOut, CubicInOut,
        QuartIn, QuartOut, QuartInOut,
        QuintIn, QuintOut, QuintInOut,
        ExpoIn, ExpoOut, ExpoInOut,
        CircIn, CircOut, CircInOut,
        BackIn, BackOut, BackInOut,
        ElasticIn, ElasticOut, ElasticInOut,
        BounceIn, BounceOut, BounceInOut,
    };

    /// `param` is the rate (exponent) of the rate curves and the period of the elastic ones; unused
    /// by the others. Null when `action` is null.
    static ActionEase* create(ActionInterval* action, Curve curve, float param = 0.3f);
    // Returns false on a null action, before any member is changed. Otherwise it takes a reference
    // to the action and copies its duration.
    bool init(ActionInterval* action, Curve curve, float param);
    /// The curve alone.
    [[nodiscard]] static float ease(Curve curve, float t, float param);
    /// The curve that mirrors this one in time (in <-> out).
    [[nodiscard]] static Curve reverseCurve(Curve curve);

    void startWithTarget(Node* target) override;
    void stop() override;
    // Passes on whatever the curve yields, which may lie outside 0..1 for curves that overshoot,
    // such as the back and elastic ones.
    void update(float t) override;
    [[nodiscard]] ActionEase* clone() const override;
    [[nodiscard]] ActionEase* reverse() const override;
    [[nodiscard]] ActionInterval* getInnerAction() const { return m_inner.get(); }
    [[nodiscard]] Curve getCurve() const { return m_curve; }

protected:
    ActionEase() = default;

    // Counted reference, so the inner action lives as long as the wrapper. It carries run state of
    // its own, so clone copies it instead of sharing it.
    RefPtr<ActionInterval> m_inner;
    Curve m_curve = Curve::SineIn;
    // Stored for all curves, and handed unchanged to clones and reverses.
    float m_param = 0.3f;
};

// The named wrappers: EaseSineOut::create(action), EaseIn::create(action, rate), EaseElasticOut::create(action, period).
#define ENGINE_EASE_CLASS(Name, CurveName)                                                                             \
    class Name : public ActionEase {                                                                                   \
    public:                                                                                                            \
        static ActionEase* create(ActionInterval* action) { return ActionEase::create(action, Curve::CurveName); }    \
    };
// As with the plain variant, create returns an ActionEase made by the base, not an instance of the
// named class, so a cast to EaseIn would not succeed. The named create also hides the base's
// three-argument one.
#define ENGINE_EASE_PARAM_CLASS(Name, CurveName, Default)                                                              \
    class Name : public ActionEase {                                                                                   \
    public:                                                                                                            \
        static ActionEase* create(ActionInterval* action, float param = Default) {                                     \
            return ActionEase::create(action, Curve::CurveName, param);                                               \
        }                                                                                                              \
    };

// The rate defaults to 2 in these three, while ActionEase::create on its own defaults to 0.3.
ENGINE_EASE_PARAM_CLASS(EaseIn, RateIn, 2.0f)
ENGINE_EASE_PARAM_CLASS(EaseOut, RateOut, 2.0f)
ENGINE_EASE_PARAM_CLASS(EaseInOut, RateInOut, 2.0f)
ENGINE_EASE_CLASS(EaseSineIn, SineIn)
ENGINE_EASE_CLASS(EaseSineOut, SineOut)
ENGINE_EASE_CLASS(EaseSineInOut, SineInOut)
ENGINE_EASE_CLASS(EaseQuadIn, QuadIn)
ENGINE_EASE_CLASS(EaseQuadOut, QuadOut)
ENGINE_EASE_CLASS(EaseQuadInOut, QuadInOut)
ENGINE_EASE_CLASS(EaseCubicIn, CubicIn)
ENGINE_EASE_CLASS(EaseCubicOut, CubicOut)
ENGINE_EASE_CLASS(EaseCubicInOut, CubicInOut)
ENGINE_EASE_CLASS(EaseQuartIn, QuartIn)
ENGINE_EASE_CLASS(EaseQuartOut, QuartOut)
ENGINE_EASE_CLASS(EaseQuartInOut, QuartInOut)
ENGINE_EASE_CLASS(EaseQuintIn, QuintIn)
ENGINE_EASE_CLASS(EaseQuintOut, QuintOut)
ENGINE_EASE_CLASS(EaseQuintInOut, QuintInOut)
ENGINE_EASE_CLASS(EaseExpoIn, ExpoIn)
ENGINE_EASE_CLASS(EaseExpoOut, ExpoOut)
ENGINE_EASE_CLASS(EaseExpoInOut, ExpoInOut)
ENGINE_EASE_CLASS(EaseCircIn, CircIn)
ENGINE_EASE_CLASS(EaseCircOut, CircOut)
ENGINE_EASE_CLASS(EaseCircInOut, CircInOut)
ENGINE_EASE_CLASS(EaseBackIn, BackIn)
ENGINE_EASE_CLASS(EaseBackOut, BackOut)
ENGINE_EASE_CLASS(EaseBackInOut, BackInOut)
ENGINE_EASE_PARAM_CLASS(EaseElasticIn, ElasticIn, 0.3f)
ENGINE_EASE_PARAM_CLASS(EaseElasticOut, ElasticOut, 0.3f)
ENGINE_EASE_PARAM_CLASS(EaseElasticInOut, ElasticInOut, 0.3f)
ENGINE_EASE_CLASS(EaseBounceIn, BounceIn)
ENGINE_EASE_CLASS(EaseBounceOut, BounceOut)
ENGINE_EASE_CLASS(EaseBounceInOut, BounceInOut)

#undef ENGINE_EASE_CLASS
#undef ENGINE_EASE_PARAM_CLASS

} // namespace engine
