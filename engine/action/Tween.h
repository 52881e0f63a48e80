#pragma once

namespace engine {

/// The standard easing curves, for code that eases numbers. Each maps 0..1 onto a curve that is
/// exactly 0 at 0 and exactly 1 at 1.
namespace tween {
float linear(float t);
/// t^rate.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float quartIn(float t);
float quartOut(float t);
float quartInOut(float t);
float quintIn(float t);
float quintOut(float t);
float quintInOut(float t);
float expoIn(float t);
float expoOut(float t);
float expoInOut(float t);
float circIn(float t);
float circOut(float t);
float circInOut(float t);
/// Overshoot 1.70158 (1.70158 x 1.525 for in-out).
float backIn(float t);
float backOut(float t);
float backInOut(float t);
/// `period` of the oscillation (0.3 is the usual one).
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
} // namespace tween

} // namespace engine
