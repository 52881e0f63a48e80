/*
 * Compares the classic mode's current level with the unlock level on each call.
 */
#include "tetris/TetrisStateManager.h"

#include "classic/LevelManager.h"

TetrisStateManager* TetrisStateManager::shared() {
    static TetrisStateManager instance;
    return &instance;
}

bool TetrisStateManager::isLocked() const {
    return LevelManager::shared()->curLevel < kUnlockLevel;
}
