#pragma once

#include <functional>
#include <vector>

/// Told when the points level or its experience may have changed.
class PointsListener {
public:
    virtual void onGetExperience() = 0;

protected:
    ~PointsListener() = default;
};

/// The points level of the running classic game: its need table, the score multiplier and the chain of
/// points-up pages. Process-wide, created on first use and never freed. Main thread only.
class PointsManager {
public:
    static PointsManager* shared();

    /// min(level, 10) times the table entry of the level (levels from 23 use the last entry; below 1 the first).
    static int getLevelUpNeedExp(int level);
    /// The unmultiplied score worth points level `level` with `exp` multiplied points inside it.
    static int convertToOriginScore(int level, int exp);

    /// `pointLevel` clamped to 1..10.
    [[nodiscard]] int getScoreMultiple() const;
    /// `points` are the multiplied points of one placement.
    void increaseScore(int points);
    /// Raises the level once when its need is reached and starts the points-up page; the chain ends at the first
    /// check that finds no rise, where `onLevelUpFinished` runs once. While there is no page to wait for, the
    /// next check runs at once.
    void showLevelUpAnimIfNeeded();
    /// `pointExp` over the need of `pointLevel`, clamped to 0.01..1.
    [[nodiscard]] float getCurrentProgress() const;
    void clearLevel();
    void notifyExperience();
    void increaseLevelWithoutAnim();

    /// Not owned; duplicates are kept. Listeners must not add or remove listeners while being called.
    void addListener(PointsListener* listener);
    void removeListener(PointsListener* listener);

    std::vector<PointsListener*> listeners;
    bool isLevelUpShowing = false;
    /// One-shot: cleared after it runs at the end of a chain.
    std::function<void()> onLevelUpFinished;
    int pointLevel = 1;
    int pointExp = 0;
    /// The game's play time (seconds) when the level last rose.
    float levelDuration = 0;

private:
    PointsManager() = default;
    /// Raises the level when due; true when it rose and no page was shown to wait for.
    bool riseIfDue();
    /// The points-up page on the scene on screen, whose exit runs the next check; false when none could be made.
    bool showPage();
};
