#pragma once

#include "engine/base/Geometry.h"

#include "engine/render/Image.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {
class Application;
class Director;
class Node;
class Renderer;
class Scene;
} // namespace engine

namespace engine::testing {

/// A headless app for one test: a fresh director state, the frame clock at 0, the shared random engine
/// seeded with 1, and a fresh temporary directory of its own (getWritablePath) that is deleted with the harness;
/// FileUtils' writable folder is left as the test set it.
/// Time moves only through step/advance. One harness at a time.
///
/// Drawing: without a backend draw hooks get a null renderer; `Null` batches and counts draw calls
/// without GL; `OffscreenGL` draws with GL ES 2 through SDL's offscreen driver (one hidden window kept
/// for the process and remade when the frame size changes), so frames can be read back.
class Harness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    enum class Backend { None, Null, OffscreenGL };

    /// `frameSize` in pixels; the design resolution follows Director::designSizeForFrame.
    explicit Harness(const Size& frameSize = {750, 1334}, Backend backend = Backend::None);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    [[nodiscard]] const std::filesystem::path& getWritablePath() const { return m_writable; }
    [[nodiscard]] Director* director() const;
    /// Null for Backend::None, and for OffscreenGL when no GL context could be made (logged).
    [[nodiscard]] Renderer* renderer() const { return m_renderer; }
    /// The last frame drawn (OffscreenGL only; null otherwise), autoreleased.
    [[nodiscard]] Image* captureFrame() const;
    /// The colour of the last frame at a world point (transparent black outside or without GL).
    [[nodiscard]] Image::Rgba pixelAt(const Vec2& worldPoint) const;

    /// Launches `app` (context attributes, then did-finish-launching) and steps one frame of 0 s.
    bool launch(Application& app);
    /// Runs (or replaces with) `scene` and steps one frame of 0 s, so that it is running on return.
    Scene* runScene(Scene* scene);
    /// Steps `frames` frames of `dt` seconds each.
    void step(float dt = kFrame, int frames = 1);
    /// Steps whole frames of `dt` until `seconds` have passed (the last frame is shortened to land exactly).
    void advance(float seconds, float dt = kFrame);
    /// Runs what was posted to the main thread, without stepping a frame; returns how many ran.
    size_t runMainThreadQueue();

    // Input, in world points; each gesture is delivered as the frames run (a frame between events).
    /// Touch down and up at `point`.
    void tap(const Vec2& point);
    /// Taps the centre of `node` in world space.
    void tapNode(const Node* node);
    /// Down at the first point, moves through the rest over `frames` frames, up at the last one.
    void drag(const std::vector<Vec2>& path, int frames = 10);
    void touchDown(const Vec2& point, int id = 0);
    void touchMove(const Vec2& point, int id = 0);
    void touchUp(const Vec2& point, int id = 0);
    void pressKey(int keyCode);
    void releaseKey(int keyCode);
    /// Back (key 6) down and up.
    void pressBack();

private:
    std::filesystem::path m_writable;
    Renderer* m_renderer = nullptr;
    std::unique_ptr<Renderer> m_nullRenderer;
};

} // namespace engine::testing
