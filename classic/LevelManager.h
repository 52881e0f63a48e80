#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <vector>

/// Told after the player level or its experience changed.
class LevelListener {
public:
    virtual void onGetExperience() = 0;

protected:
    ~LevelListener() = default;
};

/// The player level, process-wide; created on first use and never freed. Main thread only.
/// Level, experience and table version are kept in the settings and written after every change.
class LevelManager {
public:
    static LevelManager* shared();

    /// Need of `level` under table version `config` (2 is in force; 1 a table; anything else the old formula).
    static int getLevelUpExp(int config, int level);

    /// Brings experience recorded under an older table to the table in force.
    void handleExpMatch();
    /// At least 0.001; above 1 between a gain and the level-up that follows.
    [[nodiscard]] float getCurrentProgress() const;
    void addExp(int exp, const std::function<void()>& onDone);
    /// One level-up per step, each with its reward; the next step waits for the level-up animation's "callback",
    /// or runs at once when no classic scene can show one. onDone runs once, after the last.
    void showLevelUpAnimationIfNeeded(const std::function<void()>& onDone);

    /// Listeners are not owned; they must not add or remove listeners while being called.
    void addListener(LevelListener* listener);
    void removeListener(LevelListener* listener);
    void notifyExperience();
    void saveData();
    /// Rereads the settings without converting (right after the account store wiped them).
    void clearData();

    [[nodiscard]] nlohmann::json getSavedDataByJson() const;
    /// Adopts the downloaded (level, experience) pair when it is ahead of the local one.
    void updateData(const nlohmann::json& level);

    std::vector<LevelListener*> listeners;
    int curLevel = 1;
    int curLevelScore = 0;
    int curLevelConfig = 0;

private:
    LevelManager();
    void readSettings();
};
