/*
 * Maps linear progress to eased progress with pure functions that share no state. Each public
 * curve passes its formula through one helper that pins both ends, so the formulas only need to
 * hold strictly between 0 and 1. The in-out forms double the input and join two half-size curves
 * at 0.5. Back and elastic curves leave the 0..1 range on the way, so callers must accept such
 * values.
 */
#include "engine/action/Tween.h"

#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// The curves' formulas round near the ends; callers rely on exact 0 and 1 (a fade must end opaque).
template <typename F>
float exact(float t, F curve) {
    // Input outside the range is pinned too, which keeps negative values away from pow and sqrt.
    // NaN fails both tests and reaches the curve.
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    return curve(t);
}

// Four parabolas that meet at height 1. 7.5625 is 2.75 squared, so the first reaches 1 at t = 1 /
// 2.75. Each later one is shifted to its own lowest point: t = 0.5 becomes about -0.045 and gives
// 0.765625.
float bounceOutRaw(float t) {
    if (t < 1 / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
} // namespace

float linear(float t) { return exact(t, [](float x) { return x; }); }

float easeIn(float t, float rate) { return exact(t, [rate](float x) { return std::pow(x, rate); }); }
// The inverse of easeIn at the same rate: with rate 2, 0.5 gives about 0.707 here and 0.25 there.
float easeOut(float t, float rate) { return exact(t, [rate](float x) { return std::pow(x, 1 / rate); }); }
float easeInOut(float t, float rate) {
    return exact(t, [rate](float x) {
        x *= 2;
        // With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        return x < 1 ? 0.5f * std::pow(x, rate) : 1.0f - 0.5f * std::pow(2 - x, rate);
    });
}

float sineIn(float t) { return exact(t, [](float x) { return 1 - std::cos(x * kPi / 2); }); }
float sineOut(float t) { return exact(t, [](float x) { return std::sin(x * kPi / 2); }); }
float sineInOut(float t) { return exact(t, [](float x) { return -0.5f * (std::cos(kPi * x) - 1); }); }

float quadIn(float t) { return exact(t, [](float x) { return x * x; }); }
float quadOut(float t) { return exact(t, [](float x) { return -x * (x - 2); }); }
float quadInOut(float t) {
    return exact(t, [](float x) {
        x *= 2;
        if (x < 1) {
            return 0.5f * x * x;
        }
        x -= 1;
        // Shifted by 1, not by 2 as in the higher powers, so the formula differs: t = 0.75 gives x
        // = 0.5 and the result 0.875.
        return -0.5f * (x * (x - 2) - 1);
    });
}

float cubicIn(float t) { return exact(t, [](float x) { return x * x * x; }); }
float cubicOut(float t) {
    return exact(t, [](float x) {
        x -= 1;
        return x * x * x + 1;
    });
}
float cubicInOut(float t) {
    return exact(t, [](float x) {
        x *= 2;
        if (x < 1) {
            return 0.5f * x * x * x;
        }
        x -= 2;
        return 0.5f * (x * x * x + 2);
    });
}

float quartIn(float t) { return exact(t, [](float x) { return x * x * x * x; }); }
float quartOut(float t) {
    return exact(t, [](float x) {
        x -= 1;
        // An even power loses the sign of x, hence the negation that the cubic and quintic forms
        // do without: t = 0.5 gives 0.9375.
        return -(x * x * x * x - 1);
    });
}
float quartInOut(float t) {
    return exact(t, [](float x) {
        x *= 2;
        if (x < 1) {
            return 0.5f * x * x * x * x;
        }
        x -= 2;
        return -0.5f * (x * x * x * x - 2);
    });
}

float quintIn(float t) { return exact(t, [](float x) { return x * x * x * x * x; }); }
float quintOut(float t) {
    return exact(t, [](float x) {
        x -= 1;
        return x * x * x * x * x + 1;
    });
}
float quintInOut(float t) {
    return exact(t, [](float x) {
        x *= 2;
        if (x < 1) {
            return 0.5f * x * x * x * x * x;
        }
        x -= 2;
        return 0.5f * (x * x * x * x * x + 2);
    });
}

// At 0 the formula alone would give 2^-10, about 0.001; exact() turns that into 0.
float expoIn(float t) { return exact(t, [](float x) { return std::pow(2.0f, 10 * (x - 1)); }); }
float expoOut(float t) { return exact(t, [](float x) { return 1 - std::pow(2.0f, -10 * x); }); }
float expoInOut(float t) {
    return exact(t, [](float x) {
        x *= 2;
        if (x < 1) {
            return 0.5f * std::pow(2.0f, 10 * (x - 1));
        }
        return 0.5f * (2 - std::pow(2.0f, -10 * (x - 1)));
    });
}

// Follows a quarter circle: 0.6 gives 1 - 0.8 = 0.2.
float circIn(float t) { return exact(t, [](float x) { return 1 - std::sqrt(1 - x * x); }); }
float circOut(float t) {
    return exact(t, [](float x) {
        x -= 1;
        return std::sqrt(1 - x * x);
    });
}
float circInOut(float t) {
    return exact(t, [](float x) {
        x *= 2;
        if (x < 1) {
            return -0.5f * (std::sqrt(1 - x * x) - 1);
        }
        x -= 2;
        return 0.5f * (std::sqrt(1 - x * x) + 1);
    });
}

// Dips to about -0.1 near x = 0.42 before rising.
float backIn(float t) { return exact(t, [](float x) { return x * x * ((kBack + 1) * x - kBack); }); }
float backOut(float t) {
    return exact(t, [](float x) {
        x -= 1;
        return x * x * ((kBack + 1) * x + kBack) + 1;
    });
}
float backInOut(float t) {
    return exact(t, [](float x) {
        // Each half is scaled by 0.5, which would halve the dip too; the larger factor keeps it at
        // about 0.1.
        const float s = kBack * 1.525f;
        x *= 2;
        if (x < 1) {
            return 0.5f * (x * x * ((s + 1) * x - s));
        }
        x -= 2;
        return 0.5f * (x * x * ((s + 1) * x + s) + 2);
    });
}

float elasticIn(float t, float period) {
    return exact(t, [period](float x) {
        // A quarter period of shift puts the sine at -1 when x reaches 0, so the curve arrives at
        // 1. The period is a divisor and must not be 0.
        const float s = period / 4;
        x -= 1;
        return -std::pow(2.0f, 10 * x) * std::sin((x - s) * 2 * kPi / period);
    });
}
float elasticOut(float t, float period) {
    return exact(t, [period](float x) {
        const float s = period / 4;
        return std::pow(2.0f, -10 * x) * std::sin((x - s) * 2 * kPi / period) + 1;
    });
}
float elasticInOut(float t, float period) {
    return exact(t, [period](float x) {
        const float s = period / 4;
        // Runs from -1 to 1; at x = 0 both branches give 0.5.
        x = x * 2 - 1;
        if (x < 0) {
            return -0.5f * std::pow(2.0f, 10 * x) * std::sin((x - s) * 2 * kPi / period);
        }
        return std::pow(2.0f, -10 * x) * std::sin((x - s) * 2 * kPi / period) * 0.5f + 1;
    });
}

float bounceIn(float t) { return exact(t, [](float x) { return 1 - bounceOutRaw(1 - x); }); }
float bounceOut(float t) { return exact(t, bounceOutRaw); }
float bounceInOut(float t) {
    return exact(t, [](float x) {
        // Uses the raw curve on each half: t = 0.25 gives (1 - 0.765625) * 0.5, about 0.117, and t
        // = 0.75 about 0.883.
        return x < 0.5f ? (1 - bounceOutRaw(1 - x * 2)) * 0.5f : bounceOutRaw(x * 2 - 1) * 0.5f + 0.5f;
    });
}

} // namespace engine::tween
