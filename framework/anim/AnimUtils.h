#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <string>

namespace engine {
class ActionInterval;
class Animation;
class Node;
} // namespace engine

// Small effects and node bookkeeping. Main thread only.

namespace tessera {

/// Frames named pattern % i for i = first..last (none when last < first) from the sprite-frame cache,
/// `delay` seconds each, played once (autoreleased, never null). The pattern may hold one integer
/// conversion ("%d", "%02d", ...) and "%%"; any other pattern gives no frames. Names missing from the
/// cache are left out (logged once per call).
engine::Animation* createAnimation(const std::string& pattern, int first, int last, float delay);
/// Moves by offset in duration seconds and back, 2147483647 times: finite, so it fits in a sequence.
engine::ActionInterval* flutterAction(float duration, const engine::Vec2& offset);
/// Rotates by angle degrees in duration seconds and back, 2147483647 times.
engine::ActionInterval* shakeAction(float duration, float angle);
/// After delay seconds, shakes the running scene `times` times by amplitude; a shake already running is
/// stopped and the scene put back at (0, 0) first. Nothing without a running scene.
void shakeScreen(float delay, int times, const engine::Vec2& amplitude);
/// Moves node under newParent keeping its place on screen; its actions and schedules go on.
void resetParent(engine::Node* node, engine::Node* newParent);
/// The part after the last "/", or "" when there is no "/", it ends the path, or the path has no ".".
std::string baseFileName(const std::string& path);
/// CIELAB (D65) of an sRGB colour in 0..1: r = L, g = a, b = b; alpha is copied.
engine::Color4F rgb2lab(const engine::Color4F& colour);

/// Tag of the actions that shakeScreen runs on the scene.
inline constexpr int kShakeScreenTag = 28;

} // namespace tessera
