/*
 * Drives the process-wide Director by hand, so that a test decides when a frame runs and what
 * input reaches it. Construction resets the shared state, picks a renderer and hands it to the
 * director last; destruction resets again before it empties the caches and deletes the temporary
 * folder. Time moves through Director::mainLoop, called by step and advance, while touches and
 * keys go straight to the event dispatcher. The single touch and key calls run no frame
 * themselves; tap, drag and pressBack step one after each event.
 */
#include "engine/testing/Harness.h"

#include "engine/app/Application.h"
#include "engine/app/Window.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace engine::testing {

namespace {
// Claimed by the constructor and given back by the destructor, since the director, caches and
// clock it resets are shared by the process.
std::atomic<bool> g_alive{false};

// Gives an empty path on failure, after logging it; the destructor checks for that before it
// deletes anything.
std::filesystem::path makeTempDir() {
    // mkdtemp overwrites the X's in place, so the string's own buffer is passed and then holds the
    // final name.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessera-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        logAt(LogLevel::Error, "Harness: cannot make a temporary directory under %s",
              std::filesystem::temp_directory_path().c_str());
        return {};
    }
    return pattern;
}

// Runs at both ends of a harness. The queue is drained before the pool, so that objects
// autoreleased by the queued tasks are let go here too, not in the next test.
void resetWorld(const Size& frameSize) {
    Director* director = Director::shared();
    director->reset();
    mainthread::drain();
    AutoreleasePool::shared().drain();
    director->setFrameSize(frameSize);
    Size design = Director::designSizeForFrame(frameSize);
    director->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ShowAll);
    FrameClock::shared().reset();
}
// Kept for the process, never destroyed: making a GL context costs far more than a test, and closing the
// last one at exit unloads the GL driver before the leak checker can name its allocations.
std::unique_ptr<Window>& offscreenWindow() {
    // The unique_ptr itself lives on the heap, as a plain static one would destroy the window at
    // exit.
    static auto* window = new std::unique_ptr<Window>();
    return *window;
}

Renderer* offscreenRenderer(const Size& frameSize) {
    std::unique_ptr<Window>& window = offscreenWindow();
    // A window of the same size is reused with its renderer; one of another size is destroyed
    // before its successor is made.
    if (window != nullptr && !(window->getFrameSize() == frameSize)) {
        window.reset();
    }
    if (window == nullptr) {
        WindowConfig config;
        config.title = "tessera-test";
        config.width = static_cast<int>(frameSize.width);
        config.height = static_cast<int>(frameSize.height);
        config.resizable = false;
        config.headless = true;
        window = Window::create(config);
    }
    return window != nullptr ? window->getRenderer() : nullptr;
}
} // namespace

Harness::Harness(const Size& frameSize, Backend backend) {
    // The exchange claims the flag and tells in one step whether another harness held it.
    bool wasAlive = g_alive.exchange(true);
    assert(!wasAlive && "one Harness at a time");
    (void)wasAlive;
    mainthread::markMainThread();
    resetWorld(frameSize);
    seedRandomEngine(1);
    m_writable = makeTempDir();
    if (backend == Backend::Null) {
        m_nullRenderer = std::make_unique<NullRenderer>();
        m_renderer = m_nullRenderer.get();
    } else if (backend == Backend::OffscreenGL) {
        m_renderer = offscreenRenderer(frameSize);
    }
    // Passed on even when null, so that a renderer set by an earlier harness does not stay in use.
    director()->setRenderer(m_renderer);
}

Image* Harness::captureFrame() const { return m_renderer != nullptr ? m_renderer->captureFrame() : nullptr; }

// Captures the frame anew on each call; to read many points, take one captureFrame and index it.
Image::Rgba Harness::pixelAt(const Vec2& worldPoint) const {
    Image* frame = captureFrame();
    if (frame == nullptr) {
        return {};
    }
    // With a frame 1334 pixels high, p.y = 0.5 floors to 0 and reads row 1333, the bottom one.
    // floor keeps -0.5 outside the frame, at -1, where a bare cast would give 0.
    Vec2 p = director()->getWorldToFrameTransform().apply(worldPoint);
    // Frame rows run top first; pixel centres sit at half coordinates.
    return frame->getPixel(static_cast<int>(std::floor(p.x)), frame->getHeight() - 1 - static_cast<int>(std::floor(p.y)));
}

Harness::~Harness() {
    resetWorld({Director::kDesignWidth, Director::kDesignHeight});
    // Textures and frames of this test's files would point into its deleted folder.
    SpriteFrameCache::shared().removeSpriteFrames();
    TextureCache::shared().removeAllTextures();
    if (!m_writable.empty()) {
        // The overload with an error code keeps a failed delete from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_writable, ignored);
    }
    g_alive = false;
}

Director* Harness::director() const { return Director::shared(); }

// The frame of 0 s runs even when the app reports that its launch failed.
bool Harness::launch(Application& app) {
    bool ok = app.launch();
    step(0.0f);
    return ok;
}

Scene* Harness::runScene(Scene* scene) {
    Director::shared()->runWithScene(scene);
    step(0.0f);
    return Director::shared()->getRunningScene();
}

void Harness::step(float dt, int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::shared()->mainLoop(dt);
    }
}

void Harness::advance(float seconds, float dt) {
    // A step of zero would never use up the time left, and the loop below would not end.
    if (dt <= 0) {
        dt = kFrame;
    }
    // Count in double so that a long advance lands on the exact total.
    double left = seconds;
    // Advancing 0.1 s by 0.04 runs frames of 0.04, 0.04 and 0.02. The tolerance swallows the
    // remainder that rounding to float leaves, which could otherwise cost an extra frame of almost
    // no time.
    while (left > 1e-9) {
        float frame = left < static_cast<double>(dt) ? static_cast<float>(left) : dt;
        Director::shared()->mainLoop(frame);
        left -= static_cast<double>(frame);
    }
}

size_t Harness::runMainThreadQueue() { return mainthread::drain(); }

void Harness::touchDown(const Vec2& point, int id) {
    Director::shared()->getEventDispatcher()->handleTouchBegan(id, point);
}

void Harness::touchMove(const Vec2& point, int id) {
    Director::shared()->getEventDispatcher()->handleTouchMoved(id, point);
}

void Harness::touchUp(const Vec2& point, int id) {
    Director::shared()->getEventDispatcher()->handleTouchEnded(id, point);
}

void Harness::tap(const Vec2& point) {
    touchDown(point);
    step();
    touchUp(point);
    step();
}

void Harness::tapNode(const Node* node) {
    ENGINE_CHECK_RETURN(node != nullptr, , "Harness::tapNode: node is null (not found by id?)");
    Size size = node->getContentSize();
    // The centre is taken in the node's own space and then converted, so it holds for a moved or
    // scaled node. The touch goes to that point, whatever is drawn on top.
    tap(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
}

void Harness::drag(const std::vector<Vec2>& path, int frames) {
    ENGINE_CHECK_RETURN(!path.empty(), , "Harness::drag: empty path");
    frames = std::max(frames, 1);
    touchDown(path.front());
    step();
    // Sample the polyline evenly by length over the frames.
    std::vector<float> lengths{0.0f};
    // lengths[i] becomes the distance along the path from its start to point i.
    for (size_t i = 1; i < path.size(); ++i) {
        lengths.push_back(lengths.back() + path[i].distance(path[i - 1]));
    }
    const float total = lengths.back();
    // For (0,0), (100,0), (100,50) over 3 frames the total is 150, so the moves go to (50,0),
    // (100,0) and (100,50). Over 2 frames they go to (75,0) and (100,50), and the corner is
    // skipped.
    for (int f = 1; f <= frames; ++f) {
        float want = total * static_cast<float>(f) / static_cast<float>(frames);
        size_t seg = 1;
        while (seg + 1 < path.size() && lengths[seg] < want) {
            ++seg;
        }
        Vec2 point = path.back();
        if (path.size() > 1) {
            float segLength = lengths[seg] - lengths[seg - 1];
            // Two equal points in a row make a segment of length 0; t = 1 avoids the division and
            // lands on its end.
            float t = segLength > 0 ? (want - lengths[seg - 1]) / segLength : 1.0f;
            point = path[seg - 1] + (path[seg] - path[seg - 1]) * t;
        }
        // Ends on the exact last point, free of rounding, so the touch is released where it last
        // moved.
        if (f == frames) {
            point = path.back();
        }
        touchMove(point);
        step();
    }
    touchUp(path.back());
    step();
}

// The key stays down across frames until releaseKey is called.
void Harness::pressKey(int keyCode) {
    Director::shared()->getEventDispatcher()->handleKey(static_cast<KeyCode>(keyCode), true);
}

void Harness::releaseKey(int keyCode) {
    Director::shared()->getEventDispatcher()->handleKey(static_cast<KeyCode>(keyCode), false);
}

void Harness::pressBack() {
    pressKey(static_cast<int>(KeyCode::Back));
    step();
    releaseKey(static_cast<int>(KeyCode::Back));
    step();
}

} // namespace engine::testing
