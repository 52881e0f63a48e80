#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessera {

/// One item of a check-in reward; what `type` means is the derived manager's.
struct DailyCheckInRewardsItem {
    int32_t type = 0;
    int32_t count = 0;
};

/// The reward of one check-in day or one gift box.
struct DailyCheckInRewards {
    int32_t type = 0;
    std::vector<DailyCheckInRewardsItem> items;
};

/// Absent or malformed keys leave the defaults.
void from_json(const nlohmann::json& j, DailyCheckInRewardsItem& item);
void to_json(nlohmann::json& j, const DailyCheckInRewardsItem& item);
void from_json(const nlohmann::json& j, DailyCheckInRewards& rewards);
void to_json(nlohmann::json& j, const DailyCheckInRewards& rewards);
/// Reads {"configs": [{"items": [rewards...]}, ...]}: one list of rewards per element; for derived managers'
/// configuration. Anything malformed is skipped.
void from_json(const nlohmann::json& j, std::vector<std::vector<DailyCheckInRewards>>& configs);

/// Claims, by day number written as decimal text.
struct DailyCheckInRecord {
    std::map<std::string, bool> giftbox;
    std::map<std::string, bool> common;
};

/// Base of a daily check-in feature: counts one check-in per local calendar day in weeks of seven, says
/// when the dialog is due, works out which daily rewards and gift boxes are claimable, and keeps the claims
/// in "dailyCheckInRecord" of the writable directory. It grants nothing: a derived manager fills the reward
/// configuration and the gift-box schedule, shows its dialog and pays what getAvailableRewards() reports.
/// Counters live in Settings ("maple.continueCheckInDays", "maple.lastCheckInTime",
/// "maple.dailyCheckInShownTime"; the times are 32-bit seconds). Main thread only.
class DailyCheckInManagerBase {
public:
    enum DailyCheckInType {
        kCommon = 0,
        kGiftBox = 2,
    };

    DailyCheckInManagerBase();
    DailyCheckInManagerBase(const DailyCheckInManagerBase&) = delete;
    DailyCheckInManagerBase& operator=(const DailyCheckInManagerBase&) = delete;

    /// Daily: the "common" entry of the day, cycling (day 1 is the first). Gift box: the "giftbox" entry with
    /// the largest "day" below `day`. An empty reward when there is none.
    virtual DailyCheckInRewards getDailyCheckInRewards(int day, DailyCheckInType type);
    /// The gift-box days of the current stretch (at most five), from the schedule; cached until clearData().
    virtual std::vector<int> getCurGiftBoxesConfigs();
    virtual bool isLocked();
    /// Forgets every claim and the count, and deletes the claims file; the two times stay.
    virtual void clearData();

    void loadRecords();
    void saveRecords();
    [[nodiscard]] std::string getRecordFilePath() const;
    /// Trims the claims as loading does; saves when anything was trimmed.
    void tidyUp();
    /// Keeps the `n` largest days; false (no change) when there are no more than `n`.
    bool resizeRecords(std::map<std::string, bool>& records, int n);

    [[nodiscard]] bool hasRewardsClaimed(int day, DailyCheckInType type) const;
    void claimRewards(int day, DailyCheckInType type);
    void clearDailyCheckInWeeklyRecords();

    [[nodiscard]] int getCheckInDays() const;
    [[nodiscard]] int getLastCheckInTime() const;
    void updateLastCheckInTime();

    /// Counts today's check-in; at a completed week it waits until the week's last reward is claimed.
    void checkIn();
    [[nodiscard]] bool checkIfNeedShowDialog();
    void updateLastShownTime();

    /// Claimable now, interleaved: day 1, box 1, day 2, box 2, ... day 5, box 5, day 6, day 7.
    std::vector<DailyCheckInRewards> getAvailableRewards();
    /// Claims what the last getAvailableRewards() found.
    void claimAvailableRewards();

protected:
    ~DailyCheckInManagerBase() = default;

    /// First day of the current week minus one.
    [[nodiscard]] int getWeekStart() const;

    DailyCheckInRecord m_record;
    /// {"common": [rewards per day of the cycle], "giftbox": [rewards with an integer "day"]}.
    nlohmann::json m_rewardsConfig;
    /// Check-in count as decimal text -> list of integers (explicit days, or one step).
    nlohmann::json m_giftBoxSchedule;
    std::vector<int> m_giftBoxDays;
    std::unordered_map<DailyCheckInType, std::vector<int>> m_availableRewards;
};

} // namespace tessera
