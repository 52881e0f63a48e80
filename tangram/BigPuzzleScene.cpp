/*
 * Runs the screen where the player leafs through the big pictures, unlocks them and starts their
 * puzzles. init() loads the list, builds the pages and picks the one to open on. From then on
 * onPageChanged() refills labels and play button from the current picture, and onClickPlayBtn()
 * asks that picture what a tap means. After a game that finished a picture, m_finishPending holds
 * the reveal back until the entering transition is over; the reveal leads to the reward dialog,
 * whose exit scrolls to the next page. The page index lives in Settings, not in the scene's state.
 */
#include "tangram/BigPuzzleScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/AnimUtils.h"
#include "framework/i18n/Localization.h"
#include "framework/i18n/TextFormat.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/SceneStack.h"
#include "framework/util/DeviceHelpers.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/ShallowTouches.h"

#include "bridge/AdManager.h"
#include "economy/CoinManager.h"
#include "economy/SkinManager.h"
#include "shell/HomeScene.h"
#include "shell/Settings.h"
#include "shell/Sounds.h"
#include "tangram/BigPictureDoneDialog.h"
#include "tangram/BigPuzzleWidget.h"
#include "tangram/PuzzlePageView.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramGameScene.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramTutorial.h"
#include "tangram/TangramUserData.h"

#include <algorithm>
#include <vector>

namespace {

// Shared by the button's backgrounds and by the stencil in showFlash(), so that the stencil
// stretches just as the button does.
const engine::Rect kButtonInsets(92, 73, 8, 2);
// Dark rims: the lighter ones left the white captions hard to read on the buttons.
const engine::Color4B kBlueRim(20, 58, 102, 255);
const engine::Color4B kGreenRim(20, 74, 20, 255);
constexpr int kKeyItem = 1;

template <typename T> T* child(const engine::Node* scene, const char* id) {
    return tessera::findChildById<T>(scene, id);
}

void showById(const engine::Node* scene, const char* id, bool visible) {
    if (auto* node = child<engine::Node>(scene, id)) {
        node->setVisible(visible);
    }
}

void setLabel(const engine::Node* scene, const char* id, const std::string& text) {
    if (auto* label = child<engine::Label>(scene, id)) {
        label->setString(text);
    }
}

/// The first picture not finished, else the last one; -1 without pictures.
int firstUnfinished(const std::vector<engine::RefPtr<TangramBigPuzzle>>& pictures) {
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Only the finished state counts here, so the result may be a picture that is still
        // locked.
        if (!pictures[i]->isFinished()) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(pictures.size()) - 1;
}

} // namespace

bool BigPuzzleScene::init(tessera::SceneState* /*state*/) {
    if (!tessera::StatefulScene::init(nullptr)) {
        return false;
    }
    tessera::registerKeyboardEvents(this);
    // Set before the layout is built, so that the scene is made with the default skin.
    // restoreSkin() undoes it on the failure path below and in goBack().
    SkinManager::shared()->setDefaultSkin();
    setContent("tangram/big_pic_scene");
    if (child<engine::Node>(this, "content") == nullptr) {
        engine::logAt(engine::LogLevel::Error, "picture scene: its layout has no 'content'");
        SkinManager::shared()->restoreSkin();
        return false;
    }
    auto* play = child<engine::Node>(this, "btn_play");
    if (const auto* info = child<engine::Node>(this, "info"); play != nullptr && info != nullptr) {
        const float banner = isBannerOnTop() ? 0 : getBannerAdHeight();
        // Midway between the info node and the lower edge of the usable area. With info at 400, a
        // safe area from 40 and a banner of 100 below, y is 540 / 2 = 270; with the banner on top
        // it is 220.
        play->setPositionY((info->getPositionY() + tessera::getSafeAreaRect().getMinY() + banner) / 2);
    }
    // The order from here on matters: the pages are made from the loaded list, setDefaultPage()
    // needs the pages, and setupButton() needs the final position of the play button, which it
    // moves relative to where it stands.
    TangramPuzzleStore::shared()->loadBigPuzzles(nullptr);
    setupMenu();
    setupButton();
    createPages();
    setDefaultPage();
    updateUnlockKey();
    // setDefaultPage() has just set this flag. Name and brackets of the finished picture stay
    // hidden, because runFinishAnim() is going to reveal them.
    if (m_finishPending) {
        showById(this, "label_name", false);
        showById(this, "brackets", false);
    }
    AdManager::shared()->showBanner();
    return true;
}

tessera::SceneState* BigPuzzleScene::getState() {
    // Nothing is stored in the state, and init() ignores the one it gets: the page is found again
    // from the last game or from Settings.
    return tessera::makeState<BigPuzzleScene>();
}

int BigPuzzleScene::pictureCount() const {
    // Counts pictures, not pages: with 5 pictures the pages run from 0 to 5, and page 5 has no
    // picture.
    return static_cast<int>(TangramPuzzleStore::shared()->getBigPuzzles().size());
}

void BigPuzzleScene::setupMenu() {
    if (auto* back = child<tessera::FlatButton>(this, "btn_back")) {
        back->setCallBack([this] { goBack(); });
    }
    if (auto* play = child<tessera::FlatButton>(this, "btn_play")) {
        play->setCallBack([this] { onClickPlayBtn(); });
    }
}

void BigPuzzleScene::goBack() {
    // Comes before the scene below is rebuilt, so that it is built with the restored skin and not
    // with the default one set in init().
    SkinManager::shared()->restoreSkin();
    tessera::SceneState* below = tessera::SceneStack::globalStack.pop();
    engine::Scene* scene = below != nullptr ? below->restore() : nullptr;
    if (scene != nullptr) {
        tessera::detail::replaceWithTransition(scene, "trans/tangram_to_home");
        return;
    }
    // Nothing to go back to: home is always there to return to.
    engine::logAt(engine::LogLevel::Error, "picture scene: %s; going home",
                  below == nullptr ? "the scene stack is empty" : "the scene below did not rebuild");
    if (tessera::replaceSceneWithAnim<HomeScene>("trans/tangram_to_home") == nullptr) {
        engine::logAt(engine::LogLevel::Error, "picture scene: no home scene either; staying");
    }
}

void BigPuzzleScene::setupButton() {
    const TangramGameScene* game = TangramGameScene::getCurrent();
    auto* play = child<engine::Node>(this, "btn_play");
    // The entrance is only for a return from a game that is over; otherwise the button stays where
    // init() put it.
    if (game == nullptr || !game->isGameOver() || play == nullptr) {
        return;
    }
    play->stopAllActions();
    // The drop takes the button to minus its own height, below the screen's edge. At y = 270 and
    // height 120 it is 390: the button goes to -120, waits 1.4 s and rises by the same 390 back to
    // 270.
    const float drop = play->getPositionY() + play->getContentSize().height * play->getScaleY();
    play->setPositionY(play->getPositionY() - drop);
    play->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.4f), engine::MoveBy::create(0.24f, {0, drop})));
}

void BigPuzzleScene::createPages() {
    m_pageView = tessera::make<PuzzlePageView>(child<engine::Node>(this, "content"));
    if (m_pageView == nullptr) {
        return;
    }
    m_pageView->setSwallowTouches(false);
    m_pageView->listener = this;
    m_pageView->setCascadeOpacityEnabled(true);
    // The pages follow the order of the store's list, which lets a page index serve as a picture
    // index everywhere else. The extra page after the loop has no picture; its null is cast
    // because make() could not deduce the pointer type from a bare nullptr.
    for (const auto& picture : TangramPuzzleStore::shared()->getBigPuzzles()) {
        (void)tessera::make<BigPuzzleWidget>(m_pageView, picture.get());
    }
    (void)tessera::make<BigPuzzleWidget>(m_pageView, static_cast<TangramBigPuzzle*>(nullptr));
}

void BigPuzzleScene::setDefaultPage() {
    m_finishPending = false;
    if (m_pageView == nullptr) {
        return;
    }
    const auto& pictures = TangramPuzzleStore::shared()->getBigPuzzles();
    const int count = static_cast<int>(pictures.size());
    int page = -1;
    const TangramGameScene* game = TangramGameScene::getCurrent();
    TangramBigPuzzle* played =
        game != nullptr && game->getPuzzle() != nullptr ? game->getPuzzle()->getBigPuzzle() : nullptr;
    // The assignment within the condition is intended: a negative index, for a picture not in the
    // list, leads to the else branch, just as if no game had been played.
    if (played != nullptr && (page = TangramPuzzleStore::shared()->indexOf(played)) >= 0) {
        if (game->isGameOver() && played->isFinished()) {
            // May point one past the last picture: after finishing the fifth of 5, index 4, it is
            // 5, which is the coming-soon page.
            m_nextIndex = page + 1;
            m_finishPending = true;
        }
    } else {
        // The range tests in the condition below come first, since they keep the list from being
        // read out of bounds. With 5 pictures, a stored 5 is dropped for the first unfinished
        // picture, and so is the index of a finished or locked one.
        page = Settings::getInt(Settings::kChallengePuzzleIndex, 0);
        // A damaged setting may point before the list as well as past it.
        if (page < 0 || page >= count || pictures[static_cast<size_t>(page)]->isFinished() ||
            pictures[static_cast<size_t>(page)]->isLocked()) {
            page = firstUnfinished(pictures);
        }
    }
    // Without any picture only the coming-soon page is left.
    page = std::max(page, 0);
    m_pageView->setCurrentPageIndex(page);
    // Fills the labels and the play button for the chosen page and writes its index back to
    // Settings.
    onPageChanged();
    // Drawn now, while a tangram scene coming back is still the running one: the page looks at it.
    m_pageView->ensureVisiblePage();
}

void BigPuzzleScene::updateUnlockKey() {
    if (m_pageView == nullptr) {
        return;
    }
    for (engine::ui::Widget* item : m_pageView->getItems()) {
        auto* widget = dynamic_cast<BigPuzzleWidget*>(item);
        if (widget != nullptr && widget->getPicture() != nullptr && widget->getPicture()->isLocked()) {
            // The page is told whether its picture can be unlocked now. Unlocking one picture may
            // change that for others, so runUnlockAnim() calls this again. Unlocked pictures and
            // the page without a picture are passed over.
            widget->setLocked(widget->getPicture()->canUnlock());
        }
    }
}

BigPuzzleWidget* BigPuzzleScene::getCurrentPage() const {
    if (m_pageView == nullptr) {
        return nullptr;
    }
    return dynamic_cast<BigPuzzleWidget*>(m_pageView->getItem(m_pageView->getCurrentPageIndex()));
}

void BigPuzzleScene::onPageChanged() {
    if (m_pageView == nullptr) {
        return;
    }
    const int page = static_cast<int>(m_pageView->getCurrentPageIndex());
    // The page without a picture is saved too; setDefaultPage() sorts such an index out when it
    // reads the setting.
    Settings::set(Settings::kChallengePuzzleIndex, page);
    setLabel(this, "label_big", tessera::formatLocalized("STAGE %d", {page + 1}));
    auto* play = child<tessera::FlatButton>(this, "btn_play");
    if (play != nullptr) {
        play->enableBtnClickMask(engine::Color4B(0, 0, 0, 32));
    }
    const auto& pictures = TangramPuzzleStore::shared()->getBigPuzzles();
    if (page < 0 || page >= static_cast<int>(pictures.size())) {
        // There is no picture to describe, so its nodes are hidden. The handler below sets the
        // visibility of the same five nodes, which brings back the right ones on a page with a
        // picture.
        for (const char* id : {"btn_play", "btn_price", "label_level", "label_name", "brackets"}) {
            showById(this, id, false);
        }
        return;
    }
    const engine::RefPtr<TangramBigPuzzle> picture(pictures[static_cast<size_t>(page)]);
    // The load handler may run after the player has left. The counted references keep scene and
    // picture alive until then, and with the scene its play button, which is held only as a plain
    // pointer.
    const engine::RefPtr<BigPuzzleScene> self(this);
    picture->loadData([self, picture, play](bool /*loaded*/) {
        const bool finished = picture->isFinished();
        const bool locked = picture->isLocked();
        const bool canUnlock = picture->canUnlock();
        showById(self.get(), "label_name", true);
        showById(self.get(), "btn_play", true);
        showById(self.get(), "label_level", !finished && !locked);
        showById(self.get(), "brackets", finished);
        showById(self.get(), "btn_price", canUnlock);
        auto* name = child<engine::Label>(self.get(), "label_name");
        if (play != nullptr) {
            // Starts from one common look, because the same button serves all pages: what the
            // previous picture set must not show through in a branch that does not set it again.
            play->setBackground("common/btn_green_xl", kButtonInsets);
            play->enableOutline(kBlueRim, -1);
            play->setLabelOffset({0, 8});
            play->setTouchEnabled(true);
            if (auto* flash = child<engine::Node>(play, "flash_sprite")) {
                flash->setVisible(false);
                // Ends the endless sweep of an earlier page. Without this, showFlash() would run a
                // second one on the same sprite.
                flash->stopAllActions();
            }
            if (auto* particles = child<engine::ParticleSystem>(play, "particle_flash")) {
                particles->stopSystem();
            }
            // Asked before the plain locked state: a picture that can be bought now offers UNLOCK
            // with its price, whereas one that is only locked offers CONTINUE, which leads to the
            // first unfinished picture.
            if (canUnlock) {
                setLabel(self.get(), "label_name", tessera::L_STR("LOCKED"));
                play->setText(tessera::L_STR("UNLOCK"), 0);
                // The caption sits higher than the usual 8 while the price is shown on the button.
                play->setLabelOffset({0, 22});
                setLabel(self.get(), "btn_price", std::to_string(picture->getPrice()));
                if (locked && !finished && TangramPuzzleStore::shared()->isHaveUnlockBigPuzzle()) {
                    self->showFlash(play);
                }
            } else if (locked) {
                setLabel(self.get(), "label_name", tessera::L_STR("LOCKED"));
                play->setText(tessera::L_STR("CONTINUE"), 0);
                play->setBackground("common/btn_green_xl", kButtonInsets);
                play->enableOutline(kGreenRim, 4);
            } else if (finished) {
                setLabel(self.get(), "label_name", picture->getName());
                play->setText(tessera::L_STR("CONTINUE"), 0);
                play->setBackground("common/btn_green_xl", kButtonInsets);
                play->enableOutline(kGreenRim, 4);
            } else {
                // The name stays hidden until the picture is finished; the START branch is the
                // only one that hides it.
                if (name != nullptr) {
                    name->setVisible(false);
                }
                play->setText(tessera::L_STR("START"), 0);
                play->setBackground("common/btn_blue_xl", kButtonInsets);
                play->enableOutline(kBlueRim, 4);
            }
        }
        auto* brackets = child<engine::Node>(self.get(), "brackets");
        const auto* big = child<engine::Node>(self.get(), "label_big");
        if (brackets != nullptr) {
            // Measured after the texts are set, since the widths depend on them. With a stage
            // label 180 wide and a name 150 wide, the candidates are 280, 270 and 220, so the
            // brackets become 280 wide; runFinishAnim() builds its reveal on this width.
            const float bigWidth = big != nullptr ? big->getContentSize().width : 0;
            const float nameWidth = name != nullptr ? name->getContentSize().width : 0;
            brackets->setContentSize(
                {std::max({bigWidth + 100, nameWidth + 120, 220.0f}), brackets->getContentSize().height});
        }
        if (name != nullptr) {
            tessera::Align(name).centerX(0).centerY(-20);
        }
        setLabel(self.get(), "label_level",
                 tessera::to_string("%d/%d", picture->getFinishedSubCount(), picture->getCount()));
    });
}

void BigPuzzleScene::showFlash(engine::Node* button) {
    const engine::Size size = button->getContentSize();
    const engine::Vec2 middle(size.width / 2, size.height / 2);
    // Made anew on each call to fit the button's present size; a clip that is already there just
    // gets the new stencil.
    engine::Scale9Sprite* stencil =
        engine::Scale9Sprite::createWithSpriteFrameName("common/btn_green_xl_nor.png", kButtonInsets);
    if (stencil != nullptr) {
        stencil->setContentSize(size);
        stencil->setPosition(middle);
    }
    auto* clip = dynamic_cast<engine::ClippingNode*>(button->getChildByName("flashlight"));
    if (clip != nullptr) {
        clip->setStencil(stencil);
    } else if ((clip = engine::ClippingNode::create(stencil)) != nullptr) {
        clip->setName("flashlight");
        clip->setAlphaThreshold(0.5f);
        clip->setInverted(false);
        clip->setCascadeOpacityEnabled(true);
        button->addChild(clip, 1000);
    }
    if (clip == nullptr) {
        return;
    }
    auto* flash = dynamic_cast<engine::Sprite*>(clip->getChildByName("flash_sprite"));
    // Clip, sprite and particles are looked up by name and created only when missing, so repeated
    // calls do not pile up nodes on the button.
    if (flash == nullptr && (flash = engine::Sprite::createWithSpriteFrameName("common/btn_slashlight.png"))) {
        flash->setName("flash_sprite");
        flash->setPosition(middle);
        clip->addChild(flash);
    }
    auto* particles = dynamic_cast<engine::ParticleSystem*>(button->getChildByName("particle_flash"));
    if (particles == nullptr && (particles = engine::ParticleSystem::create("particle/number_light.plist"))) {
        particles->setName("particle_flash");
        particles->setPosition(middle);
        button->addChild(particles, 9999);
    }
    if (flash == nullptr) {
        return;
    }
    const float flashWidth = flash->getContentSize().width;
    // The sweep starts out of sight to the left. For a sprite 100 wide on a button 400 wide it
    // goes from -100 by 2 * 100 + 400 = 600 to 500, past the right end, and is then set back to
    // -100 for the next round.
    flash->setPositionX(-flashWidth);
    flash->setVisible(true);
    // Empty when the particle file makes nothing, which is why both steps below test it. Holding a
    // reference keeps the system valid for as long as the endless action may call it.
    const engine::RefPtr<engine::ParticleSystem> keep(particles);
    // One round takes 3.6 s: 0.6 s of sweep with the particles on, then 3 s of rest before they
    // are stopped and the next round begins.
    flash->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::CallFunc::create([keep] {
                                     if (keep) {
                                         keep->resetSystem();
                                     }
                                 }),
                                 engine::MoveBy::create(0.6f, {2 * flashWidth + size.width, 0}),
                                 engine::CallFunc::create([flash, flashWidth] { flash->setPositionX(-flashWidth); }),
                                 engine::DelayTime::create(3.0f), engine::CallFunc::create([keep] {
                                     if (keep) {
                                         keep->stopSystem();
                                     }
                                 }))));
}

void BigPuzzleScene::onClickPlayBtn() {
    if (m_pageView == nullptr) {
        return;
    }
    // A snapshot: unlocking and scrolling must not see the list change under them.
    const std::vector<engine::RefPtr<TangramBigPuzzle>> pictures = TangramPuzzleStore::shared()->getBigPuzzles();
    // A negative index turns into a huge value through the cast, so the single test below rejects
    // it together with the page that has no picture.
    const auto page = static_cast<size_t>(m_pageView->getCurrentPageIndex());
    if (page >= pictures.size()) {
        return;
    }
    TangramBigPuzzle* picture = pictures[page].get();
    if (picture->canUnlock()) {
        // The unlock depends on the payment: if use() returns false, the picture stays locked and
        // the tap has no further effect here.
        if (CoinManager::shared()->use(static_cast<VirtualItemType>(kKeyItem), picture->getPrice())) {
            TangramUserData::shared()->unlockBigPuzzle(picture);
            runUnlockAnim();
        }
        return;
    }
    // Neither kind can be played from here. With 5 pictures of which the first two are finished,
    // CONTINUE on any of these scrolls to index 2.
    if (picture->isLocked() || picture->isFinished()) {
        scrollToNextBigPuzzle(firstUnfinished(pictures), 0);
        return;
    }
    playGame();
}

void BigPuzzleScene::playGame() {
    BigPuzzleWidget* page = getCurrentPage();
    // Null without a page or without a selected puzzle; the tap then starts nothing.
    TangramPuzzleData* puzzle = page != nullptr ? page->getSelected() : nullptr;
    if (puzzle == nullptr) {
        return;
    }
    // The setting counts as true until it has been written, so the first puzzle opens as the
    // guided game.
    if (Settings::getBool(Settings::kFirstTangram, true)) {
        // Cleared only once the guided game is really on its way: a refused tutorial is offered again.
        if (tessera::pushSceneWithAnim<TangramTutorial>("trans/big_pic_to_tangram", puzzle) != nullptr) {
            Settings::set(Settings::kFirstTangram, false);
        } else {
            engine::logAt(engine::LogLevel::Error, "picture scene: the tutorial did not open");
        }
        return;
    }
    if (tessera::pushSceneWithAnim<TangramGameScene>("trans/big_pic_to_tangram", puzzle) == nullptr) {
        engine::logAt(engine::LogLevel::Error, "picture scene: puzzle %s did not open", puzzle->getStatKey().c_str());
    }
}

// The index may be that of the page after the last picture, which is where the reward for the last
// one leads. The page view is tested when the timer fires, not when it is set.
void BigPuzzleScene::scrollToNextBigPuzzle(int index, float delay) {
    scheduleOnce(
        [this, index](float) {
            if (m_pageView != nullptr) {
                m_pageView->scrollToPage(index, kScrollTime);
            }
            // Written here as well, so the target is remembered even without a page view to
            // scroll.
            Settings::set(Settings::kChallengePuzzleIndex, index);
        },
        delay, "nextPage");
}

void BigPuzzleScene::runUnlockAnim() {
    // The blocker stays for 0.8 s, longer than the 0.3 s until playGame(), so it is still there
    // when the game is about to open.
    auto* blocker = tessera::make<tessera::ShallowTouches>(this);
    if (BigPuzzleWidget* page = getCurrentPage()) {
        page->runUnlockAnim();
    }
    // By now the picture is unlocked in the user data: first the other locked pages learn whether
    // they can be unlocked, then the play button and labels of this page are refilled.
    updateUnlockKey();
    onPageChanged();
    Sounds::playEffect(Sounds::EffectType::TangramUnlockPicture, false);
    scheduleOnce([this](float) { playGame(); }, 0.3f, "startGame");
    if (blocker != nullptr) {
        blocker->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f), engine::RemoveSelf::create()));
    }
}

void BigPuzzleScene::runFinishAnim() {
    auto* content = child<engine::Node>(this, "content");
    auto* info = child<engine::Node>(this, "info");
    if (content == nullptr || info == nullptr) {
        return;
    }
    auto* blocker = tessera::make<tessera::ShallowTouches>(this);
    auto* brackets = child<engine::Node>(this, "brackets");
    auto* name = child<engine::Node>(this, "label_name");
    // Brackets 220 wide at scale 1 give a reveal area of 370; without brackets the screen's width
    // is the base.
    const float w = (brackets != nullptr ? brackets->getContentSize().width * brackets->getScaleX()
                                         : engine::Director::shared()->getVisibleSize().width) +
                    150;
    const engine::Size area(w, 160);
    // The block picture stretched over the reveal area; the node holding it grows from the left.
    engine::Node* stencil = engine::Node::create();
    engine::Sprite* fill = engine::Sprite::createWithSpriteFrameName("block/block_basic.png");
    if (stencil != nullptr && fill != nullptr) {
        fill->setAnchorPoint({0, 0});
        // Stretches the picture to exactly the area: for a width of 370, a frame 74 wide gets an x
        // scale of 5.
        fill->setScale(area.width / fill->getContentSize().width, area.height / fill->getContentSize().height);
        stencil->addChild(fill);
    }
    // The tests run from left to right, so the clip is made only when both parts of the stencil
    // exist. Setting stencil to null afterwards marks the case without a reveal for the branch
    // further down.
    if (stencil == nullptr || fill == nullptr || (m_revealClip = engine::ClippingNode::create(stencil)) == nullptr) {
        // No reveal possible: show the name at once and go on to the reward.
        showById(this, "label_name", true);
        showById(this, "brackets", true);
        stencil = nullptr;
    }
    auto finishReveal = [this, blocker, info, name, brackets] {
        // Name and brackets return to the info node first. They were moved into the clip for the
        // reveal and would vanish with it when it is removed at the end.
        for (engine::Node* node : {name, brackets}) {
            if (node != nullptr) {
                tessera::resetParent(node, info);
            }
        }
        if (blocker != nullptr) {
            blocker->removeFromParent();
        }
        // The reveal runs only while this is the running scene; the dialog goes into it, so this scene is
        // still there whenever the dialog leaves.
        if (auto* dialog = tessera::create<BigPictureDoneDialog>()) {
            addChild(dialog, tessera::kDialogZOrder);
            // Copied for the exit callback, so that it scrolls to the page settled for this reveal
            // even if m_nextIndex changes while the dialog is open.
            const int next = m_nextIndex;
            dialog->setOnExitCallback([this, next] { scrollToNextBigPuzzle(next, kAfterRewardDelay); });
        } else {
            engine::logAt(engine::LogLevel::Error, "picture scene: the reward dialog did not open");
            // Without a dialog there is no exit to wait for, so the scroll is scheduled directly
            // with the same delay.
            scrollToNextBigPuzzle(m_nextIndex, kAfterRewardDelay);
        }
        if (m_revealClip != nullptr) {
            m_revealClip->removeFromParent();
            m_revealClip = nullptr;
        }
    };
    if (stencil != nullptr) {
        stencil->setAnchorPoint({0, 0.5f});
        stencil->setPosition({0, 80});
        stencil->setContentSize(area);
        // Nothing shows at first. The anchor on the left edge makes the stencil grow to the right,
        // and y = 80 is the middle of the area's height of 160.
        stencil->setScaleX(0);
        m_revealClip->setInverted(false);
        m_revealClip->setAlphaThreshold(0.5f);
        m_revealClip->setAnchorPoint({0.5f, 0.5f});
        m_revealClip->setPosition(info->getPosition());
        m_revealClip->setContentSize(area);
        content->addChild(m_revealClip);
        for (engine::Node* node : {name, brackets}) {
            if (node != nullptr) {
                // Only children of the clip are cut by its stencil, so both nodes move into it and
                // are then made visible; they appear as the stencil widens.
                tessera::resetParent(node, m_revealClip);
                node->setVisible(true);
            }
        }
        engine::ParticleSystem* light = engine::ParticleSystem::create("particle/brick_done_light.plist");
        if (light != nullptr) {
            light->setCascadeOpacityEnabled(true);
            light->stopSystem();
            light->setPosition({0, area.height / 2});
            m_revealClip->addChild(light);
        }
        // Null when the particle file makes nothing; the reveal then runs without the light.
        const engine::RefPtr<engine::ParticleSystem> keepLight(light);
        // The light travels the full width w in the same 0.5 s in which the stencil opens, so it
        // rides on the edge of the reveal. The steps add up to 1.0 + 0.5 + 1.8 = 3.3 s before
        // finishReveal runs.
        stencil->runAction(
            engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([keepLight, w] {
                                         if (keepLight) {
                                             keepLight->resetSystem();
                                             keepLight->runAction(engine::MoveBy::create(0.5f, {w, 0}));
                                         }
                                     }),
                                     engine::ScaleTo::create(0.5f, 1, 1), engine::DelayTime::create(1.8f),
                                     engine::CallFunc::create(finishReveal)));
    } else {
        // The same 3.3 s as the sequence above, so the reward dialog comes at the same moment with
        // or without the reveal.
        runAction(engine::Sequence::create(engine::DelayTime::create(3.3f), engine::CallFunc::create(finishReveal)));
    }
    if (BigPuzzleWidget* page = getCurrentPage()) {
        page->runFinishAnim();
    }
}

bool BigPuzzleScene::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    return true;
}
void BigPuzzleScene::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
void BigPuzzleScene::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
void BigPuzzleScene::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void BigPuzzleScene::onKeyPressed(engine::KeyCode /*code*/, engine::Event* /*event*/) {}

void BigPuzzleScene::onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) {
    // The device's back key does the same as the back button.
    if (tessera::detail::isBackKey(code)) {
        goBack();
    }
}

void BigPuzzleScene::onEnter() {
    tessera::StatefulScene::onEnter();
    // The null test, together with the reset in onExit(), keeps it to one listener at a time, and
    // a scene that is entered again registers a new one.
    if (m_touchListener == nullptr) {
        m_touchListener = tessera::registerTouchEvents(this);
    }
}

void BigPuzzleScene::onExit() {
    if (m_touchListener != nullptr) {
        getEventDispatcher()->removeEventListener(m_touchListener);
        m_touchListener = nullptr;
    }
    tessera::StatefulScene::onExit();
}

void BigPuzzleScene::onEnterTransitionDidFinish() {
    tessera::StatefulScene::onEnterTransitionDidFinish();
    if (m_finishPending) {
        // Cleared before the animation starts, so entering this scene again does not repeat the
        // reveal and the reward.
        m_finishPending = false;
        runFinishAnim();
    }
}
