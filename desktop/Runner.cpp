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
#include "engine/io/TaskPool.h"
#include "engine/io/WriteBehind.h"
#include "engine/jni/StartHook.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include "classic/GameScene.h"
#include "shell/GameApplication.h"
#include "shell/SplashScene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace desktop {

namespace {

/// Runs one demo scene instead of the game (--demo).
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

constexpr const char* kUsage =
    "usage: tessera-desktop [--frames N | --seconds S] [--headless] [--screenshot FILE] [--size WxH] [--no-jvm] "
    "[--java-config PATH] [--data-dir DIR] [--startup-report] [--demo board|widgets|scenes|scenes-tour|classic]";

bool isDemo(const std::string& name) {
    return name == "board" || name == "widgets" || name == "scenes" || name == "scenes-tour" || name == "classic";
}

/// Makes the folder (and its parents); false (logged) when it cannot be made or is not a folder.
bool prepareDataDir(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir)) {
        engine::logAt(engine::LogLevel::Error, "tessera-desktop: --data-dir '%s' cannot be made: %s", dir.c_str(),
                      error ? error.message().c_str() : "not a folder");
        return false;
    }
    return true;
}

/// Seconds since the library entry, for --startup-report.
class StartupReport {
public:
    explicit StartupReport(bool on) : m_on(on), m_start(engine::steadyclock::now()) {}
    void stamp(const char* phase) {
        if (!m_on) {
            return;
        }
        const double now = engine::steadyclock::now();
        engine::log("startup: %-34s %8.1f ms (+%.1f ms)", phase, (now - m_start) * 1000.0, (now - m_last) * 1000.0);
        m_last = now;
    }

private:
    bool m_on;
    double m_start;
    double m_last = m_start;
};

/// The launch's milestones as they show in the running scene: the sheets in, then the classic game.
void stampScenes(StartupReport& report, engine::Scene* running) {
    static bool sheets = false;
    static bool classic = false;
    if (auto* splash = dynamic_cast<SplashScene*>(running); splash != nullptr && !sheets && splash->isAtlasesReady()) {
        sheets = true;
        report.stamp("the four sheets added");
    }
    if (dynamic_cast<GameScene*>(running) != nullptr && !classic) {
        classic = true;
        report.stamp("classic scene running");
    }
}

} // namespace

Options parseOptions(int argc, char** argv) {
    Options options;
    auto bad = [&options](const std::string& text) {
        if (options.badArgument.empty()) {
            options.badArgument = text;
        }
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            options.frames = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--no-jvm") {
            options.jvm = false;
        } else if (arg == "--java-config" && hasValue) {
            options.javaConfig = argv[++i];
        } else if (arg == "--data-dir" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--seconds" && hasValue) {
            options.frames = std::max(1, static_cast<int>(std::atof(argv[++i]) / options.dt + 0.5));
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--startup-report") {
            options.startupReport = true;
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--size" && hasValue) {
            if (!parseSize(argv[++i], options.width, options.height)) {
                bad(arg + " " + argv[i]);
            }
        } else if (arg == "--demo" && hasValue) {
            options.demo = argv[++i];
            if (!isDemo(options.demo)) {
                bad(arg + " " + options.demo);
            }
        } else if (arg == "--help") {
            options.help = true;
        } else {
            bad(arg);
        }
    }
    return options;
}

int run(const Options& options) {
    if (!options.badArgument.empty()) {
        engine::logAt(engine::LogLevel::Error, "tessera-desktop: unknown or malformed argument '%s'",
                      options.badArgument.c_str());
        engine::log("%s", kUsage);
        return 2;
    }
    if (options.help) {
        engine::log("%s", kUsage);
        return 0;
    }
    StartupReport report(options.startupReport);
    engine::mainthread::markMainThread();
    if (!options.dataDir.empty()) {
        if (!prepareDataDir(options.dataDir)) {
            return 1;
        }
        std::string dir = options.dataDir;
        if (dir.back() != '/') {
            dir += '/';
        }
        engine::FileUtils::shared().setWritablePath(dir);
    }
    if (engine::FileUtils::shared().getSearchPaths().empty()) {
        engine::FileUtils::shared().addSearchPath(TESSERA_RESOURCE_DIR "/");
        // The fonts copied from the system's font packages at build time.
        engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
    }
    // The VM is made while the window opens; the library entry waits for both.
    std::optional<PendingJavaSide> javaSide;
    if (options.jvm) {
        javaSide = beginJavaSide(options.javaConfig);
    }
    engine::WindowConfig config;
    config.title = GameApplication::kViewName;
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
    report.stamp("window and GL context");
    // The library entry: the VM's load of the library runs the start hook; without a VM the runner does.
    if (javaSide) {
        if (!finishJavaSide(*javaSide)) {
            engine::logAt(engine::LogLevel::Error,
                          "tessera-desktop: the Java side did not start (--no-jvm runs without it)");
            return 1;
        }
    } else {
        engine::runLoadEntryWithoutVm();
    }
    report.stamp("library entry (JVM, start hook)");
    std::unique_ptr<DemoApp> demoApp;
    engine::Application* app = GameApplication::get();
    if (!options.demo.empty()) {
        GameApplication::destroy();
        demoApp = std::make_unique<DemoApp>(options.demo);
        app = demoApp.get();
    }
    if (app == nullptr) {
        engine::logAt(engine::LogLevel::Error, "tessera-desktop: the start hook made no application");
        return 1;
    }
    if (options.startupReport && demoApp == nullptr) {
        GameApplication::setLaunchPhaseObserver([&report](const char* phase) { report.stamp(phase); });
    }
    const bool launched = app->launch();
    GameApplication::setLaunchPhaseObserver(nullptr);
    report.stamp("end of launching");
    if (!launched) {
        engine::logAt(engine::LogLevel::Error, "tessera-desktop: launching failed");
        GameApplication::destroy();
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
        if (app->isInBackground()) {
            // Minimised: the game loop is stopped; wait for the window to come back without spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = engine::steadyclock::now();
            continue;
        }
        float dt = options.dt;
        if (headless) {
            // Fixed steps: the disk work started so far (pictures loading, saves) lands before the next
            // frame, so a run shows the same thing however fast or loaded the machine is.
            engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        } else {
            // A window runs at the display's rate (vsync); a long stall counts as one frame.
            double now = engine::steadyclock::now();
            dt = static_cast<float>(std::min(now - last, 0.25));
            last = now;
        }
        director->mainLoop(dt);
        runJavaSideFrame();
        ++stepped;
        if (stepped == 1) {
            report.stamp("first frame");
        }
        if (options.startupReport) {
            stampScenes(report, director->getRunningScene());
        }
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
    // Before the engine's singletons and the window go.
    demoApp.reset();
    GameApplication::destroy();
    (void)engine::WriteBehind::flushAll();
    director->setRenderer(nullptr);
    return options.screenshot.empty() || screenshotTaken ? 0 : 1;
}

} // namespace desktop
