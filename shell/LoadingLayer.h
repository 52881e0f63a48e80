#pragma once

#include "engine/scene/ColorLayer.h"

/// The game's modal waiting overlay: a dim layer over the visible area with a turning spinner, that keeps
/// every touch and the back key from what lies beneath while a request runs. At most one sits on the running
/// scene (tag kTag, z kZOrder); the two static calls put it there and take it off, so callers keep no
/// pointer. Not the framework's tessera::exp::LoadingLayer. Main thread only.
class LoadingLayer : public engine::ColorLayer {
public:
    static constexpr int kTag = 999;
    static constexpr int kZOrder = 1001;
    static constexpr uint8_t kOpacity = 102;
    static constexpr float kFadeSeconds = 0.2f;
    /// The spinner turns this many degrees per kSpinSeconds.
    static constexpr float kSpinDegrees = 180;
    static constexpr float kSpinSeconds = 1.5f;

    /// The running scene's overlay, made (fading in) when it has none; null without a running scene.
    static LoadingLayer* show();
    /// Fades out and removes the running scene's overlay; nothing without one.
    static void dismiss();

    using engine::ColorLayer::init;
    bool init() override;
    /// Fades out over kFadeSeconds and removes itself. It gives up its tag at once, so a show() during the
    /// fade makes a new overlay instead of returning this one. Later calls do nothing.
    void dismissSelf();

    /// Null when "loading.png" does not load (logged); the overlay still blocks.
    [[nodiscard]] engine::Node* getSpinner() const { return m_spinner; }

private:
    engine::Node* m_spinner = nullptr;
    bool m_dismissing = false;
};
