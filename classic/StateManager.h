#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class Drawer;
struct FillData;

/// A best score of a period; type 0 and score 0 mean none.
struct HighScore {
    enum TYPE { kNone = 0, kToday = 1, kThisWeek = 2, kThisMonth = 3, kThisYear = 4, kAllTime = 5 };
    int type = kNone;
    int score = 0;
};

/// One piece of the tray: slot 0 to 2, or 100 for the holder.
struct ShapeSaveData {
    int slot = 0;
    int decor = 0;
    /// 100 when the piece carries a coin block.
    int specialDecor = 0;
    std::string cells;
};

/// The running classic game. curScore of 0 or less means there is no game to resume.
struct SavedData {
    int pointLevel = 1;
    int pointExp = 0;
    int highScore = 0;
    int curScore = 0;
    int shapeCount = 1;
    int holderUsed = 0;
    int rotateUsed = 0;
    int exchangeUsed = 0;
    int resumeCount = 0;
    int combo2 = 0;
    int combo3 = 0;
    int combo4 = 0;
    int combo5 = 0;
    int combo6 = 0;
    float duration = 0;
    float levelDuration = 0;
    bool continueUsed = false;
    std::vector<bool> fillData;
    std::vector<int> fillDecors;
    std::vector<ShapeSaveData> shapeData;
};

/// The 20 keys of the saved game; encode with classic_detail::toMsgpackWide so the floats stay 64-bit.
void to_json(nlohmann::json& j, const SavedData& data);
/// Tolerant: every key optional and taken only with the expected kind; tray entries with a malformed cells text
/// are dropped (logged). Returns false when `j` is not an object.
bool readSavedData(const nlohmann::json& j, SavedData& data);

/// Best of today, this week (Monday to Sunday), this month, this year and all time in "game.db", by the local
/// date of the engine's wall clock and time zone. 0 when there is no row or the query fails.
int loadBestOfThisDay();
int loadBestOfThisWeek();
int loadBestOfThisMonth();
int loadBestOfThisYear();
int loadBestOfAll();

/// The saved classic game (file "state" in the writable directory) and the best scores per day (table records of
/// "game.db"). Process-wide, created on first use (which loads both) and never freed. Main thread only; the file
/// is written on the IO queue, each save replacing the whole file atomically, so the last save wins.
class StateManager {
public:
    static StateManager* shared();

    /// Rereads the file and the bests. A missing file or one that does not decode leaves a new record (the latter
    /// logs "Invalid state file"); a key missing or of the wrong kind keeps its new-record value. The reward
    /// accumulators "rwdc" and "rwda" go to RewardHelper, which keeps its own value for a bad one; saves write
    /// them back from there.
    void loadData();
    /// Encodes on the calling thread, writes on the IO queue; a failed write is logged and the next save retries.
    void saveData();
    /// Stores the board, the tray's entries (in tray order), its deal counter and the score, then saves.
    void saveGameState(const FillData& board, const std::vector<ShapeSaveData>& tray, int shapeCount, int score);
    /// The same with the tray's entries and deal counter; a null tray saves an empty one.
    void saveGameState(const FillData& board, Drawer* drawer, int score);
    /// Ends the running game (the high score and the level-up mark stay), resets the points level and saves.
    void clearGameState();
    /// Wipes the high score, every record row and the running game.
    void clearData();

    [[nodiscard]] const SavedData& getSavedData() const;
    void setHightScore(int score);
    void setContinueUsed();
    void increaseHolderUseCount();
    void increaseRotateUseCount();
    void increaseExchangeUseCount();
    void increaseResumeCount();
    /// Counts a placement that cleared `lines` lines, 2 to 6; other values are ignored.
    void increaseCombo(int lines);
    void increaseDuration(float seconds);

    /// The 20 keys of the record, without the reward accumulators.
    [[nodiscard]] nlohmann::json getSavedDataJson() const;
    /// Ends the running game, then reads the object into the record key by key without saving again and without
    /// touching the points level. Logs "Invalid state." when `data` is not an object.
    void setSavedData(const nlohmann::json& data);
    /// True once the finished games reach the remote value "show_notification".
    [[nodiscard]] bool isNeedShowNotification() const;

    /// Rebuilds the five bests, types 1 to 5 in order, from the database.
    void reloadHighScore();
    /// Always five entries once loaded, types 1 to 5 in order.
    [[nodiscard]] const std::vector<HighScore>& getHighScores() const;
    [[nodiscard]] int getBestOfThisWeek() const;
    [[nodiscard]] int getBestOfThisMonth() const;
    [[nodiscard]] int getBestOfAll() const;
    /// The best with the greatest score below `score` (a tie goes to the longer period); none when no best is below.
    [[nodiscard]] HighScore getBreakHighScore(int score) const;
    /// The best with the lowest score above `score` (a tie goes to the longer period); the all-time best when none
    /// is above.
    [[nodiscard]] HighScore getNextHighScore(int score) const;
    /// Records a finished game as today's best when it beats the stored one (one statement, so a failed read cannot
    /// lower a record), and raises the bests in memory. A score of 0 or less records nothing.
    void updateDateRecords(int score);

    /// The rows holding today's, this week's, month's, year's and the all-time best as {date: record}; null when
    /// the table is empty.
    [[nodiscard]] nlohmann::json getSavedDataByJson() const;
    /// Merges downloaded day bests, keeping the larger record per day; entries whose key is no real date
    /// ("yyyy-mm-dd") or whose value is not above 0 are skipped. False, with the entries before it merged, when a
    /// value is not a number or `records` is neither an object nor null: the caller abandons the reply. The bests
    /// are reloaded either way.
    [[nodiscard]] bool updateDataRecords(const nlohmann::json& records);

private:
    StateManager() = default;
    void resetGame();

    SavedData m_data;
    std::vector<HighScore> m_bests;
};
