#pragma once

// Moving tray pieces as a finger does (down on the slot, moves, up) on the real classic scene, so that tests
// read as moves: "drag slot 0 onto (4, 4)".

#include "GameSceneFixture.h"

#include "engine/scene/Sprite.h"

#include "classic/Drawer.h"
#include "classic/Shape.h"

#include <string>
#include <vector>

namespace classictest {

inline bool hasEvent(const nlohmann::json& events, const std::string& name) {
    for (const nlohmann::json& e : events) {
        if (e.at(0).get<std::string>() == name) {
            return true;
        }
    }
    return false;
}

inline int countEvent(const nlohmann::json& events, const std::string& name) {
    int n = 0;
    for (const nlohmann::json& e : events) {
        n += e.at(0).get<std::string>() == name ? 1 : 0;
    }
    return n;
}

/// fid and dec of a board filled at the given cells with decor 1.
inline nlohmann::json boardWith(const std::vector<int>& filledCells) {
    std::vector<bool> fid(100, false);
    std::vector<int> dec(100, 0);
    for (const int i : filledCells) {
        fid[static_cast<size_t>(i)] = true;
        dec[static_cast<size_t>(i)] = 1;
    }
    return {{"fid", fid}, {"dec", dec}};
}

/// Saved tray entries of decor 1 in slot order.
inline nlohmann::json tray(const std::vector<std::string>& pieces) {
    nlohmann::json shapes = nlohmann::json::array();
    for (size_t i = 0; i < pieces.size(); ++i) {
        shapes.push_back({{"pos", static_cast<int>(i)}, {"dec", 1}, {"spe", 0}, {"raw", pieces[i]}});
    }
    return shapes;
}

/// The cells of a row, all but one.
inline std::vector<int> rowBut(int row, int hole) {
    std::vector<int> cells;
    for (int x = 0; x < 10; ++x) {
        if (x != hole) {
            cells.push_back(x + 10 * row);
        }
    }
    return cells;
}

class TouchDragTest : public GameSceneTest {
protected:
    GameScene* enterWith(const std::vector<int>& filledCells, const std::vector<std::string>& pieces, int score = 10,
                         const nlohmann::json& extra = nlohmann::json::object()) {
        nlohmann::json state = boardWith(filledCells);
        state["csc"] = score;
        state["shd"] = tray(pieces);
        for (const auto& [key, value] : extra.items()) {
            state[key] = value;
        }
        writeState(state);
        GameScene* game = enter();
        testing_jni::JavaSide::takeCalls();
        return game;
    }

    /// Picks up the piece of slot and holds it, the lift settled; answers the anchor's offset from the finger.
    engine::Vec2 pickUp(GameScene* game, int slot) {
        m_finger = game->drawer->getShapeWorldPosition(slot);
        harness.touchDown(m_finger);
        harness.advance(0.5f);
        EXPECT_NE(game->selectedShape, nullptr);
        return game->selectedShape != nullptr ? game->selectedShape->getShapeAnchorPos() - m_finger : engine::Vec2();
    }

    /// Moves the finger in a few steps to target.
    void moveTo(const engine::Vec2& target) {
        const engine::Vec2 from = m_finger;
        for (int i = 1; i <= 4; ++i) {
            m_finger = from + (target - from) * (static_cast<float>(i) / 4.0f);
            harness.touchMove(m_finger);
            harness.step();
        }
    }

    /// Drags the piece of slot so that its anchor lands on cell, without releasing.
    void dragOver(GameScene* game, int slot, IVec2 cell) {
        const engine::Vec2 offset = pickUp(game, slot);
        moveTo(game->metrics.getCellCenter(cell) - offset);
    }

    /// Drags and releases; the piece lands and settles.
    void dragTo(GameScene* game, int slot, IVec2 cell) {
        dragOver(game, slot, cell);
        release();
        harness.advance(1.5f);
    }

    void release() { harness.touchUp(m_finger); }

    engine::Vec2 m_finger;
};

} // namespace classictest
