#pragma once

#include "framework/widgets/TableViewCell.h"

namespace engine {
class Label;
class Scale9Sprite;
class Sprite;
} // namespace engine

class Avatar;
struct RankUser;

/// One row of a board, built from "layout/leaderboard/leaderboard_cell.xml"; reused by the table for any row.
/// Main thread.
class LeaderboardCell : public tessera::TableViewCell {
public:
    /// Points of every row of a board, the spinner row included.
    static constexpr float CELL_HEIGHT = 138;

    using tessera::TableViewCell::init;

    /// The row is not used: the table rebinds the cell for whichever row it shows. False when the layout is
    /// missing (logged).
    virtual bool init(int row);
    /// A rank or score below 1 shows the background only.
    void bindUser(int row, const RankUser& user, bool isSelf);
    /// Only the background of the row position; the flag is not used.
    void updateBg(int row, bool selected = false);

    [[nodiscard]] engine::Label* getNameLabel() const { return m_name; }
    [[nodiscard]] engine::Label* getMeLabel() const { return m_me; }
    [[nodiscard]] engine::Label* getBigScore() const { return m_bigScore; }

private:
    engine::Scale9Sprite* m_bg = nullptr;
    engine::Sprite* m_rankIcon = nullptr;
    engine::Label* m_rankNumber = nullptr;
    Avatar* m_avatar = nullptr;
    engine::Label* m_name = nullptr;
    engine::Label* m_score = nullptr;
    engine::Label* m_bigScore = nullptr;
    engine::Scale9Sprite* m_selfFrame = nullptr;
    engine::Label* m_me = nullptr;
};
