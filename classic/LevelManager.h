#pragma once

/// The player's level and experience, kept in the settings.
///
/// Not built yet: only the level, read once from "cur_level" (1 for a new player).
class LevelManager {
public:
    static LevelManager* shared();

    /// Player level, at least 1.
    int curLevel = 1;

private:
    LevelManager();
};
