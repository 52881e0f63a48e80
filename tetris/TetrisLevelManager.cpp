/*
 * Turns points into falling speed and levels. addScore feeds the same points into both counters,
 * and showLevelUpAnimIfNeeded settles them and tells the listener, whose `done` callback carries
 * on with any further level.
 */
#include "tetris/TetrisLevelManager.h"

#include "tetris/TetrisLevelListener.h"

#include <algorithm>

int getTetrisLevelUpNeedExp(int level) {
    // Unsigned on purpose: 0 and below wrap to a huge index and take the last entry.
    const unsigned index =
        std::min(static_cast<unsigned>(level - 1), static_cast<unsigned>(kTetrisLevelUpExp.size() - 1));
    return kTetrisLevelUpExp[index];
}

TetrisLevelManager* TetrisLevelManager::shared() {
    static auto* instance = new TetrisLevelManager();
    return instance;
}

void TetrisLevelManager::initScore(int score, int newLevel, int newExp) {
    // A score of 12345 gives 12 steps and 345 points, and so a delay of 0.5 s; the floor of 0.4 s
    // is reached at 14 steps.
    speedSteps = score / 1000;
    stepPoints = score % 1000;
    exp = newExp;
    level = newLevel;
}

void TetrisLevelManager::addScore(int points) {
    stepPoints += points;
    exp += points;
    showLevelUpAnimIfNeeded();
}

float TetrisLevelManager::getDelay() const {
    return std::max(1.1f - 0.05f * static_cast<float>(speedSteps), 0.4f);
}

int TetrisLevelManager::getLevelUpNeedExp(int forLevel) const {
    return getTetrisLevelUpNeedExp(forLevel);
}

void TetrisLevelManager::showLevelUpAnimIfNeeded() {
    if (stepPoints > 999) {
        ++speedSteps;
        stepPoints -= 1000;
        if (listener != nullptr) {
            listener->onTetrisDelayChanged(getDelay());
        }
    }
    const int need = getTetrisLevelUpNeedExp(level);
    if (exp < need) {
        if (listener != nullptr) {
            listener->onTetrisScoreChanged(level, exp, false, [] {});
        }
        return;
    }
    // The counters change before the listener is called, so `done` may run at once. With 650 at
    // level 1, the first check leaves 450 at level 2, the next 50 at level 3, and the one after
    // that reports no level-up.
    exp -= need;
    ++level;
    if (listener != nullptr) {
        listener->onTetrisScoreChanged(level, exp, true, [this] { showLevelUpAnimIfNeeded(); });
    }
}
