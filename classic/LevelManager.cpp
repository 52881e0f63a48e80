/*
 * Turns gained experience into player levels. addExp adds the points and
 * showLevelUpAnimationIfNeeded spends them, one level's need per pass, until the rest is below the
 * next need. getLevelUpExp picks a table or formula by curLevelConfig, so stored experience has
 * meaning only together with that version; handleExpMatch converts it when the manager is first
 * used. Settings hold the state between runs, and updateData can replace it with a downloaded
 * pair.
 */
#include "classic/LevelManager.h"

#include "analytics/Stats.h"
#include "classic/LevelUpAnimation.h"
#include "shell/Settings.h"
#include "social/AccountStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Entry i is the need of level i + 1: level 1 needs 500, level 4 needs 1600. Levels past the end
// keep the last entry, 6000.
constexpr std::array<int, 30> kNeedV2 = {500,  800,  1200, 1600, 2000, 2200, 2400, 2600, 2800, 3000,
                                         3100, 3200, 3300, 3400, 3500, 3600, 3700, 3800, 3900, 4000,
                                         4200, 4400, 4600, 4800, 5000, 5200, 5400, 5600, 5800, 6000};
constexpr std::array<int, 31> kNeedV1 = {300,  500,  750,  1000, 1200, 1300, 1350, 1400, 1450, 1500, 1600,
                                         1700, 1800, 1900, 2000, 2100, 2200, 2300, 2400, 2500, 2600, 2700,
                                         3000, 3500, 4000, 4100, 4300, 4500, 5000, 5500, 6000};

struct FormulaRow {
    double exponent, factor, base;
};
constexpr std::array<FormulaRow, 7> kNeedV0 = {{{1.0, 20, 480},
                                                {1.5, 25, 600},
                                                {1.5, 30, 850},
                                                {1.5, 35, 1100},
                                                {2.0, 40, 1400},
                                                {2.0, 45, 2100},
                                                {2.0, 50, 3000}}};

constexpr int kMaxStoredExperience = 1000000;

template <size_t N> int tableNeed(const std::array<int, N>& table, int level) {
    // Levels below 1 do not occur; they take the first entry.
    const auto index = static_cast<size_t>(std::clamp(level, 1, static_cast<int>(N)) - 1);
    return table[index];
}

// Out-of-range numbers stick at the int limits, so 3000000000 gives 2147483647, and fractions are
// cut, 7.9 giving 7. Text, null, NaN and infinity give 0.
int readJsonInt(const nlohmann::json& v) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        // An unsigned value is capped before it becomes signed; one above the int64_t range would
        // otherwise turn negative and clamp to the wrong end.
        const auto wide = v.is_number_unsigned()
                              ? static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), INT32_MAX))
                              : v.get<int64_t>();
        return static_cast<int>(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        return std::isfinite(d) ? static_cast<int>(std::clamp(d, -2147483648.0, 2147483647.0)) : 0;
    }
    return 0;
}

} // namespace

LevelManager* LevelManager::shared() {
    static auto* instance = [] {
        auto* manager = new LevelManager();
        manager->handleExpMatch();
        return manager;
    }();
    return instance;
}

LevelManager::LevelManager() {
    readSettings();
}

void LevelManager::readSettings() {
    curLevel = Settings::getInt(Settings::kCurLevel, 1, 1, Settings::kCountMax);
    // A level's experience beyond any level's need plus a game's points is damage; a huge one would also
    // run the level-up chain for hundreds of thousands of levels.
    curLevelScore = Settings::getInt(Settings::kCurLevelScore, 0, 0, kMaxStoredExperience);
    curLevelConfig = Settings::getInt(Settings::kCurLevelConfig, 0, 0, 2);
}

int LevelManager::getLevelUpExp(int config, int level) {
    if (config == 2) {
        return tableNeed(kNeedV2, level);
    }
    if (config == 1) {
        return tableNeed(kNeedV1, level);
    }
    // Level 7 takes row 7 / 5 = 1 and step 2: 25 * 2^1.5 + 600 is about 670.7, doubled 1341.4,
    // rounded up to 1350. The clamp keeps the row index within 0..6; from level 30 on the need
    // stays 6000.
    const int b = std::clamp(level, 0, 30);
    const FormulaRow& row = kNeedV0[static_cast<size_t>(b / 5)];
    const int step = b % 5;
    const double grown = step == 0 ? 0.0 : row.factor * std::pow(static_cast<double>(step), row.exponent);
    return static_cast<int>(std::ceil((grown + row.base) * 2 / 10) * 10);
}

void LevelManager::handleExpMatch() {
    if (curLevelConfig == 2) {
        return;
    }
    const auto oldNeed = static_cast<float>(getLevelUpExp(curLevelConfig, curLevel));
    const auto newNeed = static_cast<float>(getLevelUpExp(2, curLevel));
    // Keeps the filled share of the bar, not the points: 375 of 750 at level 3 under version 1
    // becomes 600 of 1200. The new version is saved along with the score, or the next start would
    // scale it again.
    curLevelScore = static_cast<int>(static_cast<float>(curLevelScore) / oldNeed * newNeed);
    curLevelConfig = 2;
    saveData();
}

float LevelManager::getCurrentProgress() const {
    const auto need = static_cast<float>(getLevelUpExp(curLevelConfig, curLevel));
    return std::max(0.001f, static_cast<float>(curLevelScore) / need);
}

void LevelManager::addExp(int exp, const std::function<void()>& onDone) {
    // The sum is made in 64 bits and capped at int's maximum; a negative gain counts as zero. Even
    // a zero gain enters the chain, so onDone still runs.
    curLevelScore =
        static_cast<int>(std::min<int64_t>(int64_t{curLevelScore} + std::max(exp, 0), std::numeric_limits<int>::max()));
    showLevelUpAnimationIfNeeded(onDone);
}

void LevelManager::showLevelUpAnimationIfNeeded(const std::function<void()>& onDone) {
    // One level-up per pass: with an animation on screen the chain goes on from its "callback"; without one
    // (no classic scene) the reward is granted here and the next pass runs at once.
    while (true) {
        // Level 1 with 1400 points: 500 are spent to reach level 2, 800 to reach level 3, and the
        // remaining 100 are below the 1200 needed there, so the chain ends.
        const int need = getLevelUpExp(curLevelConfig, curLevel);
        if (curLevelScore < need) {
            if (onDone) {
                onDone();
            }
            AccountStore::shared()->uploadDataToServer([](bool) {});
            notifyExperience();
            saveData();
            return;
        }
        ++curLevel;
        curLevelScore -= need;
        LevelUpAnimation* animation = LevelUpAnimation::show();
        // An animation has already granted the reward by the time show() returns it; only the null
        // case grants it here, so a level-up pays once.
        if (animation != nullptr) {
            // onDone is captured by value, since the caller's reference may be gone when the
            // animation finishes. If the animation dies earlier, the surplus stays in
            // curLevelScore and the next addExp resumes the chain.
            animation->onFinished = [this, onDone] { showLevelUpAnimationIfNeeded(onDone); };
        } else {
            (void)grantLevelReward();
        }
        notifyExperience();
        saveData();
        if (curLevel < 8 || curLevel % 10 == 0) {
            Stats::onEvent("Level_clear_" + std::to_string(curLevel));
        }
        Stats::onEvent("Level_clear", nlohmann::json{{"level", curLevel}});
        Stats::setUserProperty("max_user_lv", std::to_string(curLevel));
        if (animation != nullptr) {
            return;
        }
    }
}

void LevelManager::addListener(LevelListener* listener) {
    listeners.push_back(listener);
}

void LevelManager::removeListener(LevelListener* listener) {
    // Removes one entry per call, and addListener does not filter duplicates; an unknown listener
    // is ignored.
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end()) {
        listeners.erase(it);
    }
}

void LevelManager::notifyExperience() {
    for (LevelListener* listener : listeners) {
        listener->onGetExperience();
    }
}

void LevelManager::saveData() {
    Settings::set(Settings::kCurLevel, curLevel);
    Settings::set(Settings::kCurLevelScore, curLevelScore);
    Settings::set(Settings::kCurLevelConfig, curLevelConfig);
}

void LevelManager::clearData() {
    readSettings();
}

nlohmann::json LevelManager::getSavedDataByJson() const {
    return {{"cur_level", curLevel}, {"cur_level_score", curLevelScore}};
}

void LevelManager::updateData(const nlohmann::json& level) {
    if (level.is_object()) {
        const int remoteLevel = level.contains("cur_level") ? readJsonInt(level["cur_level"]) : curLevel;
        const int remoteScore = level.contains("cur_level_score") ? readJsonInt(level["cur_level_score"]) : 0;
        // Compare as a pair: mixing the higher level with the other side's experience makes a state that never was.
        if (std::pair(remoteLevel, remoteScore) > std::pair(curLevel, curLevelScore)) {
            curLevel = std::max(remoteLevel, 1);
            curLevelScore = std::max(remoteScore, 0);
        }
    }
    saveData();
}
