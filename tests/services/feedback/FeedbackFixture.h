#pragma once

#include "../../shell/DialogFixture.h"
#include "tests/support/JavaSide.h"
#include "tests/support/PngBytes.h"

#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextInput.h"

#include "framework/widgets/FlatButton.h"
#include "services/feedback/FeedbackDialog.h"
#include "services/net/NetworkUtils.h"

#include "shell/LoadingLayer.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace feedbacktest {

using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using engine::testing::RecordedRequest;
using nlohmann::json;
using testing_jni::JavaSide;

inline constexpr const char* kFeedbackPath = "/api/v2/feedbackinsert";
inline constexpr const char* kTokenPath = "/api/v1/token";
inline constexpr const char* kPreUploadPath = "/api/v1/preUpload";
inline constexpr const char* kUploadPath = "/api/v1/upload";

inline LoopbackReply okJson(const json& body) {
    return LoopbackReply::make(200, body.dump());
}

/// The game's resources and a running scene, the two services on loopback servers, the Java side's facts and
/// picker (copies go to a cache folder inside the writable folder), and the feedback form opened on demand.
class FeedbackTest : public shelltest::DialogTest {
protected:
    explicit FeedbackTest(engine::testing::Harness::Backend backend = engine::testing::Harness::Backend::None)
        : DialogTest(backend) {}

    void SetUp() override {
        DialogTest::SetUp();
        m_saved = {tessera::kFeedbackUrl, tessera::kGetTokenUrl, tessera::kPreUploadFileUrl, tessera::kUploadFileUrl};
        freshServers();
        tessera::kRequestTimeoutSeconds = 15;
        writable = engine::FileUtils::shared().getWritablePath();
        cacheDir = writable + "cache/";
        JavaSide::set("cacheDir", cacheDir);
        JavaSide::set("facts.getPackage", "com.example.blocks");
        JavaSide::set("facts.getFirebaseAnalyticsID", "app-instance-1");
        JavaSide::set("pickImage", nullptr);
        JavaSide::takeCalls();
        feedback->setReply(kFeedbackPath, okJson({{"ret", 0}}));
        files->setReply(kTokenPath, okJson({{"data", {{"token", "tok-1"}}}}));
        files->setReply(kPreUploadPath, okJson({{"ret", detailNotStored()}}));
        files->setReply(kUploadPath, okJson({{"data", {{"url", "https://files.example/u"}}}}));
        for (int i = 0; i < 4; ++i) {
            const std::string source = writable + "source_" + std::to_string(i) + ".png";
            ASSERT_TRUE(testsupport::writeFlatPng(source, 32 + i, 32, {static_cast<uint8_t>(60 * i), 120, 200, 255}));
            sources.push_back(source);
        }
    }

    /// New servers for the two services (the old ones are released), with nothing scripted.
    void freshServers() {
        feedback = std::make_unique<LoopbackServer>();
        files = std::make_unique<LoopbackServer>();
        tessera::kFeedbackUrl = feedback->url(kFeedbackPath);
        tessera::kGetTokenUrl = files->url(kTokenPath);
        tessera::kPreUploadFileUrl = files->url(kPreUploadPath);
        tessera::kUploadFileUrl = files->url(kUploadPath);
    }

    void TearDown() override {
        feedback->releaseHangs();
        files->releaseHangs();
        harness.runScene(engine::Scene::create());
        harness.step();
        tessera::kFeedbackUrl = m_saved[0];
        tessera::kGetTokenUrl = m_saved[1];
        tessera::kPreUploadFileUrl = m_saved[2];
        tessera::kUploadFileUrl = m_saved[3];
        tessera::kRequestTimeoutSeconds = 15;
        JavaSide::set("pickImage", nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(cacheDir, ignored);
        for (const std::string& source : sources) {
            std::filesystem::remove(source, ignored);
        }
        DialogTest::TearDown();
    }

    static int detailNotStored() { return 41104; }

    /// Opens the form on the running scene and lets it settle.
    tessera::FeedbackDialog* open() {
        dialog =
            tessera::show<tessera::FeedbackDialog>(static_cast<tessera::FeedbackHelperBase*>(FeedbackHelper::shared()));
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            dialog->setCallback([this](int code) { results.push_back(code); });
        }
        settle();
        return dialog.get();
    }

    /// Taps the node and lets the button's guard against double taps pass.
    void tapAndWait(const engine::Node* root, const std::string& id) {
        tap(root, id);
        harness.advance(0.6f);
    }

    void tickTopic(size_t index) {
        ASSERT_LT(index, dialog->items.size());
        tapAndWait(dialog->items[index], "btn_item");
    }

    /// Taps the edit box to focus it and types text.
    void type(const std::string& id, const std::string& text) {
        auto* box = node<engine::ui::EditBox>(dialog, id);
        ASSERT_NE(box, nullptr);
        harness.tapNode(box);
        harness.step();
        ASSERT_TRUE(box->isEditing()) << id;
        engine::ui::TextInput::shared()->insertText(text);
        harness.step();
    }

    /// The picker delivers a copy of source `index` through the Java side, as on a device.
    void attach(size_t index) {
        JavaSide::set("pickImage", {{"path", sources.at(index)}, {"status", 0}});
        ASSERT_NE(dialog->addPictureButton, nullptr) << "no add-picture button to tap";
        harness.tapNode(dialog->addPictureButton);
        deliverPicker();
    }
    void deliverPicker() {
        for (int i = 0; i < 4; ++i) {
            harness.step();
            JavaSide::runFrame();
        }
        harness.advance(0.6f);
    }

    /// A valid form: the first topic, an address and a text.
    void fillValidForm(const std::string& text = "The board froze after a combo.") {
        tickTopic(0);
        type("edit_email", "player@example.com");
        type("edit_content", text);
    }

    void submit() { tapAndWait(dialog, "btn_submit"); }

    /// Runs the main thread and the frames until `done` holds (replies arrive from the client's thread).
    bool until(const std::function<bool()>& done, double seconds = 10) {
        return engine::testing::runMainThreadUntil(
            [&] {
                harness.step();
                return done();
            },
            seconds);
    }

    [[nodiscard]] bool overlayShown() const {
        engine::Scene* running = engine::Director::shared()->getRunningScene();
        auto* overlay = running != nullptr ? running->getChildByTag(LoadingLayer::kTag) : nullptr;
        return overlay != nullptr;
    }

    /// Waits until the submission ended: the overlay gone, its fade (which still blocks touches) included.
    bool submissionEnded(double seconds = 10) {
        const bool ended = until([this] { return !overlayShown(); }, seconds);
        harness.advance(LoadingLayer::kFadeSeconds + 0.1f);
        return ended;
    }

    std::vector<std::string> events() {
        std::vector<std::string> names;
        for (const json& event : JavaSide::takeEvents()) {
            names.push_back(event.at(0).get<std::string>());
        }
        return names;
    }

    /// Whether the Java side's call log holds a call of method.
    static bool called(const json& calls, const char* method) {
        for (const json& call : calls) {
            if (call.value("method", "") == method) {
                return true;
            }
        }
        return false;
    }

    std::vector<RecordedRequest> posts() const { return feedback->requests(); }
    static json bodyOf(const RecordedRequest& request) { return json::parse(request.body, nullptr, false); }
    std::vector<std::string> fileServicePaths() const {
        std::vector<std::string> paths;
        for (const RecordedRequest& request : files->requests()) {
            paths.push_back(request.path);
        }
        return paths;
    }

    std::unique_ptr<LoopbackServer> feedback;
    std::unique_ptr<LoopbackServer> files;
    engine::RefPtr<tessera::FeedbackDialog> dialog;
    std::vector<int> results;
    std::vector<std::string> sources;
    std::string writable;
    std::string cacheDir;

private:
    std::vector<std::string> m_saved;
};

} // namespace feedbacktest
