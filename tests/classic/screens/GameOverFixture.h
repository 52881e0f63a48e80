#pragma once

#include "GameSceneFixture.h"

#include "engine/scene/Director.h"

#include "framework/widgets/FlatButton.h"

#include "classic/ContinueDialog.h"
#include "classic/DoneDialog.h"
#include "classic/NoMoves.h"

#include <string>
#include <vector>

namespace classictest {

/// A board where no two empty cells touch (a checkerboard with the odd cells filled), so only single blocks fit
/// and no line can complete.
inline nlohmann::json checkerboard() {
    std::vector<bool> fid(100, false);
    std::vector<int> dec(100, 0);
    for (int i = 0; i < 100; ++i) {
        if ((i % 10 + i / 10) % 2 == 1) {
            fid[static_cast<size_t>(i)] = true;
            dec[static_cast<size_t>(i)] = 1;
        }
    }
    return {{"fid", fid}, {"dec", dec}};
}

/// Tray entries: slots 0.. in order, then the holder (slot 100) when holder is not empty.
inline nlohmann::json trayOf(const std::vector<std::string>& pieces, const std::string& holder = "") {
    nlohmann::json shapes = nlohmann::json::array();
    for (size_t i = 0; i < pieces.size(); ++i) {
        shapes.push_back({{"pos", static_cast<int>(i)}, {"dec", 1}, {"spe", 0}, {"raw", pieces[i]}});
    }
    if (!holder.empty()) {
        shapes.push_back({{"pos", 100}, {"dec", 1}, {"spe", 0}, {"raw", holder}});
    }
    return shapes;
}

inline int countEvent(const nlohmann::json& events, const std::string& name) {
    int n = 0;
    for (const nlohmann::json& e : events) {
        n += e.at(0).get<std::string>() == name ? 1 : 0;
    }
    return n;
}

/// The parameters of the first event of that name; null when none was sent.
inline nlohmann::json eventParams(const nlohmann::json& events, const std::string& name) {
    for (const nlohmann::json& e : events) {
        if (e.at(0).get<std::string>() == name) {
            return e.size() > 1 ? e.at(1) : nlohmann::json::object();
        }
    }
    return nullptr;
}

/// The argument arrays of every recorded call of that method.
inline std::vector<nlohmann::json> callsOf(const nlohmann::json& calls, const std::string& method) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& c : calls) {
        if (c.value("method", "") == method) {
            found.push_back(c.value("args", nlohmann::json::array()));
        }
    }
    return found;
}

/// The classic scene on a blocked-board fixture, with helpers to find the end-of-game dialogs.
class GameOverTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        testing_jni::JavaSide::set("adsReady", true);
        testing_jni::JavaSide::set("intConfig.done_ad_interval", 0);
    }

    /// A scene on the checkerboard with a single block to place and pieces that fit nowhere.
    GameScene* enterCheckerboard(bool continueUsed = false, int score = 10) {
        nlohmann::json state = checkerboard();
        state["csc"] = score;
        state["ctn"] = continueUsed;
        state["shd"] = trayOf({"1", "11", "111"}, "11");
        writeState(state);
        GameScene* game = enter();
        testing_jni::JavaSide::takeCalls();
        return game;
    }

    /// The dialogs of type T that are direct children of the running scene, oldest first.
    template <typename T> static std::vector<T*> dialogs() {
        std::vector<T*> found;
        engine::Scene* scene = engine::Director::shared()->getRunningScene();
        if (scene == nullptr) {
            return found;
        }
        for (engine::Node* child : scene->getChildren()) {
            if (auto* d = dynamic_cast<T*>(child)) {
                found.push_back(d);
            }
        }
        return found;
    }
    template <typename T> static T* dialog() {
        const std::vector<T*> found = dialogs<T>();
        return found.empty() ? nullptr : found.back();
    }

    static tessera::FlatButton* button(const engine::Node* root, const std::string& id) {
        return tessera::findChildById<tessera::FlatButton>(root, id);
    }
};

} // namespace classictest
