#pragma once

#include "engine/scene/ColorLayer.h"

/// Covers the running scene while a rewarded video is asked for but not loaded: dimmed, taking every touch
/// and the back key, with a looping loader in the middle. At most one per scene, found by its tag; owned by
/// the scene, so a scene change takes it away. Main thread only.
///
/// The Java side may never answer: the layer that show() creates runs the ad manager's failure path after
/// kAnswerTimeout seconds of the frame clock (which stops in the background, while an ad plays in front)
/// unless cancelTimeout() comes first.
class LoadingAdLayer : public engine::ColorLayer {
public:
    static constexpr int kTag = 188;
    /// Above dialogs (500).
    static constexpr int kZOrder = 1001;
    static constexpr float kAnswerTimeout = 20.0f;

    /// Puts a layer on the running scene unless it has one; nothing without a running scene.
    static void show();
    /// Fades out and removes the running scene's layer; nothing when there is none.
    static void dismiss();
    /// Stops the running scene's layer from timing out; the Java side answered.
    static void cancelTimeout();

    /// Fades out over 0.2 s from the current opacity, then removes itself. The layer gives up its tag at once,
    /// so a show() during the fade makes a new one. Repeated calls do nothing.
    void dismissSelf();

    /// False when the colour layer cannot be set up. Without the skeleton files the layer has no loader.
    bool init() override;

private:
    bool m_dismissing = false;
};
