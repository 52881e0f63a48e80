#pragma once

#include <functional>

/// Hears the falling-block mode's gravity and level changes (the scene). Not owned by the manager.
class TetrisLevelListener {
public:
    /// The new gravity interval in seconds.
    virtual void onTetrisDelayChanged(float delay) = 0;
    /// The level and the experience within it; call `done` once the change has been shown (after a level-up
    /// that runs the next check).
    virtual void onTetrisScoreChanged(int level, int exp, bool levelUp, std::function<void()> done) = 0;

protected:
    ~TetrisLevelListener() = default;
};
