#pragma once

#include "engine/base/RefPtr.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

class TangramBigPuzzle;

/// The process-wide picture catalogue, read from entry "conf" of "data.bin". Its list order is the
/// unlock order. Main thread only; created on first use, never destroyed.
class TangramPuzzleStore {
public:
    static TangramPuzzleStore* shared();

    /// True from player level 10, or once the first tangram game was started or progress restored.
    [[nodiscard]] bool isUnlockTangram() const;

    /// Loads the local catalogue unless one is loaded; done(list not empty), before returning.
    void loadBigPuzzles(const std::function<void(bool)>& done);
    void loadLocalPuzzles(const std::function<void(bool)>& done);
    /// From the admin API; without a configured admin token (our build) done(false) at once.
    void loadRemotePuzzles(const std::function<void(bool)>& done);

    [[nodiscard]] const std::vector<engine::RefPtr<TangramBigPuzzle>>& getBigPuzzles() const { return m_bigPuzzles; }
    [[nodiscard]] const std::string& getReleaseTag() const { return m_releaseTag; }

    [[nodiscard]] TangramBigPuzzle* getBigPuzzleById(int id) const;
    /// Null for the first picture and for one not in the list.
    [[nodiscard]] TangramBigPuzzle* getPreviousBigPuzzle(const TangramBigPuzzle* puzzle) const;
    [[nodiscard]] TangramBigPuzzle* getFrontLockedBigPuzzle() const;
    /// 0-based position, or -1.
    [[nodiscard]] int indexOf(const TangramBigPuzzle* puzzle) const;
    [[nodiscard]] bool isAllPuzzlesUnlock() const;
    [[nodiscard]] int getCurPuzzleUnlockKeys() const;
    [[nodiscard]] bool isHaveUnlockBigPuzzle() const;
    [[nodiscard]] bool canUnlockBigPuzzle(int index) const;

    /// Drops the catalogue (tests load fixtures into a fresh state).
    void resetForTesting();
    /// Reads a catalogue value as the local load does; answers whether the list is now non-empty.
    bool appendCatalogue(const nlohmann::json& value);

private:
    TangramPuzzleStore() = default;

    std::string m_releaseTag;
    std::vector<engine::RefPtr<TangramBigPuzzle>> m_bigPuzzles;
};
