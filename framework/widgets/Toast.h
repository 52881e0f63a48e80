#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <string>

namespace tessera {

/// A short message over the running scene: fades in (0.2 s), stays 1 s, fades out (0.2 s) and removes
/// itself. Text wider than 400 points wraps. Toasts shown together overlap. Main thread only.
class Toast : public engine::Node {
public:
    /// text is shown as given (pass localised text); offset moves the toast from a quarter up the
    /// visible height, centred. Nothing without a running scene or without the "toast_bg.png" picture.
    static void show(const std::string& text, const engine::Vec2& offset = engine::Vec2());

    using Node::init;
    bool init(const std::string& text, const engine::Vec2& offset);

    /// Public for the framework's templates; call init before use.
    Toast() = default;
};

} // namespace tessera
