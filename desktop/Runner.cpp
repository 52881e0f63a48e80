#include "desktop/Runner.h"

#include "desktop/DemoScene.h"
#include "desktop/JvmLauncher.h"
#include "desktop/demo/ClassicDemo.h"
#include "desktop/demo/ScenesDemo.h"

#include "engine/app/Application.h"
#include "engine/app/Window.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace desktop {

namespace {

/// Until the game's application object is wired in: runs the demo scene.
class DemoApp : public engine::Application {
public:
    explicit DemoApp(std::string demo) : m_demo(std::move(demo)) {}

    bool applicationDidFinishLaunching() override {
        engine::Director* director = engine::Director::shared();
        engine::Size design = engine::Director::designSizeForFrame(director->getFrameSize());
        director->setDesignResolutionSize(design.width, design.height,
                                          design.width < engine::Director::kDesignWidth + 0.5f
                                              ? engine::ResolutionPolicy::FixedWidth
                                              : engine::ResolutionPolicy::FixedHeight);
        engine::Scene* scene = nullptr;
        if (m_demo == "widgets") {
            scene = createWidgetsDemoScene();
        } else if (m_demo == "scenes" || m_demo == "scenes-tour") {
            scene = demo::createScenesDemo(m_demo == "scenes-tour");
        } else if (m_demo == "classic") {
            scene = demo::createClassicDemo();
        } else {
            scene = createDemoScene();
        }
        if (scene == nullptr) {
            return false;
        }
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::shared()->stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::shared()->startAnimation(); }

private:
    std::string m_demo;
};

bool parseSize(const char* text, int& width, int& height) {
    int w = 0;
    int h = 0;
    char x = 0;
    if (std::sscanf(text, "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 16 || h < 16 || w > 8192 ||
        h > 8192) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

} // namespace

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            options.frames = std::max(0, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--no-jvm") == 0) {
            options.jvm = false;
        } else if (std::strcmp(argv[i], "--java-config") == 0 && i + 1 < argc) {
            options.javaConfig = argv[++i];
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            options.frames = std::max(1, static_cast<int>(std::atof(argv[++i]) / options.dt + 0.5));
        } else if (std::strcmp(argv[i], "--headless") == 0) {
            options.headless = true;
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            if (!parseSize(argv[++i], options.width, options.height)) {
                engine::logAt(engine::LogLevel::Warning, "tessera-desktop: --size wants WxH, not '%s'", argv[i]);
            }
        } else if (std::strcmp(argv[i], "--demo") == 0 && i + 1 < argc) {
            std::string demo = argv[++i];
            if (demo == "board" || demo == "widgets" || demo == "scenes" || demo == "scenes-tour" ||
                demo == "classic") {
                options.demo = demo;
            } else {
                engine::logAt(engine::LogLevel::Warning,
                              "tessera-desktop: --demo wants board, widgets, scenes, scenes-tour or classic, not '%s'",
                              demo.c_str());
            }
        } else if (std::strcmp(argv[i], "--help") == 0) {
            options.help = true;
        } else {
            engine::logAt(engine::LogLevel::Warning, "tessera-desktop: ignoring argument '%s'", argv[i]);
        }
    }
    return options;
}

int run(const Options& options) {
    if (options.help) {
        engine::log("usage: tessera-desktop [--frames N | --seconds S] [--headless] [--screenshot FILE] [--size WxH] "
                    "[--no-jvm] [--java-config PATH] [--demo board|widgets|scenes|scenes-tour|classic]");
        return 0;
    }
    engine::mainthread::markMainThread();
    if (engine::FileUtils::shared().getSearchPaths().empty()) {
        engine::FileUtils::shared().addSearchPath(TESSERA_RESOURCE_DIR "/");
        // The fonts copied from the system's font packages at build time.
        engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
    }
    engine::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.headless = options.headless;
    std::unique_ptr<engine::Window> window = engine::Window::create(config);
    if (window == nullptr && !config.headless) {
        engine::logAt(engine::LogLevel::Warning, "tessera-desktop: no window could open; running headless");
        config.headless = true;
        window = engine::Window::create(config);
    }
    bool headless = config.headless;
    if (window == nullptr) {
        engine::logAt(engine::LogLevel::Error, "tessera-desktop: no %s (--headless runs without a display)",
                      "offscreen GL context");
        return 1;
    }
    window->attachToDirector();
    if (options.jvm && !startJavaSide(options.javaConfig)) {
        engine::logAt(engine::LogLevel::Error,
                      "tessera-desktop: the Java side did not start (--no-jvm runs without it)");
        return 1;
    }
    DemoApp app(options.demo);
    if (!app.launch()) {
        engine::logAt(engine::LogLevel::Error, "tessera-desktop: launching failed");
        return 1;
    }
    engine::Director* director = engine::Director::shared();
    int frames = options.frames >= 0 ? options.frames : (headless ? 5 : 0);
    int stepped = 0;
    double last = engine::steadyclock::now();
    bool screenshotTaken = false;
    while (!director->hasEnded() && (frames == 0 || stepped < frames)) {
        if (!window->pollEvents()) {
            break;
        }
        float dt = options.dt;
        if (!headless) {
            // A window runs at the display's rate (vsync); a long stall counts as one frame.
            double now = engine::steadyclock::now();
            dt = static_cast<float>(std::min(now - last, 0.25));
            last = now;
        }
        director->mainLoop(dt);
        runJavaSideFrame();
        ++stepped;
        if (!options.screenshot.empty() && (frames != 0 && stepped == frames)) {
            screenshotTaken = director->getRenderer()->saveFrame(options.screenshot);
        }
        window->present();
    }
    if (!options.screenshot.empty() && !screenshotTaken && !director->hasEnded()) {
        // Closed before the last frame: capture what is on screen now.
        director->mainLoop(0);
        screenshotTaken = director->getRenderer()->saveFrame(options.screenshot);
    }
    engine::Size visible = director->getVisibleSize();
    engine::Renderer* renderer = director->getRenderer();
    engine::log(
        "tessera-desktop: stepped %d frames %s (%.3f s of game time), visible %gx%g, %u draw calls in the last frame",
        stepped, headless ? "headless" : "in a window", engine::FrameClock::shared().now(),
        static_cast<double>(visible.width), static_cast<double>(visible.height),
        renderer != nullptr ? renderer->getDrawCalls() : 0u);
    if (!options.screenshot.empty()) {
        engine::log("tessera-desktop: screenshot %s %s", screenshotTaken ? "written to" : "FAILED for",
                    options.screenshot.c_str());
    }
    director->end();
    director->mainLoop(0);
    director->setRenderer(nullptr);
    return options.screenshot.empty() || screenshotTaken ? 0 : 1;
}

} // namespace desktop
