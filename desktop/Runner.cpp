#include "desktop/Runner.h"

#include "desktop/JvmLauncher.h"

#include "engine/app/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace desktop {

namespace {

/// Until the game's application object is wired in: runs an empty scene.
class TestSceneApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director* director = engine::Director::shared();
        engine::Size design = engine::Director::designSizeForFrame(director->getFrameSize());
        director->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
        engine::Scene* scene = engine::Scene::create();
        if (scene == nullptr) {
            return false;
        }
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::shared()->stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::shared()->startAnimation(); }
};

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
        engine::log("usage: tessera-desktop [--frames N | --seconds S] [--headless] [--screenshot FILE] [--no-jvm] "
                    "[--java-config PATH]");
        return 0;
    }
    engine::mainthread::markMainThread();
    if (engine::FileUtils::shared().getSearchPaths().empty()) {
        engine::FileUtils::shared().addSearchPath(TESSERA_RESOURCE_DIR "/");
    }
    if (options.jvm && !startJavaSide(options.javaConfig)) {
        engine::logAt(engine::LogLevel::Error, "tessera-desktop: the Java side did not start (--no-jvm runs without it)");
        return 1;
    }
    TestSceneApp app;
    if (!app.launch()) {
        engine::logAt(engine::LogLevel::Error, "tessera-desktop: launching failed");
        return 1;
    }
    engine::Director* director = engine::Director::shared();
    int stepped = 0;
    while (!director->hasEnded() && (options.frames == 0 || stepped < options.frames)) {
        director->mainLoop(options.dt);
        runJavaSideFrame();
        ++stepped;
    }
    engine::Size visible = director->getVisibleSize();
    engine::log("tessera-desktop: stepped %d frames headless (%.3f s of game time), visible %gx%g, scene %s", stepped,
                engine::FrameClock::shared().now(), static_cast<double>(visible.width),
                static_cast<double>(visible.height), director->getRunningScene() != nullptr ? "running" : "none");
    if (!options.screenshot.empty()) {
        engine::log("tessera-desktop: no renderer in this build, so no screenshot at %s", options.screenshot.c_str());
    }
    director->end();
    director->mainLoop(0);
    return 0;
}

} // namespace desktop
