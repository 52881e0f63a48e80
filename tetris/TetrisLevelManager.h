#pragma once

#include <array>

class TetrisLevelListener;

/// Experience needed to leave each level; the last entry serves every later level.
inline constexpr std::array<int, 14> kTetrisLevelUpExp = {200, 400, 400, 500, 500, 600, 600,
                                                          600, 600, 800, 800, 800, 800, 1000};

/// The table entry for `level`; a level of 0 or less also takes the last entry.
int getTetrisLevelUpNeedExp(int level);

/// The two counters of the falling-block mode: 1000-point speed steps (the gravity interval) and the experience
/// toward the next level. Reports to one listener. Process-wide, created on first use, never freed; main thread.
class TetrisLevelManager {
public:
    static TetrisLevelManager* shared();

    /// Sets the counters from a saved game; reports nothing.
    void initScore(int score, int level, int exp);
    void addScore(int points);
    /// At most one speed step and one level per check; a level-up's `done` runs the next check.
    void showLevelUpAnimIfNeeded();
    /// max(1.1 - 0.05 * steps, 0.4) seconds.
    [[nodiscard]] float getDelay() const;
    [[nodiscard]] int getLevelUpNeedExp(int level) const;

    /// Plain pointer, set by the scene and cleared when it leaves.
    TetrisLevelListener* listener = nullptr;
    int speedSteps = 0;
    int stepPoints = 0;
    int exp = 0;
    int level = 0;

private:
    TetrisLevelManager() = default;
};
