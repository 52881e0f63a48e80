#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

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

/// The saved classic game and the score records, process-wide; created on first use and never freed.
/// Main thread only.
/// For now it holds the running game in memory; the file "state", the records table and the cloud merge join
/// when the IO queue and the game database land.
class StateManager {
public:
    static StateManager* shared();

    [[nodiscard]] const SavedData& getSavedData() const;
    [[nodiscard]] nlohmann::json getSavedDataJson() const;
    /// Ends the running game, then reads the object into the record key by key.
    void setSavedData(const nlohmann::json& data);
    void clearGameState();

private:
    StateManager() = default;
    SavedData m_data;
};
