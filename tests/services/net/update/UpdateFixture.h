#pragma once

#include "../../../shell/DialogFixture.h"
#include "tests/support/JavaSide.h"

#include "engine/testing/LogCapture.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/text/Label.h"

#include "framework/widgets/ShallowTouches.h"
#include "services/net/NetworkUtils.h"
#include "services/net/UpdateChecker.h"
#include "services/net/detail/UpdateCheckerTesting.h"

#include "shell/BaseUrl.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace updatetest {

using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using nlohmann::json;

inline constexpr const char* kPath = "/api/checkUpdate";

inline json button(const std::string& title, const std::string& action) {
    return {{"title", title}, {"action", action}};
}

/// A reply as the server sends it: "result" with the id (none when absent), a title, a message and buttons.
inline json announcement(std::optional<int> id, json buttons) {
    json result = {{"title", "A new version"},
                   {"msg", "Version 2 brings a new mode, faster starts and many fixes. Update now to play it."},
                   {"buttons", std::move(buttons)}};
    if (id) {
        result["id"] = *id;
    }
    return {{"result", result}};
}

inline json threeButtons() {
    json link = button("What is new", "openUrl");
    link["url"] = "https://news.example.com/v2";
    return json::array({button("Update", "update"), link, button("Later", "cancel")});
}

/// Stands in for the launch: entering it starts the check, as the splash scene does.
class LaunchScene : public engine::Scene {
public:
    void onEnter() override {
        engine::Scene::onEnter();
        tessera::UpdateChecker::startCheck();
    }
};

/// The game's resources and a running scene (DialogTest), a loopback server as the API, the Java side's facts,
/// and a fresh checker per test.
class UpdateTest : public shelltest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        tessera::resetUpdateCheckerForTesting();
        m_savedBaseUrl = kBaseUrl;
        server = std::make_unique<LoopbackServer>();
        kBaseUrl = server->url("/api/");
        tessera::kRequestTimeoutSeconds = 15;
        testing_jni::JavaSide::set("facts.getPackage", "com.example.blocks");
        testing_jni::JavaSide::takeCalls();
    }
    void TearDown() override {
        server->releaseHangs();
        tessera::resetUpdateCheckerForTesting();
        kBaseUrl = m_savedBaseUrl;
        tessera::kRequestTimeoutSeconds = 15;
        DialogTest::TearDown();
    }

    void serve(LoopbackReply reply) { server->setReply(kPath, std::move(reply)); }
    void serve(const json& reply) { serve(LoopbackReply::make(200, reply.dump())); }

    /// Enters a new launch scene, which starts the check.
    void launch() { scene = harness.runScene(tessera::create<LaunchScene>()); }

    /// The classic scene's factory: a new UpdateDialog whose result goes to `results`; counts its calls.
    std::function<tessera::BaseUpdateDialog*()> gameFactory() {
        return [this]() -> tessera::BaseUpdateDialog* {
            ++factoryCalls;
            auto* dialog = tessera::create<UpdateDialog>(0.0f);
            if (dialog != nullptr) {
                dialog->setCallback([this, dialog](int code) {
                    results.push_back(code);
                    closingAtResult.push_back(isClosing(dialog));
                });
            }
            return dialog;
        };
    }
    bool askForDialog() { return tessera::UpdateChecker::showUpdateIfAny(gameFactory()); }

    /// Drains the main thread until the checker has handled its reply (it logs one line for it).
    void waitForReply() {
        ASSERT_TRUE(engine::testing::runMainThreadUntil([this] { return log.contains("UpdateChecker: reply"); }));
    }

    /// The update dialog on `where` (the running scene by default); null when none.
    UpdateDialog* shownDialog(const engine::Node* where = nullptr) const {
        const engine::Node* target = where != nullptr ? where : engine::Director::shared()->getRunningScene();
        for (engine::Node* child : target->getChildren()) {
            if (auto* dialog = dynamic_cast<UpdateDialog*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }

    /// The dialog's content: the parent of its title.
    static engine::Node* contentOf(const engine::Node* dialog) {
        const auto* title = tessera::findChildById<engine::Node>(dialog, "title");
        return title != nullptr ? title->getParent() : nullptr;
    }
    /// The announcement's button `index`, found by its tag.
    static engine::Node* buttonOf(const engine::Node* dialog, int index) {
        const engine::Node* content = contentOf(dialog);
        return content != nullptr ? content->getChildByTag(index) : nullptr;
    }
    /// Dismissed: the dialog blocks its controls while it plays its exit.
    static bool isClosing(const engine::Node* dialog) {
        for (const engine::Node* child : dialog->getChildren()) {
            if (dynamic_cast<const tessera::ShallowTouches*>(child) != nullptr) {
                return true;
            }
        }
        return false;
    }

    /// The requests the checker sent.
    [[nodiscard]] size_t checks() const {
        size_t count = 0;
        for (const auto& request : server->requests()) {
            count += request.path == kPath ? 1u : 0u;
        }
        return count;
    }

    /// "openLink:<url>" per link the Java side was asked to open, in order.
    static std::vector<std::string> takeLinks() {
        std::vector<std::string> links;
        for (const json& call : testing_jni::JavaSide::takeCalls()) {
            if (call.value("method", "") == "openLink") {
                links.push_back("openLink:" + call["args"].at(0).get<std::string>());
            }
        }
        return links;
    }

    engine::testing::LogCapture log;
    std::unique_ptr<LoopbackServer> server;
    std::vector<int> results;
    std::vector<bool> closingAtResult;
    int factoryCalls = 0;

private:
    std::string m_savedBaseUrl;
};

} // namespace updatetest
