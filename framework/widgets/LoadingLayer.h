#pragma once

#include "engine/scene/ColorLayer.h"

#include <string>

namespace tessera::exp {

/// A modal loading overlay: a dimmed backdrop that blocks touches and the back key, with content built
/// from a layout document and an optional message in its "label_desc" label. Shown on the scene the
/// player sees and found there by name, so the code that dismisses it needs no reference. Main thread only.
class LoadingLayer : public engine::ColorLayer {
public:
    /// Node name under which the layer sits in its scene.
    static constexpr const char* kNodeName = "_maple_loading";
    /// Local z order in the scene.
    static constexpr int kZOrder = 1001;
    /// Tag of the content's delayed fade-in.
    static constexpr int kContentFadeTag = 9998;

    /// The content layout of layers made from now on ("maple/layout/loading_layer.xml" at start).
    static void setContentLayout(const std::string& path);
    /// Puts a layer on the running scene (during a transition, the incoming one) unless that scene has one.
    /// The content fades in after `delay` seconds; the backdrop dims in at once.
    static void show(float delay);
    static void show(const std::string& text, float delay);
    /// Fades out and removes the layer of the running scene (or the incoming one); nothing when none.
    static void dismiss();
    /// The layer of the running scene (or the incoming one) that no dismiss has reached; null when none.
    [[nodiscard]] static LoadingLayer* getCurrent();

    using engine::ColorLayer::init;
    bool init(const std::string& text, float delay);
    /// Fades out over 0.2 s and removes itself. The layer gives up its name at once, so a show() during
    /// the fade makes a new layer. Repeated calls do nothing.
    void dismissSelf();

    /// Null when the content layout could not be built.
    engine::Node* content = nullptr;

private:
    bool m_dismissing = false;
};

} // namespace tessera::exp
