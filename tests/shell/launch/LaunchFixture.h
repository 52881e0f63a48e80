#pragma once

#include "support/JavaSide.h"
#include "support/LocalClock.h"

#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/testing/TempDir.h"

#include "classic/Drawer.h"
#include "classic/GameScene.h"
#include "shell/BaseUrl.h"
#include "shell/GameApplication.h"
#include "shell/SplashScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace launchtest {

/// What every launch starts from: a fixed day in UTC, the build's resources, the Java side's answers of a
/// phone on wifi without a banner or tutorial, and the API at `server`, which refuses the launch's requests.
inline void prepareLaunch(engine::testing::LoopbackServer& server) {
    engine::timezone::set("UTC");
    testsupport::setNow(testsupport::localTime(2024, 6, 15, 12));
    const std::vector<std::string>& paths = engine::FileUtils::shared().getSearchPaths();
    if (std::find(paths.begin(), paths.end(), TESSERA_BUILD_RESOURCE_DIR "/") == paths.end()) {
        engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
    }
    testing_jni::JavaSide::set("intConfig", {{"show_notification", 1000}, {"enable_tutorial", 0}});
    testing_jni::JavaSide::set("facts.getNetworkStatus", "wifi");
    testing_jni::JavaSide::set("facts.getVersion", "2.5.0");
    testing_jni::JavaSide::set("bannerHeight", 0);
    for (const char* path : {"/api/user/register", "/api/checkUpdate", "/api/user/installRef"}) {
        server.setReply(path, engine::testing::LoopbackReply::make(500, "down"));
    }
    kBaseUrl = server.url("/api/");
}

/// The "--folder=" argument a CTest entry gives a binary whose runs share one folder; empty without one.
/// With "--from=" as well, the folder is first made a fresh copy of that one (the previous run's folder), once
/// per process: each run of a chain has a folder of its own, so a run repeated alone starts where the previous
/// run of the chain left the game, not where its own last try did.
inline std::string folderArg() {
    std::string folder;
    std::string from;
    for (const std::string& arg : ::testing::internal::GetArgvs()) {
        if (arg.rfind("--folder=", 0) == 0) {
            folder = arg.substr(9);
        } else if (arg.rfind("--from=", 0) == 0) {
            from = arg.substr(7);
        }
    }
    static bool copied = false;
    if (!folder.empty() && !from.empty() && !copied) {
        copied = true;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy(from, folder, std::filesystem::copy_options::recursive);
    }
    return folder;
}

/// The topmost child of `scene` of type T (a dialog on it), or null.
template <typename T> T* dialogOn(const engine::Node* scene) {
    T* found = nullptr;
    if (scene == nullptr) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* dialog = dynamic_cast<T*>(child)) {
            found = dialog;
        }
    }
    return found;
}

/// The game's resources without one file, while alive: a tree of links to the real ones, with the folders on
/// the way to `missing` made of their own so that the one entry can be left out.
class ResourcesWithout {
public:
    explicit ResourcesWithout(const std::string& missing)
        : m_root(false), m_paths(engine::FileUtils::shared().getSearchPaths()) {
        namespace fs = std::filesystem;
        const fs::path source = TESSERA_SOURCE_DIR "/resources";
        const fs::path relative = missing;
        fs::path from = source;
        fs::path to = m_root.path();
        for (auto part = relative.begin(); part != relative.end(); ++part) {
            const bool last = std::next(part) == relative.end();
            for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
                const fs::path name = entry.path().filename();
                if (name == *part) {
                    continue;
                }
                fs::create_symlink(entry.path(), to / name);
            }
            if (last) {
                break;
            }
            from /= *part;
            to /= *part;
            fs::create_directory(to);
        }
        std::vector<std::string> paths = {m_root.path()};
        for (const std::string& path : m_paths) {
            if (path == TESSERA_SOURCE_DIR "/resources/") {
                continue;
            }
            paths.push_back(path);
        }
        engine::FileUtils::shared().setSearchPaths(paths);
    }
    ~ResourcesWithout() { engine::FileUtils::shared().setSearchPaths(m_paths); }
    ResourcesWithout(const ResourcesWithout&) = delete;
    ResourcesWithout& operator=(const ResourcesWithout&) = delete;

private:
    engine::testing::TempDir m_root;
    std::vector<std::string> m_paths;
};

/// A fresh folder (or the one a first run left, for a relaunch), the wall clock at 15 June 2024 12:00 UTC,
/// a 1080 x 1920 frame, the API at a loopback server that refuses everything with 500, and the Java side's
/// answers of the launch scenario.
class LaunchTest : public ::testing::Test {
protected:
    static constexpr float kFrame = engine::testing::Harness::kFrame;

    LaunchTest() = default;
    /// Another frame size, for a binary whose screens keep the first visible size they see.
    explicit LaunchTest(const engine::Size& frameSize) : m_harness(frameSize) {}

    void SetUp() override {
        prepareLaunch(m_server);
        m_audio = engine::testing::AudioRecorder::install();
        testing_jni::JavaSide::takeCalls();
    }

    void TearDown() override {
        settle();
        engine::wallclock::setForTesting(std::nullopt);
    }

    /// One frame of the game and of the Java side's hand-over.
    void frame(float dt = kFrame) {
        m_harness.step(dt);
        testing_jni::JavaSide::runFrame();
    }

    /// Frames until `done` or `seconds` of game time.
    bool framesUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) {
                return true;
            }
            engine::testing::runMainThreadUntil(done, 0.05);
            frame();
        }
        return done();
    }

    /// `seconds` of game time, frame by frame.
    void advance(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            frame();
        }
    }

    /// The tray's first piece dragged to the board's middle, then two seconds of frames for the placement. The
    /// lifted piece rides above the finger: the finger stops under the middle.
    void dragFirstPieceOntoBoard(GameScene* game) {
        ASSERT_NE(game->drawer, nullptr);
        const engine::Vec2 slot = game->drawer->getShapeWorldPosition(0);
        const engine::Vec2 board(375, 620);
        std::vector<engine::Vec2> path;
        for (int i = 0; i <= 20; ++i) {
            path.push_back(slot + (board - slot) * (static_cast<float>(i) / 20.0f));
        }
        m_harness.drag(path, 20);
        advance(2.0f);
    }

    /// A tap on the node, then a second of frames for what it opens.
    void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        m_harness.tapNode(node);
        advance(1.0f);
    }

    /// The game launched on `folder` as a player starts it, run until the splash has handed over to the
    /// classic scene; false (with a failure) when it does not get there.
    bool launchUntilClassic(const std::string& folder) {
        engine::FileUtils::shared().setWritablePath(folder + "/");
        if (!m_harness.launch(*GameApplication::get())) {
            ADD_FAILURE() << "the application did not launch";
            return false;
        }
        if (!framesUntil([] { return running<GameScene>() != nullptr; }, 5.0f)) {
            ADD_FAILURE() << "the splash did not hand over to the classic scene";
            return false;
        }
        return true;
    }

    static void settle() {
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        engine::mainthread::drain();
    }

    template <typename T> static T* running() {
        return dynamic_cast<T*>(engine::Director::shared()->getRunningScene());
    }

    /// The recorded calls of these methods, as "method(first argument)" (just "method" without arguments).
    static std::vector<std::string> callsOf(const nlohmann::json& calls, const std::vector<std::string>& methods) {
        std::vector<std::string> out;
        for (const nlohmann::json& call : calls) {
            const std::string method = call["method"].get<std::string>();
            if (std::find(methods.begin(), methods.end(), method) == methods.end()) {
                continue;
            }
            const nlohmann::json& args = call["args"];
            out.push_back(args.empty() ? method
                                       : method + "(" +
                                             (args[0].is_string() ? args[0].get<std::string>() : args[0].dump()) + ")");
        }
        return out;
    }

    engine::testing::LoopbackServer m_server;
    std::shared_ptr<engine::testing::AudioRecorder> m_audio;
    engine::testing::Harness m_harness{engine::Size(1080, 1920)};
};

} // namespace launchtest
