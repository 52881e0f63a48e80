/*
 * Builds the home screen and leads from it to the game modes, dialogs and settings. init loads the
 * outer layout, makeContent fills its "content" node, binds the buttons and shows levels, scores
 * and locks, and a fade-in ends in onContentTransitionDidFinish, which may open an invitation and
 * starts two particle systems. Badges are recomputed from stored flags whenever their update
 * methods run. A first tangram start goes through a puzzle load that can answer later, so the
 * result is checked against the running scene before anything is pushed.
 */
#include "shell/HomeScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/i18n/TextFormat.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "bridge/EasterEgg.h"
#include "classic/GameScene.h"
#include "classic/LevelManager.h"
#include "classic/RecordsDialog.h"
#include "classic/RedDot.h"
#include "classic/StateManager.h"
#include "economy/ShopDialog.h"
#include "economy/SkinManager.h"
#include "shell/BackConfirmDialog.h"
#include "shell/FacebookLikeDialog.h"
#include "shell/InsLikeDialog.h"
#include "shell/MoreGameDialog.h"
#include "shell/Settings.h"
#include "shell/SettingsScene.h"
#include "social/AccountStore.h"
#include "social/LeaderboardDialog.h"
#include "social/SNSHelper.h"
#include "social/SignInDialog.h"
#include "tangram/BigPuzzleScene.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramTutorial.h"
#include "tetris/TetrisScene.h"
#include "tetris/TetrisStateManager.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace {

constexpr const char* kSceneLayout = "layout/home/home_scene.xml";
constexpr const char* kContentLayout = "layout/home/home_content.xml";
// All four are removed when the scene starts to leave; only the first two are held back during the
// fade-in.
constexpr const char* kParticles[] = {"particle_shine", "particle_leaf", "particle_bottom", "particle_top"};

/// The node `id` under root as a T; null, with the missing id logged, when the layout lacks it.
template <typename T> T* findNode(const engine::Node* root, const char* id) {
    T* node = root != nullptr ? tessera::findChildById<T>(root, id) : nullptr;
    if (node == nullptr) {
        engine::logAt(engine::LogLevel::Error, "HomeScene: the layout has no '%s'; it is left out", id);
    }
    return node;
}

// A missing button is logged by findNode and skipped, so one gap in the layout does not stop the
// other bindings.
void bind(const engine::Node* root, const char* id, const std::function<void()>& onTap) {
    if (auto* button = findNode<tessera::FlatButton>(root, id)) {
        button->setCallBack(onTap);
    }
}

// Returns the dialog so that a caller can go on to configure it, as the exit question does; a
// failure is logged here and comes back as null.
template <typename T, typename... Args> T* open(const char* name, Args&&... args) {
    T* dialog = tessera::show<T>(std::forward<Args>(args)...);
    if (dialog == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "HomeScene: %s did not open", name);
    }
    return dialog;
}

// Handles both directions, so the update methods can run repeatedly and simply follow the current
// flag. A null node is ignored without a log.
void setRedDot(engine::Node* node, bool shown, const engine::Vec2& offset) {
    if (node == nullptr) {
        return;
    }
    if (shown) {
        addRedDotToNode(node, offset, engine::Vec2(1, 1));
    } else {
        removeRedDotFromNode(node);
    }
}

const engine::Vec2 kDotOffset(-16, -12);
const engine::Vec2 kSettingsDotOffset(-16, -16);

} // namespace

bool HomeScene::init(tessera::SceneState* state) {
    if (!StatefulScene::init(state)) {
        return false;
    }
    tessera::registerKeyboardEvents(this);
    // Comes before makeContent, whose showMonthBest reads a score from the same manager.
    StateManager::shared()->reloadHighScore();
    const nlohmann::json params = activeSkinOrEmpty().getConfig();
    if (tessera::makeNodeWithXml(this, kSceneLayout, params) == nullptr) {
        engine::logAt(engine::LogLevel::Error, "HomeScene: '%s' builds nothing; the screen is empty", kSceneLayout);
    }
    makeContent();
    // These two stay still while the content fades in; onContentTransitionDidFinish restarts them
    // with resetSystem.
    for (const char* id : {"particle_shine", "particle_leaf"}) {
        if (auto* particle = findNode<engine::ParticleSystem>(this, id)) {
            particle->stopSystem();
        }
    }
    AdManager::shared()->hideBanner();
    return true;
}

tessera::SceneState* HomeScene::getState() {
    return tessera::makeState<HomeScene>();
}

void HomeScene::makeContent() {
    m_content = findNode<engine::Node>(this, "content");
    if (m_content == nullptr) {
        return;
    }
    const nlohmann::json params = activeSkinOrEmpty().getConfig();
    if (tessera::makeNodeWithXml(m_content, kContentLayout, params) == nullptr) {
        engine::logAt(engine::LogLevel::Error, "HomeScene: '%s' builds nothing", kContentLayout);
    }
    bindButtons();
    if (auto* version = findNode<engine::Node>(m_content, "version")) {
        tessera::EasterEggTrigger::startTrigger(version, kEasterEggTaps);
    }
    resizeFreeBadge();
    showLevel();
    showMonthBest();
    showLocks();

    // Opacity has to cascade to the children, or fading m_content would leave its buttons and
    // labels fully visible. It runs after the content is built so that the whole tree is covered.
    tessera::enableCascadeOpacityRecursively(m_content);
    m_content->setOpacity(0);
    // The callback is chained behind the fade, so it runs after kFadeSeconds. The action belongs
    // to m_content, a node in this scene's tree, which is why capturing this is enough.
    m_content->runAction(engine::Sequence::create(
        engine::FadeIn::create(kFadeSeconds), engine::CallFunc::create([this] { onContentTransitionDidFinish(); })));
    updateFBButton();
    updateInsButton();
    updateSettingButton();
}

void HomeScene::bindButtons() {
    bind(m_content, "btn_classic", [this] { startClassic(); });
    bind(m_content, "btn_tangram", [this] { startTangram(); });
    bind(m_content, "btn_tetris", [this] { startTetris(); });
    bind(m_content, "btn_shop", [] { (void)open<ShopDialog>("the shop"); });
    // The badge is refreshed right after opening, so that it follows the stored flag without
    // waiting for the scene to be rebuilt.
    bind(m_content, "btn_fb", [this] {
        (void)open<FacebookLikeDialog>("the Facebook invitation", false);
        updateFBButton();
        Stats::onEvent("Home_FB_like_Click");
    });
    bind(m_content, "btn_ins", [this] {
        // While the follow reward is due the tap goes through the dialog, which offers the reward;
        // afterwards it opens the account directly. Building the dialog clears kFirstInsShow,
        // hence the badge update here.
        if (Settings::getBool(Settings::kFirstInsFollow, true)) {
            (void)open<InsLikeDialog>("the Instagram invitation");
            updateInsButton();
        } else {
            SNSHelper::openInstagram();
        }
        Stats::onEvent("Home_Ins_like_click");
    });
    bind(m_content, "btn_settings", [] { (void)tessera::pushSceneWithAnim<SettingsScene>("trans/home_to_settings"); });
    bind(m_content, "btn_record", [] {
        (void)open<RecordsDialog>("the records");
        Stats::onEvent("Home_records_click");
    });
    bind(m_content, "btn_rank", [] {
        (void)open<LeaderboardDialog>("the leaderboard");
        Stats::onEvent("leaderboard_click", {{"from", 1}});
    });
    bind(m_content, "btn_more_game", [] { (void)open<MoreGameDialog>("the other games"); });

    auto* sign = findNode<tessera::FlatButton>(m_content, "btn_sign");
    if (sign == nullptr) {
        return;
    }
    // Only a guest can sign in, and the dot stays on for as long as the button is there. For a
    // signed-in player the button is removed from the tree, so later lookups of "btn_sign" find
    // nothing.
    if (AccountStore::shared()->isGuest()) {
        sign->setCallBack([] { (void)open<SignInDialog>("the sign-in dialog"); });
        setRedDot(sign, true, kDotOffset);
    } else {
        sign->removeFromParent();
    }
}

void HomeScene::resizeFreeBadge() {
    auto* badge = findNode<engine::Scale9Sprite>(m_content, "ic_free");
    auto* label = badge != nullptr ? findNode<engine::Label>(badge, "label_free") : nullptr;
    if (label == nullptr) {
        return;
    }
    const engine::Size height(0, badge->getContentSize().height * badge->getScaleY());
    // The badge follows the translated text with 20 units of room on each side: a label 100 wide
    // gives a badge 140 wide, with the label centred at x 70. This needs the label's final text.
    badge->setContentSize(engine::Size(label->getContentSize().width + 40, height.height));
    label->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2 + 6);
}

void HomeScene::showLevel() {
    if (auto* level = findNode<engine::Label>(m_content, "label_level")) {
        level->setString(tessera::formatLocalized("LEVEL_NUMBER", {LevelManager::shared()->curLevel}));
    }
}

// A score of 1 or more shows as the month's best; otherwise the number is hidden and the new
// season text takes over. The two labels then move down by 30 from where they stand, so a second
// call on the same content would move them again: y 200 becomes 170, then 140.
void HomeScene::showMonthBest() {
    auto* best = findNode<engine::Label>(m_content, "label_best");
    auto* high = findNode<engine::Label>(m_content, "label_high");
    const int score = StateManager::shared()->getBestOfThisMonth();
    if (score >= 1) {
        if (high != nullptr) {
            high->setVisible(true);
            high->setString(std::to_string(score));
        }
        if (best != nullptr) {
            best->setString(tessera::L_STR("MONTH BEST"));
        }
        return;
    }
    if (high != nullptr) {
        high->setVisible(false);
    }
    if (best != nullptr) {
        best->setString(tessera::L_STR("NEW SEASON!"));
        best->setPositionY(best->getPositionY() - 30);
    }
    if (auto* level = findNode<engine::Label>(m_content, "label_level")) {
        level->setPositionY(level->getPositionY() - 30);
    }
}

void HomeScene::showLocks() {
    if (auto* tangram = findNode<tessera::FlatButton>(m_content, "btn_tangram")) {
        const bool locked = !TangramPuzzleStore::shared()->isUnlockTangram();
        // The offsets are touched only while locked; an unlocked button keeps those it already
        // has.
        if (locked) {
            tangram->setLabelOffset(engine::Vec2(-40, 4));
            tangram->setIconOffset(engine::Vec2(-40, 2));
        }
        // Both mode buttons have a child called "lock", so the search starts at the button and not
        // at the content.
        if (auto* lock = findNode<engine::Node>(tangram, "lock")) {
            lock->setVisible(locked);
        }
    }
    if (auto* tetris = findNode<engine::Node>(m_content, "btn_tetris")) {
        if (auto* lock = findNode<engine::Node>(tetris, "lock")) {
            lock->setVisible(TetrisStateManager::shared()->isLocked());
        }
    }
}

void HomeScene::onContentTransitionDidFinish() {
    if (FacebookLikeDialog::isReady()) {
        (void)open<FacebookLikeDialog>("the Facebook invitation", true);
        updateFBButton();
        Stats::onEvent("Home_FB_like_toast");
    }
    for (const char* id : {"particle_shine", "particle_leaf"}) {
        // Looked up without logging, since init already reported a missing one. Restarting comes
        // after the invitation has been opened.
        if (auto* particle = tessera::findChildById<engine::ParticleSystem>(this, id)) {
            particle->resetSystem();
        }
    }
}

void HomeScene::updateFBButton() {
    setRedDot(tessera::findChildById<engine::Node>(this, "btn_fb"), Settings::getBool(Settings::kFirstFBShow, true),
              kDotOffset);
}

void HomeScene::updateInsButton() {
    setRedDot(tessera::findChildById<engine::Node>(this, "btn_ins"), Settings::getBool(Settings::kFirstInsShow, true),
              kDotOffset);
}

// Unlike the two social badges, this one has no flag of its own: it is shown while some skin is
// still unviewed.
void HomeScene::updateSettingButton() {
    setRedDot(tessera::findChildById<engine::Node>(this, "btn_settings"), SkinManager::shared()->hasUnviewedSkins(),
              kSettingsDotOffset);
}

void HomeScene::startClassic() {
    if (tessera::replaceSceneWithAnim<GameScene>("trans/home_game") == nullptr) {
        engine::logAt(engine::LogLevel::Error, "HomeScene: the classic game did not start");
    }
}

// The button stays tappable while locked, so the lock is checked here and not only shown by the
// icon.
void HomeScene::startTetris() {
    if (TetrisStateManager::shared()->isLocked()) {
        return;
    }
    (void)tessera::replaceSceneWithoutAnim<TetrisScene>();
}

// Once the tutorial has been reached, kFirstTangram is false and the picture scene opens directly.
// Until then the first picture's data must be loaded before there is a puzzle to show.
void HomeScene::startTangram() {
    TangramPuzzleStore* store = TangramPuzzleStore::shared();
    if (!store->isUnlockTangram() || m_tangramStarting) {
        return;
    }
    if (!Settings::getBool(Settings::kFirstTangram, true)) {
        (void)tessera::pushSceneWithAnim<BigPuzzleScene>("trans/fade_in");
        return;
    }
    // front() on an empty list is undefined, so an empty catalogue ends the start here, before the
    // flag is set.
    if (store->getBigPuzzles().empty()) {
        return;
    }
    // Set before loadData, because the callback may run within that call: set afterwards, it would
    // stay true and block later starts.
    m_tangramStarting = true;
    // The load may answer later: the callback holds the scene and acts only while it is still on screen.
    engine::RefPtr<HomeScene> self(this);
    store->getBigPuzzles().front()->loadData([self](bool loaded) { self->openTangramTutorial(loaded); });
}

// The flag is cleared first, on every path, so the player can try again after a failed load. A
// player who has moved to another scene meanwhile gets no tutorial pushed over it.
void HomeScene::openTangramTutorial(bool loaded) {
    m_tangramStarting = false;
    if (!loaded || engine::Director::shared()->getRunningScene() != this) {
        return;
    }
    // Read again instead of being carried through the callback, as the list and its data may have
    // changed while the load ran.
    const std::vector<engine::RefPtr<TangramBigPuzzle>>& pictures = TangramPuzzleStore::shared()->getBigPuzzles();
    TangramBigPuzzleData* data = pictures.empty() ? nullptr : pictures.front()->getData();
    if (data == nullptr || data->getSubPuzzles().empty()) {
        engine::logAt(engine::LogLevel::Warning, "HomeScene: the first picture has no puzzles; no tutorial");
        return;
    }
    TangramPuzzleData* puzzle = data->getSubPuzzles().front().get();
    // The first-time flag is spent only once the tutorial scene has been pushed; a failed push
    // leaves it set, and the next tap tries again.
    if (tessera::pushSceneWithAnim<TangramTutorial>("trans/big_pic_to_tangram", puzzle) != nullptr) {
        Settings::set(Settings::kFirstTangram, false);
    } else {
        engine::logAt(engine::LogLevel::Warning, "HomeScene: the tangram tutorial did not start; it stays owed");
    }
}

void HomeScene::stopAllEffect() {
    for (const char* id : kParticles) {
        removeChildById(this, id);
    }
}

// The particles go as the transition out begins, not when it ends, so they are not drawn over it.
void HomeScene::onExitTransitionDidStart() {
    stopAllEffect();
    StatefulScene::onExitTransitionDidStart();
}

// Nothing happens on the press; the back key acts on its release.
void HomeScene::onKeyPressed(engine::KeyCode /*code*/, engine::Event* /*event*/) {}

void HomeScene::onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) {
    if (code != engine::KeyCode::Back && code != engine::KeyCode::Backspace) {
        return;
    }
    Stats::onEvent("Exit_game_show");
    // The callback can be attached after opening because the answer comes from a later tap. Result
    // 0 means yes and ends the director; other results leave the game running.
    if (auto* dialog = open<BackConfirmDialog>("the exit question", tessera::L_STR("Exit Game?"))) {
        dialog->setCallback([](int result) {
            if (result == 0) {
                Stats::onEvent("Exit_game_confirm");
                engine::Director::shared()->end();
            }
        });
    }
}
