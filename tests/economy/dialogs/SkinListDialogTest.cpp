/*
 * Opens the skin list over a running page and checks its rows, the state shown on each card and
 * what a tap on a card does. Tests reach the cards through the dialog's table, which makes rows
 * only near the view and reuses them, so a row is scrolled to and a frame is run before its cards
 * are read. A tap on an unlocked skin goes through SkinManager to the key-value store, the
 * analytics log and a rebuild of the running scene. Tests that need other skins swap the catalogue
 * first, because the manager and the search paths are shared by the whole process.
 */
#include "economy/SkinListDialog.h"

#include "EconomyDialogFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "engine/text/Label.h"

#include "framework/anim/SpineAnimation.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/TableView.h"
#include "framework/widgets/TableViewRow.h"

#include "bridge/AdManager.h"
#include "classic/LevelManager.h"
#include "economy/SkinCard.h"
#include "economy/SkinManager.h"
#include "economy/detail/SkinManagerTesting.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using economytest::EconomyDialogTest;
using nlohmann::json;

/// A page whose one label is built from the active skin's values, as every real page is.
class LookScene : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    // Fails on demand only when a state is passed. The first page is created with a null state and
    // comes up, while the rebuild after a skin change passes one and can be made to fail.
    bool init(tessera::SceneState* state) override {
        if (!StatefulScene::init(state) || (state != nullptr && s_failRestore)) {
            return false;
        }
        // The text is taken from the active skin once, at creation. A page made under skin 0 keeps
        // saying "classic" until a new page is built, so the label tells which skin a page was
        // built in.
        look = dynamic_cast<engine::Label*>(tessera::makeNodeWithXmlData(
            this, R"(<Label text="${name}" textSize="30"/>)", SkinManager::shared()->getActiveSkin()->getConfig()));
        return look != nullptr;
    }
    // The state names this class, so a rebuild gives another LookScene whose label the test can
    // read.
    tessera::SceneState* getState() override { return tessera::makeState<LookScene>(); }

    engine::Label* look = nullptr;
    // Static because the rebuilt page is a new object that the test can't reach before its init()
    // runs. It outlives a test, so SetUp clears it.
    static inline bool s_failRestore = false;
};

// A card with its visibility as it was when the row was read. The flag is a copy and doesn't
// follow later changes.
struct Card {
    SkinCard* card;
    bool visible;
};

// Adds a replaceable skin catalogue and helpers that find cards, and collects the codes with which
// dialogs close.
class SkinListDialogTest : public EconomyDialogTest {
protected:
    void SetUp() override {
        EconomyDialogTest::SetUp();
        LookScene::s_failRestore = false;
    }
    void TearDown() override {
        EconomyDialogTest::TearDown();
        // The manager is shared between tests, so one that was loaded from a fixture catalogue
        // must not reach the next test. Tests on the packaged skins leave this pointer null and
        // need no reset.
        if (m_catalogue) {
            resetSkinManagerForTesting();
        }
    }

    /// Replaces the packaged catalogue with `levels.size()` skins (ids 10, 11, ...; the first is id 0), each
    /// unlocking at its level, all drawn from the classic skin's pictures.
    void useCatalogue(const std::vector<int>& levels) {
        // Read from the source folder and not through the search paths, so that a second call in
        // the same test starts from the packaged file and not from the catalogue of the call
        // before.
        std::ifstream in(TESSERA_SOURCE_DIR "/resources/config/skins.json");
        const json packaged = json::parse(in);
        json entries = json::array();
        for (size_t i = 0; i < levels.size(); ++i) {
            json config = packaged.at(0).at("config");
            // The level is written as a string, not as a number.
            config["unlockLevel"] = std::to_string(levels[i]);
            config["name"] = "fixture" + std::to_string(i);
            // With levels {1, 1, 12} the ids come out as 0, 9 + 1 = 10 and 9 + 2 = 11. The first
            // stays 0, the id of the skin that is active by default.
            entries.push_back({{"id", i == 0 ? 0 : static_cast<int>(9 + i)}, {"config", config}});
        }
        // The fixture owns the folder, which therefore lasts as long as the test may read from it.
        // A further call destroys the previous one.
        m_catalogue = std::make_unique<engine::testing::TempDir>(false);
        std::filesystem::create_directories(m_catalogue->path() + "config");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the manager reads it. An empty list of levels writes an empty array.
        std::ofstream(m_catalogue->path() + "config/skins.json") << entries.dump();
        std::vector<std::string> paths = engine::FileUtils::shared().getSearchPaths();
        // The first path wins, so this catalogue hides the packaged one, while the pictures and
        // layouts are still found through the paths behind it.
        paths.insert(paths.begin(), m_catalogue->path());
        engine::FileUtils::shared().setSearchPaths(paths);
        // The reset comes after the new search path is in place, as the manager loaded next has to
        // find the new file.
        resetSkinManagerForTesting();
        (void)SkinManager::shared();
    }

    // Opens the list and lets it come to rest. Each closing code is added to `results`, and a
    // dialog that could not be made is a recorded failure and a null return.
    SkinListDialog* open() {
        auto* dialog = tessera::show<SkinListDialog>(0.0f);
        EXPECT_NE(dialog, nullptr);
        // EXPECT_NE records the failure but goes on, so null still has to be kept from the call.
        if (dialog != nullptr) {
            dialog->setCallback([this](int code) { results.push_back(code); });
        }
        settle();
        return dialog;
    }

    // The layout holds only an empty place for the table, which the dialog fills in code. The
    // table is therefore found by its type among the children, and null means that none was added.
    static tessera::TableView* table(const SkinListDialog* dialog) {
        auto* place = tessera::findChildById<engine::Node>(dialog, "table_view");
        for (engine::Node* child : place->getChildren()) {
            if (auto* view = dynamic_cast<tessera::TableView*>(child)) {
                return view;
            }
        }
        return nullptr;
    }

    /// The two cards of a row on screen (made when needed).
    static std::vector<Card> cardsOf(const SkinListDialog* dialog, int rowIndex) {
        // A cell of another kind gives an empty list, which is why tests check for two cards
        // before they index them.
        auto* row = dynamic_cast<tessera::TableViewRow*>(table(dialog)->getCell(0, rowIndex));
        std::vector<Card> cards;
        if (row != nullptr) {
            for (engine::ui::Widget* widget : row->getWidgets()) {
                cards.push_back({dynamic_cast<SkinCard*>(widget), widget->isVisible()});
            }
        }
        return cards;
    }

    // A missing part counts as hidden. An expected false therefore doesn't prove that the part
    // exists; the layout test covers that.
    static bool shows(const engine::Node* card, const char* id) {
        const auto* part = tessera::findChildById<engine::Node>(card, id);
        return part != nullptr && part->isVisible();
    }
    // The marker hangs under the cover and is looked up by name. Both a card that never got one
    // and a card that hides it give false.
    static bool markerShows(const SkinCard* card) {
        const auto* cover = tessera::findChildById<engine::Node>(card, "cover");
        const engine::Node* marker = cover->getChildByName("icon_new");
        return marker != nullptr && marker->isVisible();
    }

    /// The card of the skin with that id among the first rows.
    SkinCard* cardOf(const SkinListDialog* dialog, int id) {
        // Goes row by row, because a skin further down has no card until its row is scrolled to.
        // The search stops with the found row in view, so the card can be tapped at once.
        // Scrolling on may hand that same card to another skin.
        for (int r = 0; r < table(dialog)->getDataSource()->numOfCellsInSection(0); ++r) {
            table(dialog)->jumpToItem(0, r);
            harness.step();
            for (const Card& c : cardsOf(dialog, r)) {
                // The coming soon card has no skin, so null is ruled out before the id is read.
                if (c.card->getSkin() != nullptr && c.card->getSkin()->getId() == id) {
                    return c.card;
                }
            }
        }
        return nullptr;
    }

    // Passes a null state, so this first page comes up even while s_failRestore is set. Call it
    // before open(), since the list is added to the running scene.
    LookScene* runLookScene() {
        auto* page = tessera::create<LookScene>(static_cast<tessera::SceneState*>(nullptr));
        harness.runScene(page);
        return page;
    }

    // Closing codes in order, from all the dialogs that the test opened.
    std::vector<int> results;

private:
    // Null unless the test called useCatalogue().
    std::unique_ptr<engine::testing::TempDir> m_catalogue;
};

// Looks nodes up by both id and type, so a layout that renames one or changes its kind fails here
// and not as a null pointer in the dialog.
TEST_F(SkinListDialogTest, LayoutsHoldEveryNodeTheCodeLooksUpWithItsKind) {
    SkinListDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    auto* place = node<engine::Node>(dialog, "table_view");
    EXPECT_NE(node<tessera::FlatButton>(dialog, "btn_close"), nullptr);
    ASSERT_NE(table(dialog), nullptr);
    EXPECT_EQ(table(dialog)->getContentSize(), place->getContentSize());
    const std::vector<Card> cards = cardsOf(dialog, 0);
    ASSERT_EQ(cards.size(), 2u);
    SkinCard* card = cards[0].card;
    EXPECT_NE(node<engine::Sprite>(card, "cover"), nullptr);
    EXPECT_NE(node<engine::Node>(card, "lock"), nullptr);
    EXPECT_NE(node<engine::Node>(card, "lock_mask"), nullptr);
    EXPECT_NE(node<engine::Label>(card, "name"), nullptr);
    EXPECT_NE(node<tessera::FlatButton>(card, "btn_select"), nullptr);
    EXPECT_NE(node<engine::Label>(card, "unlock_level"), nullptr);
    // The card's root hangs 14 below the card's top edge, centred.
    const engine::Node* root = card->getChildByName("card_root");
    ASSERT_NE(root, nullptr);
    EXPECT_NEAR(root->getBoundingBox().getMaxY(), card->getContentSize().height - 14, 0.5);
    EXPECT_NEAR(root->getBoundingBox().getMidX(), card->getContentSize().width / 2, 0.5);
}

TEST_F(SkinListDialogTest, RowsHoldTheSkinsThenOneComingSoonCard) {
    struct Case {
        const char* name;
        size_t skins;
        int rows;
    };
    // The list holds one card more than there are skins, two to a row, which gives n / 2 + 1 rows.
    // Four skins make 5 cards in 3 rows, five make 6 cards in 3 rows, and none still leaves one
    // row for the coming soon card.
    const Case kCases[] = {{"the packaged four", 4, 3}, {"five", 5, 3}, {"one", 1, 1}, {"none", 0, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        useCatalogue(std::vector<int>(c.skins, 1));
        engine::RefPtr<SkinListDialog> dialog(open());
        ASSERT_EQ(dialog->numOfSections(), 1);
        ASSERT_EQ(dialog->numOfCellsInSection(0), c.rows);
        EXPECT_EQ(dialog->heightOfCell(0, 0), 330);
        size_t skinCards = 0;
        size_t comingSoon = 0;
        size_t empty = 0;
        for (int r = 0; r < c.rows; ++r) {
            table(dialog)->jumpToItem(0, r);
            harness.step();
            for (const Card& card : cardsOf(dialog, r)) {
                // Visibility is tested first, because only a visible card without a skin is the
                // coming soon card. A hidden one is the unused half of the last row.
                if (!card.visible) {
                    ++empty;
                } else if (card.card->getSkin() != nullptr) {
                    ++skinCards;
                } else {
                    ++comingSoon;
                }
            }
        }
        EXPECT_EQ(skinCards, c.skins);
        EXPECT_EQ(comingSoon, 1u);
        // An even number of skins leaves a place over: 4 + 1 cards in 3 rows of two fill 5 of 6
        // places.
        EXPECT_EQ(empty, c.skins % 2 == 0 ? 1u : 0u);
        // Places are counted on from the row's start, so column n of row 0 is the first one after
        // the last skin.
        EXPECT_EQ(dialog->getSkin(0, static_cast<int>(c.skins)), nullptr);
        // The next turn replaces the catalogue and resets the manager, so the list showing the old
        // skins leaves the scene first.
        dialog->removeFromParent();
    }
}

TEST_F(SkinListDialogTest, EachCardShowsItsSkinsState) {
    // Skin 0 active; 10 unlocked and unviewed; 11 locked at level 12.
    useCatalogue({1, 1, 12});
    SkinListDialog* dialog = open();
    const std::vector<Card> top = cardsOf(dialog, 0);
    const std::vector<Card> next = cardsOf(dialog, 1);
    ASSERT_EQ(top.size(), 2u);
    ASSERT_EQ(next.size(), 2u);
    SkinCard* active = top[0].card;
    SkinCard* fresh = top[1].card;
    SkinCard* locked = next[0].card;
    SkinCard* soon = next[1].card;
    ASSERT_EQ(active->getSkin()->getId(), 0);
    ASSERT_EQ(fresh->getSkin()->getId(), 10);
    ASSERT_EQ(locked->getSkin()->getId(), 11);
    ASSERT_EQ(soon->getSkin(), nullptr);

    struct Case {
        const char* name;
        SkinCard* card;
        bool lock, select, selected, level, name_, marker;
    };
    // The active skin keeps its button, shown as selected. The level shows only on a locked card,
    // the name only on the coming soon card and the marker only on an unlocked skin that was not
    // yet viewed.
    const Case kCases[] = {
        {"active", active, false, true, true, false, false, false},
        {"unlocked, unviewed", fresh, false, true, false, false, false, true},
        {"locked at 12", locked, true, false, false, true, false, false},
        {"coming soon", soon, false, false, false, false, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shows(c.card, "lock"), c.lock);
        EXPECT_EQ(shows(c.card, "lock_mask"), c.lock);
        EXPECT_EQ(shows(c.card, "btn_select"), c.select);
        // The selected state is compared only where the button is shown.
        if (c.select) {
            EXPECT_EQ(node<tessera::FlatButton>(c.card, "btn_select")->isSelected(), c.selected);
        }
        EXPECT_EQ(shows(c.card, "unlock_level"), c.level);
        EXPECT_EQ(shows(c.card, "name"), c.name_);
        EXPECT_EQ(markerShows(c.card), c.marker);
    }
    EXPECT_EQ(node<engine::Label>(locked, "unlock_level")->getString(), "Lv.12");
    // The covers are frames of the card sheet, so the rectangle a sprite draws from tells which
    // picture it has.
    engine::SpriteFrame* coming = engine::SpriteFrameCache::shared().getSpriteFrameByName("card/skin_coming.png");
    EXPECT_EQ(node<engine::Sprite>(soon, "cover")->getTextureRect(), coming->getRect());
    engine::SpriteFrame* cover0 = engine::SpriteFrameCache::shared().getSpriteFrameByName("card/skin_0.png");
    EXPECT_EQ(node<engine::Sprite>(active, "cover")->getTextureRect(), cover0->getRect());

    // The marker: at the cover's top right corner, 16 beyond it, with its spark looping on track 1.
    const engine::Node* cover = node<engine::Node>(fresh, "cover");
    const engine::Node* marker = cover->getChildByName("icon_new");
    const engine::Vec2 corner(cover->getContentSize().width + 16, cover->getContentSize().height + 16);
    EXPECT_EQ(marker->getPosition(), corner);
    EXPECT_GT(marker->getNumberOfRunningActions(), 0u);
    // The spark is a sibling of the marker under the cover, not its child, so its position is
    // checked on its own against the same corner.
    auto* spark = dynamic_cast<tessera::SpineAnimation*>(cover->getChildByName("icon_new_spark"));
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getPosition(), corner);
    EXPECT_TRUE(spark->isVisible());
}

TEST_F(SkinListDialogTest, ReusedRowsShowTheirOwnSkinsAfterScrolling) {
    // The two counts end differently. Nine skins put the coming soon card in the right half of row
    // 4; ten put it in the left half of row 5 and leave the right half empty.
    for (const size_t count : {size_t{9}, size_t{10}}) {
        SCOPED_TRACE(count);
        // Every other skin unlocked and unviewed, the rest locked.
        std::vector<int> levels;
        for (size_t i = 0; i < count; ++i) {
            levels.push_back(i % 2 == 0 ? 1 : 30);
        }
        useCatalogue(levels);
        engine::RefPtr<SkinListDialog> dialog(open());
        tessera::TableView* view = table(dialog);
        const int rows = dialog->numOfCellsInSection(0);
        // A failed ASSERT in here returns from the lambda only, so the other rows are still
        // checked.
        const auto check = [&](int r) {
            SCOPED_TRACE(r);
            const std::vector<Card> cards = cardsOf(dialog, r);
            ASSERT_EQ(cards.size(), 2u);
            for (int col = 0; col < 2; ++col) {
                Skin* expected = dialog->getSkin(r, col);
                const Card& c = cards[static_cast<size_t>(col)];
                EXPECT_EQ(c.card->getSkin(), expected);
                // With nine skins this holds for row 4, column 1, as 2 * 4 + 1 = 9.
                const bool comingSoon = expected == nullptr && 2 * r + col == static_cast<int>(count);
                // With ten skins the right half of row 5 has to be hidden: its place is 11 and not
                // 10, and the card beside it has no skin either.
                EXPECT_EQ(c.visible, expected != nullptr || comingSoon || cards[0].card->getSkin() != nullptr);
                const bool fresh = expected != nullptr && !SkinManager::shared()->isLocked(expected) &&
                                   !SkinManager::shared()->isViewed(expected);
                EXPECT_EQ(markerShows(c.card), fresh);
                EXPECT_EQ(shows(c.card, "lock"), expected != nullptr && SkinManager::shared()->isLocked(expected));
            }
        };
        // Goes to the last row and then back to the top, so that rows which have shown other skins
        // are filled again. A lock or marker left over from an earlier skin would show up in the
        // check.
        view->jumpToItem(0, rows - 1);
        harness.step();
        check(rows - 1);
        EXPECT_LT(view->getActiveCellCount(), static_cast<size_t>(rows)) << "only the rows in view are made";
        view->jumpToItem(0, 0);
        harness.step();
        for (int r = 0; r < 2; ++r) {
            check(r);
        }
        dialog->removeFromParent();
    }
}

TEST_F(SkinListDialogTest, TapsOnTheActiveALockedOrTheComingSoonCardChangeNothing) {
    // At level 1 skin 1 is still locked, so the loop below taps one active and one locked card.
    LevelManager::shared()->curLevel = 1;
    SkinManager::shared()->checkNewSkins();
    LookScene* page = runLookScene();
    SkinListDialog* dialog = open();
    (void)testing_jni::JavaSide::takeCalls();
    for (const int id : {0, 1}) {
        SCOPED_TRACE(id);
        SkinCard* card = cardOf(dialog, id);
        ASSERT_NE(card, nullptr);
        harness.tapNode(card);
        // Gives a scene change, if a tap wrongly started one, three frames to take place before
        // the running scene is checked.
        harness.step(engine::testing::Harness::kFrame, 3);
    }
    const int rows = dialog->numOfCellsInSection(0);
    table(dialog)->jumpToItem(0, rows - 1);
    harness.step();
    for (const Card& c : cardsOf(dialog, rows - 1)) {
        if (c.visible && c.card->getSkin() == nullptr) {
            harness.tapNode(c.card);
            harness.step(engine::testing::Harness::kFrame, 3);
        }
    }
    EXPECT_EQ(engine::Director::shared()->getRunningScene(), page);
    EXPECT_EQ(SkinManager::shared()->getActiveSkin()->getId(), 0);
    // Skin 0 is active without having been saved, so a key in the store would mean that one of the
    // taps made a choice.
    EXPECT_FALSE(engine::KeyValueStore::shared().hasKey("skin"));
    EXPECT_TRUE(takeEventNames().empty());
    EXPECT_NE(dialog->getParent(), nullptr);
}

TEST_F(SkinListDialogTest, ChoosingAnUnlockedSkinRebuildsTheSceneInItsLook) {
    LevelManager::shared()->curLevel = 5;
    SkinManager::shared()->checkNewSkins();
    LookScene* before = runLookScene();
    ASSERT_EQ(before->look->getString(), "classic");
    // The reference keeps the list alive after its scene is gone, so its parent can still be read
    // below.
    engine::RefPtr<SkinListDialog> dialog(open());
    SkinCard* wood = cardOf(dialog, 1);
    ASSERT_NE(wood, nullptr);
    EXPECT_TRUE(markerShows(wood));
    (void)testing_jni::JavaSide::takeCalls();
    harness.tapNode(wood);
    harness.step(engine::testing::Harness::kFrame, 3);

    EXPECT_EQ(engine::KeyValueStore::shared().getIntegerForKey("skin", -1), 1);
    EXPECT_EQ(SkinManager::shared()->getActiveSkin()->getId(), 1);
    // The page was replaced, so the running scene is asked for again. The old one is compared by
    // address only.
    auto* after = dynamic_cast<LookScene*>(engine::Director::shared()->getRunningScene());
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->look->getString(), "wood");
    EXPECT_EQ(dialog->getParent(), nullptr) << "the list went with the old scene";
    EXPECT_EQ(takeEventNames(), std::vector<std::string>{"Skin_changed_1"});

    // A newly opened list shows what the choice left behind: skin 1 now counts as viewed and is
    // the selected one.
    SkinListDialog* again = open();
    SkinCard* chosen = cardOf(again, 1);
    ASSERT_NE(chosen, nullptr);
    EXPECT_FALSE(markerShows(chosen));
    EXPECT_TRUE(node<tessera::FlatButton>(chosen, "btn_select")->isSelected());
}

TEST_F(SkinListDialogTest, TheChristmasSkinReportsTheLocalYear) {
    // Level 20 is enough to unlock skin 100, and the assertion on isLocked() below stops the test
    // if the packaged catalogue asks for more.
    LevelManager::shared()->curLevel = 20;
    SkinManager::shared()->checkNewSkins();
    runLookScene();
    SkinListDialog* dialog = open();
    SkinCard* xmas = cardOf(dialog, 100);
    ASSERT_NE(xmas, nullptr);
    ASSERT_FALSE(SkinManager::shared()->isLocked(xmas->getSkin()));
    (void)testing_jni::JavaSide::takeCalls();
    harness.tapNode(xmas);
    harness.step(engine::testing::Harness::kFrame, 3);
    const json events = testing_jni::JavaSide::takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at(0), "Skin_changed_xmas");
    // The year comes from the clock, which the fixture pins to March 2024 in UTC. The event's name
    // carries "xmas" where skin 1 has its number.
    EXPECT_EQ(events[0].at(1).at("year"), 2024);
    EXPECT_EQ(SkinManager::shared()->getActiveSkin()->getId(), 100);
}

TEST_F(SkinListDialogTest, AStateThatRebuildsNothingKeepsTheRunningScene) {
    LevelManager::shared()->curLevel = 5;
    SkinManager::shared()->checkNewSkins();
    // Takes effect only on the rebuild, as the page started on the next line has no state to
    // restore.
    LookScene::s_failRestore = true;
    LookScene* before = runLookScene();
    SkinListDialog* dialog = open();
    SkinCard* wood = cardOf(dialog, 1);
    ASSERT_NE(wood, nullptr);
    // Capturing starts after the list is open, so the message found below comes from the tap.
    engine::testing::LogCapture log;
    harness.tapNode(wood);
    harness.step(engine::testing::Harness::kFrame, 3);
    EXPECT_EQ(engine::Director::shared()->getRunningScene(), before);
    EXPECT_EQ(dialog->getParent(), before) << "the list stays";
    // The new skin stays active and saved although the page could not be rebuilt, so the page on
    // screen still has the old look.
    EXPECT_EQ(SkinManager::shared()->getActiveSkin()->getId(), 1) << "the choice is kept";
    EXPECT_EQ(engine::KeyValueStore::shared().getIntegerForKey("skin", -1), 1);
    EXPECT_TRUE(log.contains("could not be rebuilt"));
}

TEST_F(SkinListDialogTest, PressedCardsDim) {
    SkinListDialog* dialog = open();
    SkinCard* card = cardsOf(dialog, 0)[0].card;
    // The point is 40 above the card's middle in its own coordinates, and touches need it in world
    // coordinates.
    const engine::Vec2 centre =
        card->convertToWorldSpace({card->getContentSize().width / 2, card->getContentSize().height / 2 + 40});
    harness.touchDown(centre);
    harness.step();
    // 153 of 255 is 60 percent. The frame between touch and check lets the card take on its
    // pressed or released state.
    EXPECT_EQ(card->getOpacity(), 153);
    harness.touchUp(centre);
    harness.step();
    EXPECT_EQ(card->getOpacity(), 255);
}

TEST_F(SkinListDialogTest, TheBannerIsHiddenWhileTheListIsOpenAndComesBackOnlyIfItShowed) {
    // Runs from both starting states, since a list that just showed the banner on closing would
    // pass the first turn and fail the second.
    for (const bool showing : {true, false}) {
        SCOPED_TRACE(showing);
        if (showing) {
            AdManager::shared()->showBanner();
        } else {
            AdManager::shared()->hideBanner();
        }
        engine::RefPtr<SkinListDialog> dialog(open());
        EXPECT_FALSE(AdManager::shared()->isBannerShowing());
        tap(dialog, "btn_close");
        settle();
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_EQ(AdManager::shared()->isBannerShowing(), showing);
    }
    // Each of the two turns closed its list once by the button, which gives code 0.
    EXPECT_EQ(results, (std::vector<int>{0, 0}));
}

TEST_F(SkinListDialogTest, OpeningReportsTheShowing) {
    (void)open();
    const std::vector<std::string> events = takeEventNames();
    // Searched for and not compared with the whole list, because opening may report other events
    // too.
    EXPECT_NE(std::find(events.begin(), events.end(), "Skin_list_show"), events.end());
}

} // namespace
