// One placement as a recorded trace: what holds at the release (model, counters and their order, score,
// combo counters, first-clear event), then, frame by frame until the piece has landed and the clear has
// begun, the sounds, the Java side's events and vibration, the filled cells with their cube lights and the
// clear style of each cleared line.

#include "TouchDrag.h"
#include "tests/support/Relaunch.h"

#include "engine/scene/Sprite.h"

#include "classic/CellSprite.h"
#include "classic/LevelManager.h"
#include "classic/PointsManager.h"
#include "economy/DailyTaskManager.h"
#include "economy/RewardHelper.h"
#include "economy/Task.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace classictest;
using nlohmann::json;

int taskProgress() {
    int sum = 0;
    for (const Task* task : DailyTaskManager::shared()->getTasks()) {
        sum += task->progress;
    }
    return sum;
}

/// Notes, when PointsManager first tells its bars of the placement, what the other counters had seen by then.
class CounterOrder final : public PointsListener {
public:
    CounterOrder() : m_reward(RewardHelper::shared()->getCoinScore()), m_tasks(taskProgress()) {
        PointsManager::shared()->addListener(this);
    }
    ~CounterOrder() { PointsManager::shared()->removeListener(this); }
    CounterOrder(const CounterOrder&) = delete;
    CounterOrder& operator=(const CounterOrder&) = delete;

    void onGetExperience() override {
        if (heard.empty()) {
            heard = "points after reward +" + std::to_string(RewardHelper::shared()->getCoinScore() - m_reward) +
                    ", before tasks +" + std::to_string(taskProgress() - m_tasks);
        }
    }
    std::string heard;

private:
    int m_reward;
    int m_tasks;
};

class PlacementTraceTest : public TouchDragTest {
protected:
    /// The sixth cell of a cleared line (index 5 along it) shows its style's picture once its clear begins.
    static std::string clearStyleOf(const CellSprite* probe) {
        for (int style = 1; style <= 2; ++style) {
            if (shows(probe, "combo/row_" + std::to_string(style) + "_5.png")) {
                return "clear style " + std::to_string(style);
            }
        }
        return shows(probe, "combo/block_color_6.png") ? "clear style 3" : "";
    }

    static int cubeLights(const engine::Node* root) {
        int n = 0;
        for (const engine::Node* child : root->getChildren()) {
            n += shows(dynamic_cast<const engine::Sprite*>(child), "blocks/cube_light.png") ? 1 : 0;
        }
        return n;
    }
};

struct Step {
    const char* name;
    std::vector<int> filled;
    std::vector<std::string> tray;
    int slot;
    IVec2 cell;
    /// The cell at index 5 of each line the placement clears: row r is cell 10 r + 5, column c cell c + 50.
    std::vector<int> lineStarts;
    bool vibrateOn;
    std::vector<std::string> trace;
};

std::vector<int> concat(std::vector<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

std::vector<int> columnBut(int col, int hole) {
    std::vector<int> cells;
    for (int y = 0; y < 10; ++y) {
        if (y != hole) {
            cells.push_back(col + 10 * y);
        }
    }
    return cells;
}

TEST_F(PlacementTraceTest, APlacementInItsOrder) {
    // The day's tasks count every score of the run: the trace needs a day that starts here.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    const Step kSteps[] = {
        {"one line, the install's first clear, the last piece of the tray",
         rowBut(4, 4),
         {"1"},
         0,
         {4, 4},
         {45},
         true,
         {"model: placed 1, lines cleared 1", "points after reward +10, before tasks +0", "score 150", "combos +0",
          "event Game_first_clear", "sound e_game_fill_row", "tray 3", "sound e_game_fill",
          "cells filled, 1 cube light", "clear style 1"}},
        {"a row and a column, first clear already sent",
         concat({rowBut(0, 0), columnBut(0, 0)}),
         {"1", "1", "1"},
         0,
         {0, 0},
         {5, 50},
         true,
         {"model: placed 1, lines cleared 2", "points after reward +20, before tasks +0", "score 160", "combos +1",
          "sound e_common_level_up", "sound e_game_fill", "cells filled, 1 cube light", "clear style 1",
          "clear style 2"}},
        {"three lines without vibration",
         concat({rowBut(0, 9), rowBut(1, 9), rowBut(2, 9)}),
         {"1-1-1", "1", "1"},
         0,
         {9, 0},
         {5, 15, 25},
         false,
         {"model: placed 3, lines cleared 3", "points after reward +60, before tasks +0", "score 200", "combos +1",
          "sound e_common_level_up", "sound e_game_fill", "cells filled, 3 cube lights", "clear style 3",
          "clear style 3", "clear style 3"}},
        {"three lines with vibration",
         concat({rowBut(0, 9), rowBut(1, 9), rowBut(2, 9)}),
         {"1-1-1", "1", "1"},
         0,
         {9, 0},
         {5, 15, 25},
         true,
         {"model: placed 3, lines cleared 3", "points after reward +60, before tasks +0", "score 200", "combos +1",
          "sound e_common_level_up", "sound e_game_fill", "vibrate", "cells filled, 3 cube lights", "clear style 3",
          "clear style 3", "clear style 3"}},
    };
    // Sounds at the release: the score pop-up's (a plain one for one line, the combo pop-up's for more).
    Settings::set(Settings::kFirstClear, true);
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.name);
        Settings::set(Settings::kVibrateOn, s.vibrateOn);
        // No points level or player level rises on the way: their pages have tests of their own.
        LevelManager::shared()->curLevelScore = 0;
        GameScene* game = enterWith(s.filled, s.tray, 140, {{"plv", 1}, {"pexp", 0}});
        std::vector<std::string> trace;
        const std::vector<bool>& grid = game->drawer->getShapeByIndex(s.slot)->data.cells;
        const auto placed = std::count(grid.begin(), grid.end(), true);
        const SavedData before = StateManager::shared()->getSavedData();
        CounterOrder order;
        dragOver(game, s.slot, s.cell);
        audio->clear();
        testing_jni::JavaSide::takeCalls();
        release();

        int cleared = 0;
        for (const int start : s.lineStarts) {
            cleared += game->boardModel.filled[static_cast<size_t>(start)] ? 0 : 1;
        }
        trace.push_back("model: placed " + std::to_string(placed) + ", lines cleared " + std::to_string(cleared));
        trace.push_back(order.heard);
        trace.push_back("score " + std::to_string(game->score));
        const SavedData& after = StateManager::shared()->getSavedData();
        const int combos = (after.combo2 - before.combo2) + (after.combo3 - before.combo3) +
                           (after.combo4 - before.combo4) + (after.combo5 - before.combo5) +
                           (after.combo6 - before.combo6);
        trace.push_back("combos +" + std::to_string(combos));
        // The day's score thresholds depend on what earlier tests scored today; they have tests of their own.
        for (const json& e : testing_jni::JavaSide::takeEvents()) {
            const std::string name = e.at(0).get<std::string>();
            if (name.rfind("Game_score_", 0) != 0) {
                trace.push_back("event " + name);
            }
        }

        size_t sounds = 0;
        const auto takeSounds = [&] {
            const std::vector<std::string> played = audio->playedPaths();
            for (; sounds < played.size(); ++sounds) {
                trace.push_back("sound " + std::filesystem::path(played[sounds]).stem().string());
            }
        };
        takeSounds();

        // Frame by frame until the landing and the start of the clear.
        bool filledSeen = false;
        int trayPieces = 3 - 1;
        std::vector<bool> styleSeen(s.lineStarts.size(), false);
        for (int frame = 0; frame < 90; ++frame) {
            harness.step();
            // The tray is told of the landing before the scene: a new set is dealt first.
            int pieces = 0;
            for (int slot = 0; slot < 3; ++slot) {
                pieces += game->drawer->getShapeByIndex(slot) != nullptr ? 1 : 0;
            }
            if (pieces != trayPieces) {
                trayPieces = pieces;
                trace.push_back("tray " + std::to_string(pieces));
            }
            takeSounds();
            for (const json& call : testing_jni::JavaSide::takeCalls()) {
                if (call.value("method", "") == "vibrate") {
                    trace.push_back("vibrate");
                }
            }
            // The placed cells are filled and lit on the landing frame (and start to clear on it).
            const int lights = cubeLights(game);
            if (!filledSeen && lights > 0) {
                filledSeen = true;
                trace.push_back("cells filled, " + std::to_string(lights) +
                                (lights == 1 ? " cube light" : " cube lights"));
            }
            for (size_t i = 0; i < s.lineStarts.size(); ++i) {
                const std::string style = clearStyleOf(game->cells[static_cast<size_t>(s.lineStarts[i])]);
                if (!styleSeen[i] && !style.empty()) {
                    styleSeen[i] = true;
                    trace.push_back(style);
                }
            }
        }
        EXPECT_EQ(trace, s.trace);

        // The save holds the move.
        const json saved = savedFile();
        EXPECT_EQ(saved.at("csc").get<int>(), game->score);
        EXPECT_FALSE(saved.at("fid").at(static_cast<size_t>(s.lineStarts[0])).get<bool>());
        EXPECT_FALSE(Settings::getBool(Settings::kFirstClear, true));
    }
}

} // namespace
