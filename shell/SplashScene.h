#pragma once

#include "framework/scene/StatefulScene.h"

#include <functional>

namespace tessera {
class SceneState;
}

/// The first scene: builds the stores later scenes rely on, signs the player in and syncs in the
/// background, loads the four shared sheets, walks through the tracking and notification prompts, then
/// gives way to the classic tutorial or the classic game. Also the scene a restart begins with. Never kept
/// on the scene stack. Main thread only.
class SplashScene : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    /// False (logged) when the scene base fails or its layout cannot be built; the stores and the account
    /// chain start here.
    bool init(tessera::SceneState* state) override;
    [[nodiscard]] tessera::SceneState* getState() override;

    /// Runs loadRes once the (possibly absent) enter transition is over.
    void onEnterTransitionDidFinish() override;
    /// Starts the update check, the sheets' loads and the one-second poll "load_resources".
    void loadRes();
    /// The permission chain: tracking, then notifications, then the final step and startGame.
    void showAuthorizationDialogs();
    /// The same chain; no terms question is asked on this road.
    void checkTermsAndStart();
    /// Each calls `next` exactly once when its step is over.
    void showAttAuthorization(const std::function<void()>& next);
    void showNotificationAuthorizationIfNeeded(const std::function<void()>& next);
    /// Replaces the splash with the tutorial (first game, when the remote switch allows) or the classic
    /// game. A scene that fails falls back to the game; when that fails too the splash stays and "first"
    /// is kept.
    void startGame();

    [[nodiscard]] int getLoadedAtlasCount() const { return m_loadedAtlasCount; }
    [[nodiscard]] bool isAtlasesReady() const { return m_atlasesReady; }

    static constexpr int kAtlasCount = 4;
    static constexpr const char* kAtlases[kAtlasCount] = {"res/main", "res/card", "res/shop", "res/tangram"};

private:
    void startAccountChain();
    void onAtlasLoaded();

    int m_loadedAtlasCount = 0;
    bool m_atlasesReady = false;
};
