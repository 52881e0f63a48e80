// The gallery: every scene and dialog of the game reached as the game reaches it, drawn offscreen at one
// screen shape (the process's --shape=phone|tall|tablet) and checked for what a player would notice; in English,
// or with --langs the main screens in the other offered languages.
// Frames are drawn at half the phone's pixels; the checks work in points. With TESSERA_RENDER_DIR set,
// each frame is kept there as <screen>_<shape>_<language>.png.
#include "GalleryScreens.h"

#include "shell/launch/LaunchFixture.h"
#include "support/JavaSide.h"
#include "support/KeepFrame.h"
#include "support/LocalClock.h"

#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/FrameChecks.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/testing/TempDir.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/DialogBase.h"

#include "classic/GameScene.h"
#include "shell/BaseUrl.h"
#include "shell/GameApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace gallery {
namespace {

struct ShapeSpec {
    const char* name;
    engine::Size frame; // half the pixels of the phone it stands for
};
const ShapeSpec kShapes[] = {
    {"phone", {375, 667}},   // 16:9, 750 x 1334 points
    {"tall", {540, 1170}},   // 19.5:9 (1080 x 2340), 750 x 1625 points
    {"tablet", {768, 1024}}, // 3:4 (1536 x 2048), 1000 x 1334 points
};

const ShapeSpec& currentShape() {
    for (const std::string& arg : ::testing::internal::GetArgvs()) {
        for (const ShapeSpec& s : kShapes) {
            if (arg == std::string("--shape=") + s.name) {
                return s;
            }
        }
    }
    return kShapes[0];
}

/// The game launched once for the process at the shape's frame, on a fresh folder, the API at a loopback
/// server that refuses everything, the wall clock on a fixed day.
class GalleryEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_server = std::make_unique<engine::testing::LoopbackServer>();
        launchtest::prepareLaunch(*m_server);
        m_audio = engine::testing::AudioRecorder::install();
        m_folder = std::make_unique<engine::testing::TempDir>();
        m_harness = std::make_unique<engine::testing::Harness>(currentShape().frame,
                                                               engine::testing::Harness::Backend::OffscreenGL);
        if (m_harness->renderer() == nullptr) {
            return;
        }
        // Magenta: no picture of the game uses it, so wherever it shows no background covers.
        m_harness->renderer()->setClearColor({1, 0, 1, 1});
        launched = m_harness->launch(*GameApplication::get());
        // The first frame is the splash, as the player first sees it.
        splash = std::make_unique<Shot>(shoot(*m_harness));
        launched = launched && waitFor([] {
                       return dynamic_cast<GameScene*>(engine::Director::shared()->getRunningScene()) != nullptr;
                   });
    }

    void TearDown() override {
        if (m_harness != nullptr && m_harness->renderer() != nullptr) {
            m_harness->runScene(engine::Scene::create());
            m_harness->step();
        }
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        engine::mainthread::drain();
        splash.reset();
        m_harness.reset();
        engine::wallclock::setForTesting(std::nullopt);
    }

    /// Frames (and the Java side's hand-over) until `done`, for at most 10 s of game time.
    bool waitFor(const std::function<bool()>& done) {
        int frames = 0;
        for (float t = 0; t < 10.0f; t += engine::testing::Harness::kFrame) {
            if (done()) {
                return true;
            }
            // The file queue's results arrive at the next frame; a reply from another thread may need a moment.
            engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
            if (++frames % 30 == 0) {
                engine::testing::runMainThreadUntil(done, 0.05);
            }
            m_harness->step();
            testing_jni::JavaSide::runFrame();
        }
        return done();
    }

    engine::testing::Harness* harness() { return m_harness.get(); }

    bool launched = false;
    std::unique_ptr<Shot> splash;

private:
    std::unique_ptr<engine::testing::LoopbackServer> m_server;
    std::shared_ptr<engine::testing::AudioRecorder> m_audio;
    std::unique_ptr<engine::testing::TempDir> m_folder;
    std::unique_ptr<engine::testing::Harness> m_harness;
};

GalleryEnvironment* g_env =
    dynamic_cast<GalleryEnvironment*>(::testing::AddGlobalTestEnvironment(new GalleryEnvironment()));

struct Case {
    const Screen* screen;
    engine::LanguageType lang;
    std::string code;
};

bool otherLanguages() {
    const std::vector<std::string> args = ::testing::internal::GetArgvs();
    return std::find(args.begin(), args.end(), "--langs") != args.end();
}

std::vector<Case> allCases() {
    std::vector<Case> out;
    const bool others = otherLanguages();
    for (engine::LanguageType lang : GameApplication::offeredLanguages()) {
        if ((lang == engine::LanguageType::English) == others) {
            continue;
        }
        for (const Screen& screen : screens()) {
            if (lang != engine::LanguageType::English && !screen.main) {
                continue;
            }
            out.push_back({&screen, lang, languageCode(lang)});
        }
    }
    return out;
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.screen->name << " in " << c.code; }

class ScreenGallery : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenGallery, LooksFinished) {
    const Case& c = GetParam();
    ASSERT_NE(g_env, nullptr);
    if (g_env->harness() == nullptr || g_env->harness()->renderer() == nullptr) {
        GTEST_SKIP() << "no offscreen GL context on this machine";
    }
    ASSERT_TRUE(g_env->launched) << "the game did not launch to the classic scene";
    engine::testing::Harness& harness = *g_env->harness();
    if (tessera::getLang() != c.lang) {
        tessera::setLang(c.lang);
    }
    Shot shot;
    if (c.screen->name == std::string("splash") && c.lang == engine::LanguageType::English) {
        ASSERT_NE(g_env->splash, nullptr);
        shot = *g_env->splash;
    } else {
        Stage stage{harness, [](const std::function<bool()>& done) { return g_env->waitFor(done); }};
        std::string why;
        engine::Node* subject = c.screen->open(stage, why);
        ASSERT_TRUE(why.empty()) << c.screen->name << ": " << why;
        shot = shoot(harness, subject);
    }
    ASSERT_NE(shot.frame, nullptr);
    const std::string tag = std::string(c.screen->name) + "_" + currentShape().name + "_" + c.code;
    testsupport::keepFrame(shot.frame.get(), tag);
    std::ostringstream failures;
    std::ostringstream known;
    for (const engine::testing::FrameFinding& f : shot.findings) {
        const char* reason = knownFailure(c.screen->name, f, currentShape().name);
        std::ostringstream line;
        line << c.screen->name << " " << currentShape().name << " " << c.code << " [" << f.check << "] " << f.node
             << " \"" << f.text << "\": " << f.detail << "\n";
        (reason != nullptr ? known : failures) << line.str();
        if (reason != nullptr) {
            known << "    known: " << reason << "\n";
        }
    }
    if (!known.str().empty()) {
        std::printf("%s", known.str().c_str());
    }
    EXPECT_TRUE(failures.str().empty()) << failures.str();
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.screen->name) + "_" + info.param.code;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenGallery, ::testing::ValuesIn(allCases()), caseName);

} // namespace
} // namespace gallery
