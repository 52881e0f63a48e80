/*
 * Checks the classic scene through its nodes, its board model, the saved file, the records table
 * and the events sent to the Java side, without looking at pixels. A test sets up the shared
 * managers and the stored game first, then calls enter, because the scene reads both while it is
 * created and run. Saves are queued, so savedFile and writeState let them finish before touching
 * the file. Tests that enter several scenes in a loop leave each one for an empty scene, and most
 * also settle, so that one round can't disturb the next.
 */
#include "GameSceneFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/i18n/Localization.h"
#include "framework/util/DeviceHelpers.h"
#include "framework/widgets/FlatButton.h"

#include "bridge/Maple.h"
#include "classic/CellSprite.h"
#include "classic/Drawer.h"
#include "classic/LevelProgress.h"
#include "classic/PointsProgress.h"
#include "classic/Shape.h"
#include "economy/CoinHud.h"
#include "economy/CoinManager.h"
#include "shell/GameApplication.h"

#include <algorithm>
#include <functional>
#include <map>
#include <typeinfo>

namespace {

using classictest::GameSceneTest;
using nlohmann::json;

/// 100 flags with the given cells set.
json board(const std::vector<int>& filled, size_t size = 100) {
    // The size can differ from 100 to imitate a damaged file. Indices at or beyond it are dropped:
    // board({0, 29, 30}, 30) sets just 0 and 29.
    json flags = json::array();
    for (size_t i = 0; i < size; ++i) {
        flags.push_back(std::find(filled.begin(), filled.end(), static_cast<int>(i)) != filled.end());
    }
    return flags;
}

// Builds the stored piece list from pairs of slot and cell text. A slot that is not named stays
// empty after loading.
json tray(const std::vector<std::pair<int, std::string>>& pieces) {
    json out = json::array();
    for (const auto& [slot, cells] : pieces) {
        out.push_back({{"pos", slot}, {"dec", 1}, {"spe", 0}, {"raw", cells}});
    }
    return out;
}

/// Every other cell filled: no two neighbouring cells are free.
std::vector<int> checkerboard() {
    std::vector<int> cells;
    for (int i = 0; i < 100; ++i) {
        // Column plus row decides: 0 and 11 have even sums and are filled, 1 and 10 have odd sums
        // and stay free. With the column alone, whole columns would be free and upright pieces
        // would fit.
        if ((i % 10 + i / 10) % 2 == 0) {
            cells.push_back(i);
        }
    }
    return cells;
}

// An event is an array with its name first and its parameters, if it has any, second. Returns the
// first match, or a null json that callers test with is_null.
json eventNamed(const json& events, const std::string& name) {
    for (const json& e : events) {
        if (e.at(0) == name) {
            return e;
        }
    }
    return nullptr;
}

TEST_F(GameSceneTest, LayoutHoldsEveryNodeTheCodeLooksUpWithItsKind) {
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    using Check = std::function<bool(engine::Node*)>;
    // The null pointer passed in only carries a type and is never dereferenced; decltype turns it
    // into the target of the cast. A subclass of the named kind passes as well.
    const auto is = [](auto* typed) {
        return Check([](engine::Node* n) { return dynamic_cast<decltype(typed)>(n) != nullptr; });
    };
    const std::map<std::string, Check> kUnderContent = {
        {"holder_frame", is(static_cast<engine::Scale9Sprite*>(nullptr))},
        {"shape_drawer", is(static_cast<Drawer*>(nullptr))},
        {"btn_menu", is(static_cast<tessera::FlatButton*>(nullptr))},
        {"btn_score", is(static_cast<tessera::FlatButton*>(nullptr))},
        {"btn_rotate", is(static_cast<tessera::FlatButton*>(nullptr))},
        {"more_game", is(static_cast<tessera::FlatButton*>(nullptr))},
        {"record_score", is(static_cast<engine::Label*>(nullptr))},
        {"record_label", is(static_cast<engine::Label*>(nullptr))},
        {"rotate_count", is(static_cast<engine::Label*>(nullptr))},
        {"bg_rotate_count", is(static_cast<engine::Sprite*>(nullptr))},
        {"frame_container", is(static_cast<engine::Node*>(nullptr))},
        {"frame", is(static_cast<engine::Sprite*>(nullptr))},
        {"cell_container", is(static_cast<engine::Node*>(nullptr))},
        {"top_container", is(static_cast<engine::Node*>(nullptr))},
        {"points_progress", is(static_cast<PointsProgress*>(nullptr))},
        {"level_progress", is(static_cast<LevelProgress*>(nullptr))},
        {"coinHud", is(static_cast<GameCoinHud*>(nullptr))},
    };
    engine::Node* content = node(game, "content");
    ASSERT_NE(content, nullptr);
    // The geometry checks below compare boxes in parent coordinates with screen positions, which
    // works only with the content at the origin and unscaled.
    EXPECT_EQ(content->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(content->getScale(), 1.0f);
    for (const auto& [id, check] : kUnderContent) {
        SCOPED_TRACE(id);
        engine::Node* found = node(content, id);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(check(found));
    }
    EXPECT_NE(node<engine::Scale9Sprite>(game, "ad_bottom"), nullptr);
    EXPECT_EQ(node(game, "cell_container")->getParent(), content);

    // The board frame is centred on the cells (700 x 700, their top 488 above the visible centre) with its rim
    // around them, so that no outer cell lies on the rim.
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    auto* frame = node(game, "frame");
    const engine::Rect box = frame->getBoundingBox();
    // On a 750 x 1334 visible area this starts at x 25 and y 667 + 488 - 700 = 455, so the cells
    // reach from 25 to 725 and from 455 to 1155.
    const engine::Rect cellsArea((visible.width - 700) / 2, visible.height / 2 + 488 - 700, 700, 700);
    EXPECT_NEAR(box.getMidX(), cellsArea.getMidX(), 0.5);
    EXPECT_NEAR(box.getMidY(), cellsArea.getMidY(), 0.5);
    // With the centres equal, 16 more in each direction leaves a rim of at least 8 on every side.
    EXPECT_GE(box.size.width, cellsArea.size.width + 16);
    EXPECT_GE(box.size.height, cellsArea.size.height + 16);

    // The holder frame covers the tray's holder place.
    const engine::Vec2 holder = game->drawer->getShapeWorldPosition(Drawer::kHolderSlot);
    EXPECT_TRUE(game->holderFrame->getBoundingBox().containsPoint(holder));
    EXPECT_FALSE(game->holderFrame->isVisible());
    EXPECT_EQ(game->drawer->getScale(), 1.0f);
    EXPECT_EQ(game->drawer->getRotation(), 0.0f);

    // Names the code makes itself are never layout ids.
    for (const char* made :
         {"_redDot", "particle", "lv_particle", "frame_shadow_b", "frame_shadow_c", "frame_board", "score_animation"}) {
        SCOPED_TRACE(made);
        engine::Node* found = node(game, made);
        // A red dot may already exist, because the fixture marks the more-games button as not
        // clicked yet. The other names must not be found right after entry.
        EXPECT_TRUE(found == nullptr || std::string(made) == "_redDot");
    }
    // The score label is not in the table above, since it hangs under the score button.
    EXPECT_EQ(game->scoreLabel->getName(), "score_label");
    EXPECT_EQ(game->scoreLabel->getParent(), game->scoreButton);
}

TEST_F(GameSceneTest, EntryRestoresTheStoredGameOrDealsANewOne) {
    struct Case {
        const char* name;
        json state; // null: no file
        int score;
        std::map<int, int> cells; // index -> decor of every filled cell sprite
        // Left empty for a new deal, whose pieces can't be known in advance; then only their
        // number is checked.
        std::vector<std::string> tray;
        // The deal counter after entry. A new game ends up at 2, while a restored one keeps its
        // stored counter but never less than 1.
        int sets;
        // One more than the stored count for a restored game, so 2 becomes 3; a new game has 0.
        int resumes;
    };
    // The decor list is shorter than the board on purpose: cells 0 and 1 get 3 and 2, while 2 and
    // 55 have no entry and fall back to 0.
    const json game140 = {{"csc", 140},
                          {"resm", 2},
                          {"fid", board({0, 1, 2, 55})},
                          {"dec", {3, 2}},
                          {"shd", tray({{0, "1"}, {1, "11"}, {2, "1,1"}})}};
    // Copies the base game and replaces or adds one key, so each case differs from it in a single
    // point.
    auto with = [&](const char* key, const json& value) {
        json s = game140;
        s[key] = value;
        return s;
    };
    std::vector<int> decors(100, 4);
    // A stored score of 0 counts as no game: its board and tray are dropped and a new set is
    // dealt, just as without a file. Cases without a deal counter behave like a counter of 0.
    const Case kCases[] = {
        {"no file", nullptr, 0, {}, {}, 2, 0},
        {"score 0", {{"csc", 0}, {"fid", board({0, 1})}, {"shd", tray({{0, "1"}})}}, 0, {}, {}, 2, 0},
        {"score 140, deal counter 0",
         with("shct", 0),
         140,
         {{0, 3}, {1, 2}, {2, 0}, {55, 0}},
         {"1", "11", "1,1"},
         1,
         3},
        {"deal counter 1", with("shct", 1), 140, {{0, 3}, {1, 2}, {2, 0}, {55, 0}}, {"1", "11", "1,1"}, 1, 3},
        {"deal counter 5", with("shct", 5), 140, {{0, 3}, {1, 2}, {2, 0}, {55, 0}}, {"1", "11", "1,1"}, 5, 3},
        // Lists of a damaged file: only the board's 100 entries count.
        {"30 flags", with("fid", board({0, 29, 30}, 30)), 140, {{0, 3}, {29, 0}}, {"1", "11", "1,1"}, 1, 3},
        {"140 flags", with("fid", board({99, 100, 139}, 140)), 140, {{99, 0}}, {"1", "11", "1,1"}, 1, 3},
        {"140 decors", with("dec", decors), 140, {{0, 4}, {1, 4}, {2, 4}, {55, 4}}, {"1", "11", "1,1"}, 1, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The case without a file must not find the one left by the case before it.
        std::filesystem::remove(statePath());
        if (!c.state.is_null()) {
            writeState(c.state);
        } else {
            StateManager::shared()->loadData();
        }
        // Drops calls recorded so far, so that the events counted below come from this entry
        // alone.
        testing_jni::JavaSide::takeCalls();
        GameScene* game = enter();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->score, c.score);
        EXPECT_EQ(game->scoreLabel->getString(), std::to_string(c.score));
        std::map<int, int> shown;
        for (int i = 0; i < 100; ++i) {
            // Model and sprites are compared cell by cell, empty cells included; the map then
            // holds the filled ones for the comparison with the case.
            EXPECT_EQ(game->boardModel.filled[static_cast<size_t>(i)], game->cells[static_cast<size_t>(i)]->filled);
            if (game->cells[static_cast<size_t>(i)]->filled) {
                shown[i] = game->cells[static_cast<size_t>(i)]->decor;
            }
        }
        EXPECT_EQ(shown, c.cells);
        if (c.tray.empty()) {
            EXPECT_EQ(game->drawer->getShapeCount(), 3);
        } else {
            std::vector<std::string> pieces;
            for (int slot = 0; slot < 3; ++slot) {
                pieces.push_back(game->drawer->getShapeByIndex(slot)->data.text);
            }
            EXPECT_EQ(pieces, c.tray);
        }
        EXPECT_EQ(game->drawer->generatedSets, c.sets);
        EXPECT_EQ(StateManager::shared()->getSavedData().resumeCount, c.resumes);
        const json events = testing_jni::JavaSide::takeEvents();
        // The event carries no parameters, so it equals an array holding just the name. Exactly
        // one is allowed, whether the game was restored or new.
        EXPECT_EQ(std::count(events.begin(), events.end(), json::array({"Game_enter"})), 1) << events.dump();
        harness.runScene(engine::Scene::create());
        // Lets the saves of the scene just left finish now. Otherwise one could recreate the file
        // after the next round has removed it.
        settle();
    }
}

TEST_F(GameSceneTest, AStoredTrayThatNoLongerFitsEndsThatGameAtEntryAndDealsAnew) {
    // Differs from the fixture's 3, so the 7 in the event below can only come from this setting.
    Settings::set(Settings::kFinishCount, 7);
    // The free cells of the checkerboard never touch side by side, and every stored piece needs
    // two joined cells, so none can be placed.
    writeState({{"csc", 140},
                {"dur", 61.5},
                {"hold", 2},
                {"rota", 1},
                {"exhg", 4},
                {"resm", 3},
                {"ctn", true},
                {"cb2", 5},
                {"cb3", 1},
                {"plv", 2},
                {"fid", board(checkerboard())},
                {"shd", tray({{0, "11"}, {1, "1,1"}, {2, "11"}})}});
    testing_jni::JavaSide::takeCalls();
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);

    const json events = testing_jni::JavaSide::takeEvents();
    const json done = eventNamed(events, "Game_done");
    ASSERT_FALSE(done.is_null()) << events.dump();
    // The stored values come back under other names: 61.5 seconds are cut to 61, a true ctn
    // becomes revive 1, and the combo counts missing from the file are reported as 0.
    const json expected = {{"score", 140}, {"duration", 61}, {"holder", 2}, {"rotate", 1}, {"exchange", 4},
                           {"resume", 3},  {"revive", 1},    {"combo2", 5}, {"combo3", 1}, {"combo4", 0},
                           {"combo5", 0},  {"combo6", 0},    {"finish", 7}, {"level", 2},  {"skin", 0}};
    EXPECT_EQ(done.at(1), expected);
    // A single entry reports both the end of the old game and the start of the new one.
    EXPECT_FALSE(eventNamed(events, "Game_enter").is_null());

    // The row is keyed by the pinned date, so the finished game's score has to be stored under
    // that day.
    EXPECT_EQ(DbHelper::shared()->queryInt("SELECT record FROM records WHERE date=?;", "2024-03-13"), 140)
        << "today's record";
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(game->scoreLabel->getString(), "0");
    EXPECT_EQ(std::count(game->boardModel.filled.begin(), game->boardModel.filled.end(), true), 0);
    // The enter transition's status test dealt a new set, which was saved.
    EXPECT_EQ(game->drawer->getShapeCount(), 3);
    // Reading the file first waits for queued saves, so this is the state after the new deal and
    // not the stored game written above.
    const json file = savedFile();
    EXPECT_EQ(file.at("csc"), 0);
    EXPECT_EQ(file.at("shd").size(), 3u);
}

TEST_F(GameSceneTest, ADealSavesTheTrayInSlotOrder) {
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    // Entry has already dealt and saved a set, so the counter is compared with this value and not
    // with a fixed number.
    const int before = savedFile().at("shct").get<int>();
    // Empties the tray first, so that the deal has three free slots to fill.
    game->drawer->removeShapes();
    game->drawer->generateShapes(false);
    const json file = savedFile();
    EXPECT_EQ(file.at("shct"), before + 1);
    ASSERT_EQ(file.at("shd").size(), 3u);
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        // The list position must equal the stored slot, and the cell text must match the piece
        // that the drawer holds there.
        EXPECT_EQ(file.at("shd")[static_cast<size_t>(slot)].at("pos"), slot);
        EXPECT_EQ(file.at("shd")[static_cast<size_t>(slot)].at("raw"), game->drawer->getShapeByIndex(slot)->data.text);
    }
}

TEST_F(GameSceneTest, RotateCountShowsTheItemsOrThePlusBadge) {
    struct Case {
        int items;
        std::string text;
        float size;
        const char* badge;
    };
    // With no items the label holds one space, not an empty text, and the plus badge replaces the
    // number badge. Two digits get the smaller font. The size 0 in the first row means that size
    // and centring are not checked.
    const Case kCases[] = {{0, " ", 0, "game/btn_label_plus.png"},
                           {9, "9", 30, "game/btn_label_number.png"},
                           {10, "10", 22, "game/btn_label_number.png"}};
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    CoinManager* coins = CoinManager::shared();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.items);
        (void)coins->use(kRotate, coins->getCount(kRotate));
        // Whatever was owned has just been used up, so the count is exactly the case's number.
        coins->add(kRotate, c.items, 0);
        // Refreshes directly, so the case does not depend on the delayed update that a change of
        // items starts.
        game->refreshRotateButton();
        EXPECT_EQ(game->rotateCountLabel->getString(), c.text);
        if (c.size > 0) {
            EXPECT_EQ(tessera::getFontSize(game->rotateCountLabel), c.size);
            // Centred on its badge at either size.
            const engine::Rect badge = node<engine::Sprite>(game, "bg_rotate_count")->getBoundingBox();
            const engine::Rect count = game->rotateCountLabel->getBoundingBox();
            EXPECT_NEAR(count.getMidX(), badge.getMidX(), 0.01);
            EXPECT_NEAR(count.getMidY(), badge.getMidY(), 0.01);
        }
        EXPECT_TRUE(classictest::shows(node<engine::Sprite>(game, "bg_rotate_count"), c.badge));
    }
}

TEST_F(GameSceneTest, ARotateItemChangeShowsOnlyAfterItsDelay) {
    CoinManager* coins = CoinManager::shared();
    (void)coins->use(kRotate, coins->getCount(kRotate));
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->rotateCountLabel->getString(), " ");

    coins->add(kRotate, 3, 1.0f);
    coins->add(kCoins, 50, 0.0f); // other items never touch the count
    // At 0.9 s the rotate change is still waiting for its full second. The coin change had no
    // delay, so a label already showing 3 would mean that it had triggered the refresh.
    harness.advance(0.9f);
    EXPECT_EQ(game->rotateCountLabel->getString(), " ");
    harness.advance(0.2f);
    EXPECT_EQ(game->rotateCountLabel->getString(), "3");

    // A newer change restarts the wait.
    coins->add(kRotate, 1, 0.5f);
    harness.advance(0.3f);
    coins->add(kRotate, 1, 0.5f);
    harness.advance(0.3f);
    // 0.6 s after the first change its own 0.5 s are over, yet the old number stands, because the
    // second change at 0.3 s moved the refresh to 0.8 s. At 0.9 s both items appear together: 3 +
    // 1 + 1 = 5.
    EXPECT_EQ(game->rotateCountLabel->getString(), "3");
    harness.advance(0.3f);
    EXPECT_EQ(game->rotateCountLabel->getString(), "5");
}

TEST_F(GameSceneTest, ScoreLabelIsNeverWiderThanTheButtonAllows) {
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    // 12345678 after the widest: still too wide, though narrower than the shrunk text before it.
    for (int value : {0, 140, 123456789, 2000000000, 12345678}) {
        SCOPED_TRACE(value);
        game->updateScoreLabel(value);
        // The content size ignores the label's own scale, so the width seen on screen is the
        // product of the two.
        const float width = game->scoreLabel->getContentSize().width * game->scoreLabel->getScaleX();
        EXPECT_LE(width, 250.01f);
        // A text that fits must be back at full scale, even when the one before it was shrunk.
        if (game->scoreLabel->getContentSize().width < 250) {
            EXPECT_EQ(game->scoreLabel->getScaleX(), 1.0f);
        }
    }
    game->updateScoreLabel(2000000000);
    // Shrinking goes just as far as needed: the widest text ends at the limit and not below it.
    EXPECT_NEAR(game->scoreLabel->getContentSize().width * game->scoreLabel->getScaleX(), 250, 0.01);
    game->clearScoreLabel();
    EXPECT_EQ(game->scoreLabel->getString(), "0");
    // Clearing has to reset the scale as well, or the 0 would stay shrunk.
    EXPECT_EQ(game->scoreLabel->getScaleX(), 1.0f);
}

// Today (Wednesday) 200, Monday 300, earlier this month 500, this year 900, last year 2000.
void storeRecordHistory() {
    // Each row falls outside the periods of the rows before it, counted from the pinned Wednesday,
    // so every caption has a record of its own.
    for (const auto& [date, record] : std::vector<std::pair<const char*, int>>{{"2024-03-13", 200},
                                                                               {"2024-03-11", 300},
                                                                               {"2024-03-02", 500},
                                                                               {"2024-01-20", 900},
                                                                               {"2023-06-01", 2000}}) {
        // A failed assertion returns from this helper only, which is why the callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(DbHelper::shared()->execSql("INSERT INTO records (date, record) VALUES (?, ?);", date, record));
    }
    // The rows were inserted past StateManager, so it has to read its high scores again before a
    // scene shows them.
    StateManager::shared()->reloadHighScore();
}

TEST_F(GameSceneTest, RecordLabelsShowTheNextRecordToBeatAndItsCaption) {
    ASSERT_NO_FATAL_FAILURE(storeRecordHistory());
    struct Case {
        int score;
        const char* number;
        const char* caption;
    };
    // The label shows the first record that is higher than the score. A tie counts as beaten: at
    // 300 the week's 300 is passed over for the month's 500. Above every record, as at 2500, it
    // shows the score itself under the last caption.
    const Case kCases[] = {{0, "200", "Best Today"},           {250, "300", "Best This Week"},
                           {300, "500", "Best This Month"},    {600, "900", "Best This Year"},
                           {1000, "2000", "Best of All Time"}, {2500, "2500", "Best of All Time"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.score);
        std::filesystem::remove(statePath());
        if (c.score > 0) {
            // A score above 0 is what makes the scene restore the game; one piece is enough for
            // the tray.
            writeState({{"csc", c.score}, {"shd", tray({{0, "1"}})}});
        } else {
            StateManager::shared()->loadData();
        }
        GameScene* game = enter();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->recordScoreLabel->getString(), c.number);
        auto* caption = node<engine::Label>(game, "record_label");
        EXPECT_EQ(caption->getString(), c.caption);
        EXPECT_GT(caption->getPositionY(), game->recordScoreLabel->getPositionY()) << "the caption sits above";
        EXPECT_LE(game->recordScoreLabel->getContentSize().width * game->recordScoreLabel->getScaleX(), 110.01f);
        harness.runScene(engine::Scene::create());
        settle();
    }
}

// Translated captions run longer than the English ones; as the score climbs past one record after another in
// one game, each caption must still fit beside the round bar.
TEST_F(GameSceneTest, RecordCaptionsFitTheirPlaceInEveryLanguage) {
    ASSERT_NO_FATAL_FAILURE(storeRecordHistory());
    for (const engine::LanguageType lang : GameApplication::offeredLanguages()) {
        SCOPED_TRACE(tessera::getLangName(lang));
        // Set before the scene is created, so its texts are built in this language.
        tessera::setLang(lang);
        GameScene* game = enter();
        ASSERT_NE(game, nullptr);
        auto* caption = node<engine::Label>(game, "record_label");
        // These scores step through the five captions in turn, from today to all time, on the same
        // label.
        for (const int value : {0, 250, 300, 600, 1000}) {
            game->score = value;
            game->updateRecordLabel(value);
            SCOPED_TRACE(caption->getString());
            // The unscaled width, which tells a caption that needs shrinking from one that still
            // carries the scale of a longer one.
            const float natural = caption->getContentSize().width;
            EXPECT_LE(natural * caption->getScaleX(), GameScene::kRecordCaptionMaxWidth + 0.01f);
            if (natural <= GameScene::kRecordCaptionMaxWidth) {
                EXPECT_EQ(caption->getScaleX(), 1.0f) << "a caption that fits is not shrunk";
            }
        }
        harness.runScene(engine::Scene::create());
        settle();
    }
    // The chosen language outlives the scene, so it is put back for the tests that follow.
    tessera::setLang(engine::LanguageType::English);
}

TEST_F(GameSceneTest, RedDotsFollowTheMoreGamesClickUnseenSkinsAndUnclaimedTasks) {
    // Skins seen and tasks claimed stay so for the run: the dots need a player who saw none.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    // The first three flags set up the player and the last two are the dots expected. The menu
    // button has one dot for two reasons, skins and tasks.
    struct Case {
        const char* name;
        bool moreGameClicked;
        bool unseenSkin;
        bool unclaimedTask;
        bool moreGameDot;
        bool menuDot;
    };
    const Case kCases[] = {
        {"nothing new", true, false, false, false, false},
        {"more games not used yet", false, false, false, true, false},
        {"an unseen skin", true, true, false, false, true},
        {"an unclaimed task", true, false, true, false, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Settings::set(Settings::kGameMoreGameClick, c.moreGameClicked);
        SkinManager::shared()->clearData();
        viewUnlockedSkins();
        if (c.unseenSkin) {
            // Unlocked after the others were viewed, so this skin is the only unseen one.
            SkinManager::shared()->unlockSkin(SkinManager::shared()->getSkinById(1));
        }
        DailyTaskManager::shared()->clearData();
        // Clearing the data leaves finished tasks unclaimed, so the unclaimed case only has to
        // skip this step.
        if (!c.unclaimedTask) {
            claimFinishedTasks();
        }
        GameScene* game = enter();
        ASSERT_NE(game, nullptr);
        // Looks beneath each button separately, because both dots have the same name.
        EXPECT_EQ(node(node(game, "more_game"), "_redDot") != nullptr, c.moreGameDot);
        EXPECT_EQ(node(node(game, "btn_menu"), "_redDot") != nullptr, c.menuDot);
        harness.runScene(engine::Scene::create());
    }

    // A skin unlocked while the scene is on stage marks the menu at once.
    Settings::set(Settings::kGameMoreGameClick, true);
    SkinManager::shared()->clearData();
    viewUnlockedSkins();
    DailyTaskManager::shared()->clearData();
    claimFinishedTasks();
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    // Proves that the menu starts unmarked, so the dot found next can only come from the unlock.
    ASSERT_EQ(node(node(game, "btn_menu"), "_redDot"), nullptr);
    SkinManager::shared()->unlockSkin(SkinManager::shared()->getSkinById(2));
    EXPECT_NE(node(node(game, "btn_menu"), "_redDot"), nullptr);
}

TEST_F(GameSceneTest, BottomBackdropCoversTheBannerAndTheSafeArea) {
    // The height has to be known before the banner is shown, and the banner has to be up before
    // the scene works out its bottom inset.
    testing_jni::JavaSide::set("bannerHeight", 150);
    maple::showBanner();
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    const float safeBottom = tessera::getSafeAreaRect().getMinY();
    EXPECT_FLOAT_EQ(game->bottomInset, safeBottom + 150);
    auto* backdrop = node(game, "ad_bottom");
    // The strip reaches 30 beyond the inset: with nothing to keep clear at the bottom edge it is
    // 150 + 30 = 180 high.
    EXPECT_EQ(backdrop->getContentSize(),
              engine::Size(engine::Director::shared()->getVisibleSize().width, safeBottom + 150 + 30));
    EXPECT_EQ(backdrop->getBoundingBox().origin, engine::Vec2(0, 0));
    EXPECT_TRUE(backdrop->isVisible());
    // Undoes showBanner, so that later tests such as the next one start without a banner.
    maple::hideBanner();
}

TEST_F(GameSceneTest, WithoutABannerThereIsNoBottomBackdrop) {
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    // The node comes with the layout either way, so its visibility is checked and not its absence.
    EXPECT_FALSE(node(game, "ad_bottom")->isVisible()) << "a bare strip at the bottom";
}

TEST_F(GameSceneTest, SceneListensToTheStoresExactlyWhileOnStage) {
    CoinManager* coins = CoinManager::shared();
    (void)coins->use(kRotate, coins->getCount(kRotate));
    // The reference keeps the first scene alive after it is replaced, since its label and menu are
    // still read further down.
    engine::RefPtr<GameScene> game(tessera::create<GameScene>());
    ASSERT_NE(game, nullptr);
    const auto listensToSkins = [&] {
        const auto& list = SkinManager::shared()->listeners;
        // Counting instead of searching also catches a double registration. The cast gives the
        // address of the listener part, which is what the list holds and may differ from the
        // address of the scene.
        return std::count(list.begin(), list.end(), static_cast<SkinListener*>(game.get()));
    };
    // Creating the scene makes it current but does not register it; that happens when it goes on
    // stage.
    EXPECT_EQ(listensToSkins(), 0);
    EXPECT_EQ(GameScene::getCurrent(), game.get());

    harness.runScene(game.get());
    EXPECT_EQ(listensToSkins(), 1);
    coins->add(kRotate, 2, 0);
    // A change without delay still needs a frame before the label shows it.
    harness.step();
    EXPECT_EQ(game->rotateCountLabel->getString(), "2");

    // A second classic scene replaces the first: it is current from its init on, and stays so when the first
    // leaves.
    GameScene* second = tessera::create<GameScene>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GameScene::getCurrent(), second);
    harness.runScene(second);
    // The first scene has left by now. Its exit must not clear the current scene, which already
    // belongs to the second.
    EXPECT_EQ(GameScene::getCurrent(), second);
    EXPECT_EQ(listensToSkins(), 0);
    coins->add(kRotate, 1, 0);
    harness.step();
    EXPECT_EQ(game->rotateCountLabel->getString(), "2") << "the scene off stage no longer listens";
    // Two items from before plus one: the new scene shows the full count, while the old label
    // keeps its 2.
    EXPECT_EQ(second->rotateCountLabel->getString(), "3");

    // Daily tasks: a finished task marks the menu of the scene on stage only.
    DailyTaskManager::shared()->clearData();
    for (Task* task : DailyTaskManager::shared()->getTasks()) {
        if (task->progress >= task->data.goal && !task->claimed) {
            // One notification is enough, so the loop stops at the first task that is finished and
            // not claimed.
            DailyTaskManager::shared()->notifyTaskFinished(task);
            break;
        }
    }
    EXPECT_NE(node(node(second, "btn_menu"), "_redDot"), nullptr);
    EXPECT_EQ(node(node(game.get(), "btn_menu"), "_redDot"), nullptr);

    harness.runScene(engine::Scene::create());
    EXPECT_EQ(GameScene::getCurrent(), nullptr);
}

TEST_F(GameSceneTest, LeavingRemovesTheParticlesOfTheScene) {
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    // One name appears twice, so removing just the first match would leave a particle behind and
    // fail the check.
    for (const char* name : {"particle", "lv_particle", "particle"}) {
        engine::ParticleSystem* p = engine::ParticleSystem::create("particle/hud_spark.plist");
        ASSERT_NE(p, nullptr);
        p->setName(name);
        game->addChild(p, 20);
    }
    // Calls the exit hook directly, so the scene is still there to be searched afterwards.
    game->onExitTransitionDidStart();
    EXPECT_EQ(node(game, "particle"), nullptr);
    EXPECT_EQ(node(game, "lv_particle"), nullptr);
}

TEST_F(GameSceneTest, TrayPiecesPopInWhenTheEnterTransitionEnds) {
    // A restored tray whose middle slot is empty.
    writeState({{"csc", 40}, {"shd", tray({{0, "1"}, {2, "11"}})}});
    ASSERT_NE(tessera::replaceSceneWithAnim<GameScene>("trans/home_game"), nullptr);
    // The transition is still running, so the scene is taken from getCurrent, which is set from
    // creation on.
    GameScene* game = GameScene::getCurrent();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->drawer->getShapeByIndex(1), nullptr);
    // Forgets the sounds recorded so far, so that the list holds only what the transition and the
    // pop-in play.
    audio->clear();
    harness.step();
    harness.advance(0.2f);
    for (int slot : {0, 2}) {
        EXPECT_EQ(game->drawer->getShapeByIndex(slot)->getScale(), 0.0f) << "still in the transition";
    }
    EXPECT_TRUE(audio->playedPaths().empty());
    harness.advance(0.3f);
    const std::vector<std::string> played = audio->playedPaths();
    // Two pieces but one sound: it belongs to the tray as a whole, and the empty slot adds none.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NE(played[0].find("e_game_generate_shapes"), std::string::npos);
    harness.advance(1.0f);
    for (int slot : {0, 2}) {
        SCOPED_TRACE(slot);
        const Shape* shape = game->drawer->getShapeByIndex(slot);
        EXPECT_NEAR(shape->getScale(), shape->getTrayScale(), 1e-5);
    }
}

/// A running classic scene that says it is the tutorial.
class TutorialLike : public GameScene {
public:
    // The only difference from a normal scene, so whatever the next scene decides on it depends on
    // this answer alone.
    [[nodiscard]] bool isTutorial() const override { return true; }
};

TEST_F(GameSceneTest, AFirstGameIsOneNotEnteredFromTheTutorial) {
    Settings::set(Settings::kFirstFill, true);
    Settings::set(Settings::kFinishCount, 0);
    GameScene* first = enter();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isFirstGame);

    ASSERT_NE(enter(), nullptr);
    harness.runScene(tessera::create<TutorialLike>());
    GameScene* afterTutorial = tessera::create<GameScene>();
    ASSERT_NE(afterTutorial, nullptr);
    EXPECT_FALSE(afterTutorial->isFirstGame);

    Settings::set(Settings::kFinishCount, 1);
    // Takes the tutorial scene off the stage, so that the finish count of 1 is what rules out a
    // first game here.
    harness.runScene(engine::Scene::create());
    GameScene* later = enter();
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->isFirstGame);
}

TEST_F(GameSceneTest, AFirstGamePopsItsPiecesInAfterAPause) {
    Settings::set(Settings::kFirstFill, true);
    Settings::set(Settings::kFinishCount, 0);
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->isFirstGame);
    harness.advance(0.5f);
    EXPECT_EQ(game->drawer->getShapeByIndex(0)->getScale(), 0.0f);
    // At 0.5 s the piece is still hidden; after 1.7 s in all it must have reached its tray size.
    harness.advance(1.2f);
    EXPECT_NEAR(game->drawer->getShapeByIndex(0)->getScale(), game->drawer->getShapeByIndex(0)->getTrayScale(), 1e-5);
}

TEST_F(GameSceneTest, HudTargetsAndSparks) {
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    // Coins aim at the layout's counter, which sparks like the other targets.
    auto* counter = node<CoinHud>(game, "coinHud");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(CoinHud::findCurrent(), counter);
    EXPECT_EQ(game->getItemBtnPosition(kCoins), counter->getWorldPosition());
    // Exchange has no button in this scene, so its target is the zero point.
    EXPECT_EQ(game->getItemBtnPosition(kExchange), engine::Vec2(0, 0));
    const engine::Rect rotate = game->rotateButton->getBoundingBox();
    // The box is in the parent's coordinates and is compared without conversion, which relies on
    // the content lying at the origin. The menu check below converts to world coordinates instead.
    EXPECT_EQ(game->getItemBtnPosition(kRotate), engine::Vec2(rotate.getMidX(), rotate.getMidY()));
    const engine::Rect menu = node(game, "btn_menu")->getBoundingBox();
    const engine::Vec2 menuCentre =
        node(game, "btn_menu")->getParent()->convertToWorldSpace({menu.getMidX(), menu.getMidY()});
    EXPECT_EQ(game->getMenuPosition(), menuCentre);

    game->showItemSpark(kCoins);
    game->showItemSpark(kRotate);
    game->showMenuSpark();
    // A null target must be accepted and do nothing.
    game->showSpark(nullptr);
    const auto sparks = [](const engine::Node* n) {
        const auto& all = n->getChildren();
        // Counts direct children only; the cast gives null for anything that is not a particle
        // system, which counts as false.
        return std::count_if(all.begin(), all.end(),
                             [](const engine::Node* c) { return dynamic_cast<const engine::ParticleSystem*>(c); });
    };
    EXPECT_EQ(sparks(game->rotateButton), 1);
    EXPECT_EQ(sparks(counter), 1);
    harness.advance(0.1f);
    // The spark also makes the button dip: close to 0.8 after 0.1 s and back at full size by 0.4
    // s.
    EXPECT_NEAR(game->rotateButton->getScale(), 0.8f, 0.01f);
    harness.advance(0.3f);
    EXPECT_FLOAT_EQ(game->rotateButton->getScale(), 1.0f);
}

} // namespace
