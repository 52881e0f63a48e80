/*
 * Runs two chains side by side while the splash is visible. init starts the account chain behind
 * the load of the big puzzles, and startGame does not wait for it. onEnterTransitionDidFinish
 * starts the sheet loads, whose last answer sets m_atlasesReady; a one-second poll sees that flag
 * and opens the prompts, each step handing on a continuation that ends in startGame. The
 * asynchronous callbacks hold the scene through a RefPtr, so it stays alive until they have run.
 */
#include "shell/SplashScene.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/SceneState.h"
#include "framework/util/LegalLinks.h"
#include "framework/widgets/FlatButton.h"
#include "services/net/UpdateChecker.h"

#include "bridge/Maple.h"
#include "classic/GameScene.h"
#include "classic/StateManager.h"
#include "classic/TutorialScene.h"
#include "economy/SkinManager.h"
#include "shell/AttGuideDialog.h"
#include "shell/Settings.h"
#include "social/AccountStore.h"
#include "tangram/TangramPuzzleStore.h"

#include <string>
#include <vector>

namespace {

// schedule and unschedule must use the same key, or the poll would go on after the sheets are
// ready.
constexpr const char* kPollKey = "load_resources";
constexpr const char* kLayout = "layout/game/splash_scene.xml";

// A missing button costs only its link: the warning is logged and the splash goes on.
void bindLink(engine::Node* root, const char* id, const char* url) {
    auto* button = tessera::findChildById<tessera::FlatButton>(root, id);
    if (button == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "SplashScene: the layout has no button '%s'", id);
        return;
    }
    // The callback owns a copy of the text, so a tap does not depend on the storage behind `url`.
    const std::string link = url;
    button->setCallBack([link] { maple::openLink(link); });
}

} // namespace

bool SplashScene::init(tessera::SceneState* state) {
    if (!tessera::StatefulScene::init(state)) {
        return false;
    }
    // A splash without its document would show nothing and offer no legal links.
    if (tessera::makeNodeWithXml(this, kLayout, nullptr) == nullptr) {
        engine::logAt(engine::LogLevel::Error, "SplashScene: '%s' cannot be built", kLayout);
        return false;
    }
    bindLink(this, "btn_privacy", tessera::kPrivacyUrl);
    bindLink(this, "btn_term", tessera::kTermsUrl);
    // The returned store is not used here; the call makes sure it exists before later scenes need
    // it.
    SkinManager::shared();
    StateManager::shared()->reloadHighScore();
    // The chain outlives the splash: it holds the scene and touches no node.
    engine::RefPtr<SplashScene> self(this);
    // The load's result is ignored: the account chain starts whether or not the puzzles arrived.
    TangramPuzzleStore::shared()->loadBigPuzzles([self](bool) { self->startAccountChain(); });
    // The flag reads true until startGame has replaced the splash once, so a first launch stores
    // no acceptance here and a later launch does.
    if (!Settings::getBool(Settings::kFirstUse, true)) {
        Settings::set(Settings::kAcceptPrivacy, true);
    }
    return true;
}

tessera::SceneState* SplashScene::getState() {
    return tessera::makeState<SplashScene>();
}

// The upload follows only a successful merge, so local data is not sent over server data that was
// never read. For a guest syncDataFromServer reports false, and the chain ends there without an
// upload.
void SplashScene::startAccountChain() {
    AccountStore::shared()->signInAnonymously([](bool signedIn) {
        if (!signedIn) {
            return;
        }
        tessera::UpdateChecker::startCheck();
        AccountStore::shared()->syncDataFromServer([](bool synced) {
            if (synced) {
                AccountStore::shared()->uploadDataToServer(nullptr);
            }
        });
    });
}

void SplashScene::onEnterTransitionDidFinish() {
    tessera::StatefulScene::onEnterTransitionDidFinish();
    loadRes();
}

void SplashScene::loadRes() {
    tessera::UpdateChecker::startCheck();
    // Reset before the first request, so that an answer arriving while the loop still runs is
    // counted.
    m_loadedAtlasCount = 0;
    engine::RefPtr<SplashScene> self(this);
    for (const char* name : kAtlases) {
        // Counted whatever arrives: a missing image must not hold the splash.
        engine::TextureCache::shared().addImageAsync(std::string(name) + ".png",
                                                     [self](engine::Texture*) { self->onAtlasLoaded(); });
    }
    // Sheets that finish between two ticks are noticed at the next one: ready after 1.3 s, the
    // prompts open at about 2 s.
    schedule(
        [this](float) {
            if (!m_atlasesReady) {
                return;
            }
            // Stopped before the prompts open: they can stay up longer than a second, and the next
            // tick would start the chain again.
            unschedule(kPollKey);
            showAuthorizationDialogs();
        },
        1.0f, kPollKey);
}

// With four sheets, answers one to three only count; the fourth registers the frames of all
// sheets, reloads the art word and only then raises the flag the poll waits for.
void SplashScene::onAtlasLoaded() {
    ++m_loadedAtlasCount;
    if (m_loadedAtlasCount < kAtlasCount) {
        return;
    }
    for (const char* name : kAtlases) {
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile(std::string(name) + ".plist");
    }
    SkinManager::shared()->reloadArtWord();
    m_atlasesReady = true;
}

void SplashScene::showAuthorizationDialogs() {
    engine::RefPtr<SplashScene> self(this);
    showAttAuthorization([self] {
        self->showNotificationAuthorizationIfNeeded([self] {
            maple::enableShowGdpr();
            maple::requestAndroidNotificationPermission();
            self->startGame();
        });
    });
}

void SplashScene::checkTermsAndStart() {
    showAuthorizationDialogs();
}

// The guide comes first when the platform still has to ask, and the system request follows when
// the guide closes. Without a guide the request is made directly, so `next` is passed on either
// way.
void SplashScene::showAttAuthorization(const std::function<void()>& next) {
    if (maple::shouldRequestAdTrackingAuthorization()) {
        if (AttGuideDialog* guide = tessera::show<AttGuideDialog>(0.0f)) {
            // Once: the exit callback would run again if the node entered and left a scene twice.
            auto pending = std::make_shared<std::function<void()>>(next);
            guide->setOnExitCallback([pending] {
                if (!*pending) {
                    return;
                }
                // A moved-from std::function has an unspecified value, so it is set to null
                // explicitly; the check above relies on that to ignore a second exit.
                std::function<void()> done = std::move(*pending);
                *pending = nullptr;
                maple::requestAttAuthorization(done);
            });
            return;
        }
        engine::logAt(engine::LogLevel::Warning, "SplashScene: the tracking guide could not open; asking directly");
    }
    maple::requestAttAuthorization(next);
}

void SplashScene::showNotificationAuthorizationIfNeeded(const std::function<void()>& next) {
    if (StateManager::shared()->isNeedShowNotification()) {
        maple::requestNotificationAuthorization(next);
    } else {
        // Runs at once, inside this call, when there is nothing to ask.
        next();
    }
}

void SplashScene::startGame() {
    // Both conditions are needed: a config value of 0 sends even a first-time player straight to
    // the classic game.
    const bool tutorial = maple::getIntConfig("enable_tutorial") != 0 && Settings::getBool(Settings::kFirstUse, true);
    engine::Scene* next = nullptr;
    if (tutorial) {
        next = tessera::create<TutorialScene>();
        if (next == nullptr) {
            engine::logAt(engine::LogLevel::Error, "SplashScene: the tutorial did not initialise; starting the game");
        }
    }
    if (next == nullptr) {
        next = tessera::create<GameScene>();
    }
    if (next == nullptr) {
        // "first" stays, so the next launch offers the tutorial again.
        engine::logAt(engine::LogLevel::Error, "SplashScene: the classic game did not initialise; the splash stays");
        return;
    }
    engine::Director::shared()->replaceScene(next);
    // Cleared only after the replacement was requested, so a launch on which no scene could be
    // made still counts as the first.
    Settings::set(Settings::kFirstUse, false);
}
