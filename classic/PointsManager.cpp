/*
 * Keeps the points level and turns earned points into level rises, one page at a time. Adding
 * points starts a check that notifies the listeners, compares the experience with the need and, on
 * a rise, shows a page whose exit callback starts the next check. The chain therefore spans many
 * frames, and its state lives in the fields between checks.
 */
#include "classic/PointsManager.h"

#include "engine/base/Log.h"

#include "framework/scene/NodeTemplates.h"

#include "analytics/Stats.h"
#include "classic/PointsUpAnimation.h"
#include "classic/StateManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int, 23> kNeedEntries = {150, 250, 250, 250, 300, 300, 300, 350, 350, 350, 400, 400,
                                              400, 450, 450, 450, 500, 500, 500, 550, 550, 550, 600};

// Levels count from 1: level 1 reads 150, and level 23 and above read 600.
int needEntry(int level) {
    const auto last = static_cast<int>(kNeedEntries.size());
    return kNeedEntries[static_cast<size_t>(std::clamp(level, 1, last) - 1)];
}

int multiplierOf(int level) {
    return std::clamp(level, 1, 10);
}

} // namespace

PointsManager* PointsManager::shared() {
    static auto* instance = new PointsManager();
    return instance;
}

// Level 3 needs 3 * 250 = 750; level 12 needs 10 * 400 = 4000, as the multiplier stops at 10.
int PointsManager::getLevelUpNeedExp(int level) {
    return multiplierOf(level) * needEntry(level);
}

// Level 3 with 300 points inside it gives 150 + 250 + 300 / 3 = 500. The division drops any
// remainder.
int PointsManager::convertToOriginScore(int level, int exp) {
    // Every level from the last table entry on adds the same entry; summing in 64 bits keeps huge levels exact.
    const auto tableLevels = static_cast<int>(kNeedEntries.size());
    int64_t sum = 0;
    for (int l = 1; l < std::min(level, tableLevels); ++l) {
        sum += needEntry(l);
    }
    if (level > tableLevels) {
        // For level 25 the loop has summed levels 1 to 22, and this adds 2 * 600 for levels 23 and
        // 24.
        sum += static_cast<int64_t>(level - tableLevels) * kNeedEntries.back();
    }
    sum += exp / multiplierOf(level);
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int PointsManager::getScoreMultiple() const {
    return multiplierOf(pointLevel);
}

void PointsManager::increaseScore(int points) {
    pointExp += points;
    showLevelUpAnimIfNeeded();
}

bool PointsManager::riseIfDue() {
    // Told before the rise, so listeners see the old level with its need met and draw a full bar
    // while the page is up.
    notifyExperience();
    const int need = getLevelUpNeedExp(pointLevel);
    if (pointExp < need) {
        isLevelUpShowing = false;
        if (onLevelUpFinished) {
            // Cleared before the call: the callback may set the next one.
            std::function<void()> done = std::move(onLevelUpFinished);
            onLevelUpFinished = nullptr;
            done();
        }
        return false;
    }
    ++pointLevel;
    // The surplus carries over: 340 points at level 1 leave 190 at level 2, short of its need of
    // 500.
    pointExp -= need;
    isLevelUpShowing = true;
    // The page reads the level while it is being built, so the rise must come first.
    const bool waiting = showPage();
    const float duration = StateManager::shared()->getSavedData().duration;
    Stats::onEvent("level_up_clear",
                   nlohmann::json{{"duration", static_cast<double>(duration - levelDuration)}, {"clear", pointLevel}});
    levelDuration = duration;
    return !waiting;
}

bool PointsManager::showPage() {
    PointsUpAnimation* page = tessera::show<PointsUpAnimation>();
    if (page == nullptr) {
        // The level has risen all the same; a chain that waited for a page nobody shows would never end.
        engine::logAt(engine::LogLevel::Warning,
                      "PointsManager: no points-up page for level %d (no scene on screen, or it cannot be built)",
                      pointLevel);
        return false;
    }
    page->setOnExitCallback([this] { showLevelUpAnimIfNeeded(); });
    return true;
}

void PointsManager::showLevelUpAnimIfNeeded() {
    // Loops only when a rise got no page; otherwise the page's exit callback comes back here.
    while (riseIfDue()) {
    }
}

float PointsManager::getCurrentProgress() const {
    const auto progress = static_cast<float>(pointExp) / static_cast<float>(getLevelUpNeedExp(pointLevel));
    return std::clamp(progress, 0.01f, 1.0f);
}

void PointsManager::clearLevel() {
    pointLevel = 1;
    pointExp = 0;
    levelDuration = 0;
    notifyExperience();
}

void PointsManager::notifyExperience() {
    for (PointsListener* listener : listeners) {
        listener->onGetExperience();
    }
}

void PointsManager::increaseLevelWithoutAnim() {
    // Listeners hear of a full bar at the old level; the rise that follows sends no notice of its
    // own.
    pointExp = getLevelUpNeedExp(pointLevel);
    notifyExperience();
    ++pointLevel;
    pointExp = 0;
}

void PointsManager::addListener(PointsListener* listener) {
    listeners.push_back(listener);
}

void PointsManager::removeListener(PointsListener* listener) {
    // Removes one entry, so a listener added twice is still called once; an unknown one is
    // ignored.
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end()) {
        listeners.erase(it);
    }
}
