#pragma once

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <set>

class TangramBigPuzzle;
class TangramPuzzleData;

/// The player's tangram progress over the tables tangram_small and tangram_big of "game.db", with
/// in-memory copies for fast questions. Main thread only; created and loaded on first use.
class TangramUserData {
public:
    static TangramUserData* shared();

    /// Fills the total, the finished and the unlocked sets from the tables.
    void loadData();
    /// Forgets everything in memory and reloads from the tables (after the account wiped them).
    void clearData();

    [[nodiscard]] bool isFinished(const TangramBigPuzzle* puzzle);
    [[nodiscard]] bool isFinished(const TangramPuzzleData* puzzle);
    /// Finished small puzzles of the picture; read from the table on first request.
    [[nodiscard]] int getFinishedCount(const TangramBigPuzzle* puzzle);
    [[nodiscard]] bool isUnlocked(const TangramBigPuzzle* puzzle);
    [[nodiscard]] TangramBigPuzzle* getNextLockedBigPuzzle();

    void saveFinished(const TangramPuzzleData* puzzle, int seconds, int hints);
    void unlockBigPuzzle(const TangramBigPuzzle* puzzle);

    /// The "tangram" member of the cloud save; null before the first tangram game.
    [[nodiscard]] nlohmann::json getSavedDataByJson();
    /// Merges a downloaded value; never removes local progress.
    void updateData(const nlohmann::json& value);

    [[nodiscard]] int getTotalFinished() const { return m_totalFinished; }
    [[nodiscard]] const std::set<int>& getUnlockedIds() const { return m_unlocked; }
    [[nodiscard]] const std::set<int>& getFinishedIds() const { return m_finished; }

private:
    TangramUserData();

    /// Re-reads the picture's count from the table.
    void reloadFinishedCount(int bigId);

    std::set<int> m_unlocked;
    std::set<int> m_finished;
    std::map<int, int> m_finishedCounts;
    int m_totalFinished = 0;
};
