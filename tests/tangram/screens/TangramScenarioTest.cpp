// A whole small puzzle played as a player plays it: pushed from a plain scene, every piece dragged from the
// drawer to its cell by touches, one dropped on another first, one hint bought with an item granted before,
// and the finish flying back to the scene it came from.
#include "TangramScreenFixture.h"

#include "tangram/TangramPuzzleData.h"

#include <algorithm>

namespace tangramscreens {
namespace {

class TangramScenarioTest : public TangramScreenTest {};

/// True when `wanted` appears in `names` in this order (other names may lie between).
bool inOrder(const std::vector<std::string>& names, const std::vector<std::string>& wanted) {
    auto at = names.begin();
    for (const std::string& name : wanted) {
        at = std::find(at, names.end(), name);
        if (at == names.end()) {
            return false;
        }
        ++at;
    }
    return true;
}

TEST_F(TangramScenarioTest, APuzzleOfSixPiecesPlayedByTouchEndsBackInThePlainSceneWithItsRow) {
    TangramPuzzleData* puzzle = packagedPuzzle(6);
    ASSERT_NE(puzzle, nullptr);
    const engine::RefPtr<TangramPuzzleData> keepPuzzle(puzzle);
    TangramBigPuzzle* picture = puzzle->getBigPuzzle();
    ASSERT_NE(picture, nullptr);
    const int finishedBefore = TangramUserData::shared()->getFinishedCount(picture);
    CoinManager::shared()->add(static_cast<VirtualItemType>(4), 1, 0);
    json calls = json::array();
    auto collect = [&calls] {
        for (const json& call : JavaSide::takeCalls()) {
            calls.push_back(call);
        }
    };

    TangramGameScene* game = enter(puzzle);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(TangramGameScene::getCurrent(), game);
    const engine::RefPtr<TangramGameScene> keep(game);
    const std::vector<TangramShape*> shapes = game->getShapes();
    ASSERT_EQ(shapes.size(), 6u);
    collect();

    // The hint outlines the first piece; the counter reads 0.
    harness.tapNode(tessera::findChildById<engine::Node>(game, "btn_hint"));
    play(0.6f);
    ASSERT_EQ(game->getHintOutlines().size(), 1u);
    EXPECT_EQ(CoinManager::shared()->getCount(static_cast<VirtualItemType>(4)), 0);

    // The first piece on its cell, then the second dropped onto it goes home.
    dragTo(game, shapes[0], solutionOf(shapes[0]));
    ASSERT_TRUE(shapes[0]->isInContainer());
    dragTo(game, shapes[1], solutionOf(shapes[0]));
    EXPECT_FALSE(shapes[1]->isInContainer());
    play(0.3f);
    EXPECT_EQ(shapes[1]->getPosition(), shapes[1]->getHomePosition());

    for (size_t i = 1; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        dragTo(game, shapes[i], solutionOf(shapes[i]));
        EXPECT_TRUE(shapes[i]->isInContainer());
    }
    ASSERT_TRUE(game->isGameOver());
    collect();

    for (int i = 0; i < 6 * 60 && dynamic_cast<PlainScene*>(engine::Director::shared()->getRunningScene()) == nullptr;
         ++i) {
        frames(1);
        collect();
    }
    play(0.5f);
    collect();
    EXPECT_NE(dynamic_cast<PlainScene*>(engine::Director::shared()->getRunningScene()), nullptr);

    std::vector<int> interstitials;
    for (const json& args : argsOf(calls, "showAd")) {
        interstitials.push_back(args.at(0).get<int>());
    }
    EXPECT_EQ(interstitials, (std::vector<int>{4, 5}));
    EXPECT_TRUE(inOrder(eventNames(calls), {"Game_bv_enter", "Use_hint", "Game_bv_finish"}));
    EXPECT_TRUE(puzzle->isFinished());
    EXPECT_EQ(TangramUserData::shared()->getFinishedCount(picture), finishedBefore + 1);
}

} // namespace
} // namespace tangramscreens
