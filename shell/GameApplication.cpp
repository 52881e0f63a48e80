/*
 * Starts the game and follows it into the background and back. The start hook puts the one
 * instance into the holder; the launch then loads the strings, starts analytics, sets the design
 * resolution, touches the daily tasks and coins, preloads the effects and finally builds and runs
 * the splash scene. Only a splash that cannot be built makes the launch fail. An optional observer
 * hears the name of each phase as it ends. The background and foreground handlers notify the same
 * parts in the same order.
 */
#include "shell/GameApplication.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/StartHook.h"
#include "engine/scene/Director.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"

#include "analytics/Stats.h"
#include "analytics/UserTimeTracker.h"
#include "bridge/AdManager.h"
#include "bridge/Maple.h"
#include "economy/CoinManager.h"
#include "economy/DailyTaskManager.h"
#include "shell/Sounds.h"
#include "shell/SplashScene.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <utility>

namespace {

std::unique_ptr<GameApplication>& holder() {
    // Deliberately leaked at exit when nobody called destroy(): a static destructor would run in no order
    // against the engine's own singletons.
    static auto* held = new std::unique_ptr<GameApplication>();
    return *held;
}

// Leaked like the holder, so the function object outlives every static destructor.
std::function<void(const char*)>& phaseObserver() {
    static auto* observer = new std::function<void(const char*)>();
    return *observer;
}

// Does nothing while no observer is set, because calling an empty std::function would throw.
void phaseDone(const char* phase) {
    if (phaseObserver()) {
        phaseObserver()(phase);
    }
}

} // namespace

// Only creates the object; the launch work waits for applicationDidFinishLaunching.
void engine::androidAppInit(JNIEnv* /*env*/) {
    engine::logAt(engine::LogLevel::Debug, "main: %s", "engine::androidAppInit");
    GameApplication::create();
}

GameApplication* GameApplication::get() {
    return holder().get();
}

// A second call keeps the held instance, so a start hook that runs again in the same process does
// not replace a live application.
void GameApplication::create() {
    if (!holder()) {
        holder() = std::make_unique<GameApplication>();
    }
}

void GameApplication::destroy() {
    holder().reset();
}

void GameApplication::setLaunchPhaseObserver(std::function<void(const char*)> observer) {
    phaseObserver() = std::move(observer);
}

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

// Upper bounds are inclusive and tested in rising order, so each test needs only its own limit:
// 1000 gives "Coin_left_500_1000", while 1001 falls through to "Coin_left_1000_1500". Zero lands
// in the lowest bucket.
const char* GameApplication::coinEventName(int coins) {
    if (coins <= 500) {
        return "Coin_left_lower_500";
    }
    if (coins <= 1000) {
        return "Coin_left_500_1000";
    }
    if (coins <= 1500) {
        return "Coin_left_1000_1500";
    }
    if (coins <= 2000) {
        return "Coin_left_1500_2000";
    }
    return "Coin_left_higher_2000";
}

const std::vector<engine::LanguageType>& GameApplication::offeredLanguages() {
    using L = engine::LanguageType;
    // Built on first use and never freed, so the returned reference stays valid until the process
    // ends.
    static const auto* langs =
        new std::vector<L>{L::English, L::Russian, L::Japanese,           L::German,           L::French, L::Portuguese,
                           L::Spanish, L::Italian, L::ChineseTraditional, L::ChineseSimplified};
    return *langs;
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::FileUtils::shared().setPopupNotify(false);
    tessera::setSupportedLangs(offeredLanguages());
    tessera::loadStrings();
    phaseDone("string tables");
    Stats::onAppLaunch();
    UserTimeTracker::onAppLaunch();
    phaseDone("analytics and the play-time tracker");

    // The director stands for the GL view: the runner's window or the harness's frame is the one view.
    engine::Director* director = engine::Director::shared();
    // The design size depends on the frame's size and has to be in place before the splash is laid
    // out further down.
    const engine::Size design = engine::Director::designSizeForFrame(director->getFrameSize());
    director->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);

    DailyTaskManager::shared()->onLoginGame();
    Stats::onEvent(coinEventName(CoinManager::shared()->getCount(kCoins)));
    phaseDone("settings, daily tasks and coin stores");
    Stats::onEvent("AD_Network_Status", nlohmann::json{{"st", maple::getNetworkStatus()}});
    Sounds::preloadEffects();
    phaseDone("sound effects");

    // The null state means there is nothing to restore. The cast is needed because a bare nullptr
    // would be deduced as std::nullptr_t instead of a state pointer.
    SplashScene* splash = tessera::create<SplashScene>(static_cast<tessera::SceneState*>(nullptr));
    if (splash == nullptr) {
        engine::logAt(engine::LogLevel::Error, "GameApplication: the splash scene did not initialise; nothing can run");
        return false;
    }
    phaseDone("splash: skin textures, records database, tangram catalogue, layout");
    director->runWithScene(splash);
    Sounds::playBackgroundMusic(false);
    phaseDone("music");
    return true;
}

// Each part told here is told again in applicationWillEnterForeground; a part added to one needs
// its counterpart in the other.
void GameApplication::applicationDidEnterBackground() {
    engine::Director::shared()->stopAnimation();
    AdManager::shared()->onBackground();
    Sounds::applicationDidEnterBackground();
    Stats::onAppEnterBackground();
    UserTimeTracker::onAppEnterBackground();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::shared()->startAnimation();
    AdManager::shared()->onForeground();
    Sounds::applicationWillEnterForeground();
    Stats::onAppEnterForeground();
    UserTimeTracker::onAppEnterForeground();
}
