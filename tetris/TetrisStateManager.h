#pragma once

#include "classic/IVec2.h"
#include "tetris/TetrisSavedData.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class TetrisDrawer;
class TetrisShape;
struct TetrisFillData;

/// The falling-block game kept across visits and restarts, in "TetisState" (spelled so) in the writable folder,
/// rewritten whole after every step of play. Encoding runs on the main thread; the write goes to the IO queue
/// through the engine's atomic file writer, so a kill mid-write keeps the previous game. At most one write of
/// the file waits on the queue: a save made while one waits replaces its bytes (last save wins).
/// Process-wide through shared(), created on first use (which loads the file) and never freed. Main thread.
class TetrisStateManager {
public:
    static TetrisStateManager* shared();

    /// An empty record (level 1); call loadData() to read the file. Tests restart the store with one.
    TetrisStateManager();

    /// A missing file leaves the defaults; one that does not decode logs "Invalid state file" and leaves them.
    void loadData();
    void saveData();
    /// A positive score and a full queue (six entries) of valid patterns.
    [[nodiscard]] bool hasSavedGame() const;
    /// Records the board, the queue, the falling piece (null for none) and its cell, then saves.
    void saveGameState(const TetrisFillData& board, const TetrisDrawer& queue, IVec2 position,
                       const TetrisShape* shape);
    /// Forgets the game in progress (the best score and the falling-piece entry stay) and saves.
    void clearGameState();
    /// Forgets the game and the best score, saving both steps.
    void clearData();
    /// Raises the best score with it. Memory only, as are the next two.
    void setScore(int score);
    void saveLevel(int level, int exp);
    void increaseDuration(float seconds);

    [[nodiscard]] int getBestScore() const { return m_data.bestScore; }
    [[nodiscard]] int getScore() const { return m_data.score; }
    [[nodiscard]] int getLevel() const { return m_data.level; }
    [[nodiscard]] int getExp() const { return m_data.exp; }
    [[nodiscard]] const std::vector<bool>& getFillData() const { return m_data.fillData; }
    [[nodiscard]] const std::vector<int>& getFillDecors() const { return m_data.fillDecors; }
    [[nodiscard]] const std::vector<TetrisShapeSaveData>& getShapeData() const { return m_data.shapeData; }
    [[nodiscard]] const TetrisSavedData& getSavedData() const { return m_data; }

    /// True while the classic player level is below 5.
    [[nodiscard]] bool isLocked() const;

    /// Writes of the file the IO queue has run, and how many wait there now (0 or 1). Any thread.
    [[nodiscard]] long getWritesDone() const;
    [[nodiscard]] int getWritesWaiting() const;

    /// The file's path: the writable folder + "TetisState".
    [[nodiscard]] static std::string statePath();

private:
    struct WriteSlot;

    TetrisSavedData m_data;
    // Shared with the queued task, which may run after a test's instance is gone.
    std::shared_ptr<WriteSlot> m_slot;
};
