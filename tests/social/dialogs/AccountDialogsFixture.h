#pragma once

#include "../../shell/settings/SettingsFixture.h"

#include "engine/testing/LoopbackServer.h"

#include "services/net/NetworkUtils.h"

#include "economy/CoinManager.h"
#include "social/AccountStore.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <vector>

namespace dialogstest {

using engine::testing::LoopbackReply;
using nlohmann::json;
using testing_jni::JavaSide;

/// Set for the processes that run one refused-token test each (the store registers again once per run).
inline bool refusalRun() {
    return std::getenv("TESSERA_REFUSAL_RUN") != nullptr;
}

struct CountingListener final : AccountListener {
    int calls = 0;
    void onAccountChanged() override { ++calls; }
};

/// The settings fixture (stand-in home, loopback API, scripted Java side) with a listener that tells when the
/// account store has answered.
class AccountDialogsTest : public settingstest::SettingsTest {
protected:
    using SettingsTest::SettingsTest;

    void SetUp() override {
        SettingsTest::SetUp();
        tessera::kRequestTimeoutSeconds = 15;
        AccountStore::shared()->addListener(&listener);
    }
    void TearDown() override {
        AccountStore::shared()->removeListener(&listener);
        SettingsTest::TearDown();
    }

    /// A registered guest with this token.
    void registerGuest(const std::string& token) {
        server->setReply("/api/user/register",
                         LoopbackReply::make(200, json{{"token", token}, {"id", 7}, {"name", "Ann"}}.dump()));
        int calls = 0;
        bool ok = false;
        AccountStore::shared()->signInAnonymously([&](bool result) {
            ++calls;
            ok = result;
        });
        runUntil([&] { return calls > 0; });
        ASSERT_TRUE(ok);
    }

    /// Runs the Java side's hand-over and the main thread until the store has told its listeners.
    void waitForAnswer(int before) {
        runUntil([&] {
            JavaSide::runFrame();
            return listener.calls > before;
        });
    }

    /// The calls' methods, with the analytics events as "event NAME".
    static std::vector<std::string> callNames(const json& calls) {
        std::vector<std::string> names;
        for (const json& call : calls) {
            const std::string method = call.value("method", "");
            names.push_back(method == "onFirebaseEvent" ? "event " + call["args"][0].get<std::string>() : method);
        }
        return names;
    }

    static bool contains(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }

    /// Position of `first` before `second` in list; false when either is missing.
    static bool comesBefore(const std::vector<std::string>& list, const std::string& first, const std::string& second) {
        const auto a = std::find(list.begin(), list.end(), first);
        const auto b = std::find(list.begin(), list.end(), second);
        return a != list.end() && b != list.end() && a < b;
    }

    template <typename T> T* openDialog() {
        T* dialog = tessera::show<T>();
        EXPECT_NE(dialog, nullptr);
        settle();
        return dialog;
    }

    /// Whether a dialog of type T is on the running scene (closed ones are gone once settled).
    template <typename T> bool showing() const { return !dialogsOf<T>().empty(); }

    /// Every node under root (root included) that is a T, in tree order.
    template <typename T> static std::vector<T*> allUnder(engine::Node* root) {
        std::vector<T*> found;
        if (root == nullptr) {
            return found;
        }
        if (auto* node = dynamic_cast<T*>(root)) {
            found.push_back(node);
        }
        for (engine::Node* child : root->getChildren()) {
            const std::vector<T*> more = allUnder<T>(child);
            found.insert(found.end(), more.begin(), more.end());
        }
        return found;
    }

    CountingListener listener;
};

} // namespace dialogstest
