/*
 * Opens the skin list and the daily tasks over a running classic game and checks what they change
 * in it. Choosing a skin replaces the whole game scene, so the board and the score have to come
 * through to a new one; claiming a task leaves the scene in place and only moves its rotate
 * counter. Level, skins, tasks and props live in shared managers that outlast a scene, so the
 * tests set what they need first, and the skin state is put back at the end.
 */
#include "GameSceneFixture.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

#include "framework/widgets/FlatButton.h"
#include "framework/widgets/TableView.h"
#include "framework/widgets/TableViewRow.h"

#include "classic/LevelManager.h"
#include "economy/CoinManager.h"
#include "economy/DailyTaskDialog.h"
#include "economy/SkinCard.h"
#include "economy/SkinListDialog.h"
#include "economy/TaskCell.h"

#include <algorithm>

namespace {

using classictest::GameSceneTest;
using nlohmann::json;

class EconomyDialogsOnGameTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        for (const char* sheet : {"res/card.plist", "res/shop.plist"}) {
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
        }
    }

    void TearDown() override {
        // The level unlocks skins: the next test starts at the fixture's level 1 in the default skin.
        LevelManager::shared()->curLevel = 1;
        // The scene goes first; the skin data is cleared and the default skin set only when no
        // game is using them.
        GameSceneTest::TearDown();
        SkinManager::shared()->clearData();
        SkinManager::shared()->setPermanent(SkinManager::shared()->getDefaultSkin());
    }

    /// The card of skin `id`, its row scrolled into view.
    SkinCard* cardOf(SkinListDialog* dialog, int id) {
        tessera::TableView* view = nullptr;
        for (engine::Node* child : node(dialog, "table_view")->getChildren()) {
            // Keeps the first table view among the children. If there is none, the loop below
            // doesn't run and the result is null.
            view = view != nullptr ? view : dynamic_cast<tessera::TableView*>(child);
        }
        for (int r = 0; view != nullptr && r < dialog->numOfCellsInSection(0); ++r) {
            view->jumpToItem(0, r);
            // The jump alone isn't enough: the row's cell is fetched only after a frame has run at
            // the new scroll position.
            harness.step();
            auto* row = dynamic_cast<tessera::TableViewRow*>(view->getCell(0, r));
            for (engine::ui::Widget* widget : row->getWidgets()) {
                auto* card = dynamic_cast<SkinCard*>(widget);
                // A card can be without a skin, so that is checked before its id is read.
                if (card->getSkin() != nullptr && card->getSkin()->getId() == id) {
                    return card;
                }
            }
        }
        return nullptr;
    }
};

TEST_F(EconomyDialogsOnGameTest, ChoosingTheWoodSkinRebuildsTheGameWithItsBoardAndScore) {
    const std::vector<int> filled = {0, 1, 2, 11, 55};
    json flags = json::array();
    // The save holds one flag for each of the 100 cells; those listed above are true.
    for (int i = 0; i < 100; ++i) {
        flags.push_back(std::find(filled.begin(), filled.end(), i) != filled.end());
    }
    writeState(
        {{"csc", 140}, {"fid", flags}, {"shd", json::array({{{"pos", 0}, {"dec", 1}, {"spe", 0}, {"raw", "1"}}})}});
    // The level has to be raised before the check, which unlocks skins by it; otherwise the wood
    // card couldn't be chosen.
    LevelManager::shared()->curLevel = 5;
    SkinManager::shared()->checkNewSkins();
    GameScene* before = enter();
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->score, 140);
    auto* dialog = tessera::show<SkinListDialog>(0.0f);
    ASSERT_NE(dialog, nullptr);
    harness.advance(1);
    SkinCard* wood = cardOf(dialog, 1);
    ASSERT_NE(wood, nullptr);
    testing_jni::JavaSide::takeCalls();
    harness.tapNode(wood);
    // The tap sets off the change of scene, which needs a few frames and the settling after them
    // before the running scene can be read.
    harness.step(engine::testing::Harness::kFrame, 3);
    settle();

    auto* after = dynamic_cast<GameScene*>(engine::Director::shared()->getRunningScene());
    ASSERT_NE(after, nullptr);
    // The old scene may be gone by now, so its pointer is only compared, never followed.
    EXPECT_NE(after, before);
    EXPECT_EQ(GameScene::getCurrent(), after);
    EXPECT_EQ(SkinManager::shared()->getActiveSkin()->getId(), 1);
    EXPECT_EQ(after->score, 140);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(after->boardModel.filled[static_cast<size_t>(i)],
                  std::find(filled.begin(), filled.end(), i) != filled.end())
            << i;
    }
    // In the wood look: the backdrop is the wood skin's picture.
    auto* bg = node<engine::Sprite>(after, "bg_game");
    ASSERT_NE(bg, nullptr);
    // The cache gives one texture per path, so equal pointers mean that the backdrop shows this
    // very picture.
    EXPECT_EQ(bg->getTexture(), engine::TextureCache::shared().getTextureForKey("res/skins/wood/bg_game.jpg"));
    const json events = testing_jni::JavaSide::takeEvents();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const json& e) { return e.at(0) == "Skin_changed_1"; }))
        << events.dump();
}

TEST_F(EconomyDialogsOnGameTest, ClaimingOnTheGamePaysTheRewardToItsCounter) {
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    // Progress is wiped first and then 5000 points are scored, so the tasks claimed below are
    // complete whatever came before.
    DailyTaskManager::shared()->clearData();
    DailyTaskManager::shared()->onGotScore(5000);
    // Rewards are checked against this count, as the store may already hold rotates. The login
    // task adds 1 and the next one 2, which makes 3 in all.
    const int rotates = CoinManager::shared()->getCount(kRotate);
    auto* dialog = tessera::show<DailyTaskDialog>();
    ASSERT_NE(dialog, nullptr);
    harness.advance(1);
    auto* list = node<engine::ui::ListView>(dialog, "list_tasks");
    ASSERT_NE(list, nullptr);
    auto* login = dynamic_cast<TaskCell*>(list->getItem(0));
    ASSERT_NE(login, nullptr);
    harness.tapNode(node<engine::Node>(login, "btn_claim"));
    harness.step(engine::testing::Harness::kFrame, 3);
    // The store is paid within these few frames, while the label on the game catches up later and
    // is checked after a longer wait.
    EXPECT_EQ(CoinManager::shared()->getCount(kRotate), rotates + 1);
    auto* five = dynamic_cast<TaskCell*>(list->getItem(1));
    harness.tapNode(node<engine::Node>(five, "btn_claim"));
    harness.step(engine::testing::Harness::kFrame, 3);
    EXPECT_EQ(CoinManager::shared()->getCount(kRotate), rotates + 3);
    harness.advance(1.5f);
    EXPECT_EQ(game->rotateCountLabel->getString(), std::to_string(rotates + 3)) << "the counter follows after 1.2 s";
    std::vector<int> results;
    // Set only after the claims, so the list shows what closing reports: a single 0.
    dialog->setCallback([&results](int code) { results.push_back(code); });
    harness.tapNode(node<engine::Node>(dialog, "btn_close"));
    harness.advance(1);
    EXPECT_EQ(results, std::vector<int>{0});
    // Still the same scene: claiming and closing don't rebuild the game as a change of skin does.
    EXPECT_EQ(GameScene::getCurrent(), game);
}

} // namespace
