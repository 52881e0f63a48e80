#pragma once

#include "engine/base/RefPtr.h"
#include "engine/io/TaskPool.h"
#include "engine/render/SpriteFrameCache.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"

#include "classic/ClassicNodeFixture.h"
#include "classic/detail/MsgPack.h"
#include "tetris/TetrisCellSprite.h"
#include "tetris/TetrisDrawer.h"
#include "tetris/TetrisLevelManager.h"
#include "tetris/TetrisMetrics.h"
#include "tetris/TetrisSavedData.h"
#include "tetris/TetrisScene.h"
#include "tetris/TetrisShape.h"
#include "tetris/TetrisStateManager.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tetristest {

/// A saved game written to "TetisState" before the scene is made, so the scene reads it through its own
/// restore. Board rows top to bottom: '.' empty, '1' to '9' a block of that decor, 'c' a coin block.
struct Game {
    std::vector<std::string> board;
    std::vector<std::string> queue = {"11-11", "11-11", "11-11", "11-11", "11-11", "11-11"};
    std::string falling;
    IVec2 at{6, 3};
    int score = 100;
    int level = 1;
    int exp = 0;
    float duration = 0;
    int best = 0;
};

/// Sixteen empty rows with the given rows put in at the bottom.
inline std::vector<std::string> bottom(const std::vector<std::string>& rows) {
    std::vector<std::string> board(16 - rows.size(), std::string(12, '.'));
    board.insert(board.end(), rows.begin(), rows.end());
    return board;
}

inline void settle() {
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
}

inline TetrisSavedData recordOf(const Game& game) {
    TetrisSavedData data;
    data.level = game.level;
    data.exp = game.exp;
    data.score = game.score;
    data.bestScore = std::max(game.best, game.score);
    data.duration = game.duration;
    data.position = game.at;
    data.fallingShape = {1, game.falling};
    const std::vector<std::string> board = game.board.empty() ? bottom({}) : game.board;
    for (const std::string& row : board) {
        for (char c : row) {
            data.fillData.push_back(c != '.');
            data.fillDecors.push_back(c == 'c' ? 100 : (c == '.' ? 0 : c - '0'));
        }
    }
    for (const std::string& raw : game.queue) {
        data.shapeData.push_back({1, raw});
    }
    return data;
}

/// Writes the record and has the store read it, as a relaunch would.
inline void writeGame(const TetrisSavedData& data) {
    settle();
    const std::vector<uint8_t> bytes = classic_detail::toMsgpackWide(toJson(data));
    {
        std::ofstream out(TetrisStateManager::statePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TetrisStateManager::shared()->loadData();
}

inline void writeGame(const Game& game) {
    writeGame(recordOf(game));
}

/// No game to resume.
inline void forgetGame() {
    settle();
    std::filesystem::remove(TetrisStateManager::statePath());
    TetrisStateManager::shared()->loadData();
}

/// The store's record as read back from the file.
inline TetrisSavedData readBack() {
    settle();
    TetrisStateManager fresh;
    fresh.loadData();
    return fresh.getSavedData();
}

/// The board of the sprites, in the fixture's notation ('x' for any filled cell).
inline std::vector<std::string> spriteRows(const TetrisScene* scene) {
    std::vector<std::string> rows;
    for (int r = 0; r < 16; ++r) {
        std::string row;
        for (int c = 0; c < 12; ++c) {
            const TetrisCellSprite* cell = scene->getCellSprite(c, r);
            row += cell != nullptr && cell->filled ? 'x' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<std::string> modelRows(const TetrisFillData& board) {
    std::vector<std::string> rows;
    for (int r = 0; r < board.rows; ++r) {
        std::string row;
        for (int c = 0; c < board.columns; ++c) {
            row += board.isFilled(c, r) ? 'x' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

/// A running falling-block scene made from a saved game under the stepped clock.
template <typename Base = ::testing::Test> class TetrisSceneTestBase : public classictest::ClassicNodeTestBase<Base> {
protected:
    using Parent = classictest::ClassicNodeTestBase<Base>;

    void SetUp() override {
        Parent::SetUp();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/shop.plist");
        tessera::loadStrings();
        settle();
        TetrisLevelManager::shared()->listener = nullptr;
    }
    void TearDown() override {
        if (tetris) {
            this->harness.runScene(this->scene.get());
        }
        tetris = nullptr;
        settle();
        std::filesystem::remove(TetrisStateManager::statePath());
        TetrisStateManager::shared()->loadData();
        TetrisLevelManager::shared()->initScore(0, 1, 0);
        Parent::TearDown();
    }

    /// The scene for the game, run and stepped `start` seconds (the first piece or gravity waits 0.5 s).
    TetrisScene* play(const Game& game, float start = 0.6f) {
        writeGame(game);
        return enter(start);
    }
    TetrisScene* enter(float start = 0.6f) {
        tetris = tessera::create<TetrisScene>();
        if (!tetris) {
            ADD_FAILURE() << "no scene";
            return nullptr;
        }
        this->harness.runScene(tetris.get());
        if (start > 0) {
            this->harness.advance(start);
        }
        return tetris.get();
    }

    /// Centre of a board cell in world points.
    static engine::Vec2 cellCenter(IVec2 cell) { return TetrisMetrics::shared()->getCellCenter(cell); }
    IVec2 anchor() const { return tetris->getAnchorCell(tetris->getFallingShape()); }
    std::string pattern() const {
        return tetris->getFallingShape() != nullptr ? tetris->getFallingShape()->data.raw : std::string();
    }
    int played(const std::string& effect) const {
        int n = 0;
        for (const std::string& path : this->audio->playedPaths()) {
            n += path.size() >= effect.size() && path.compare(path.size() - effect.size(), effect.size(), effect) == 0;
        }
        return n;
    }
    /// A point on the board clear of the buttons, where drags start.
    static engine::Vec2 boardPoint() { return cellCenter({6, 8}); }

    engine::RefPtr<TetrisScene> tetris;
};

using TetrisSceneTest = TetrisSceneTestBase<>;

} // namespace tetristest
