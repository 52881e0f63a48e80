/*
 * Combines a check-in count in Settings with a MessagePack file of claimed days, and derives from
 * the two which rewards are due. The constructor loads and trims the claims; checkIn() then raises
 * the count by one at most, and checkIfNeedShowDialog() relies on the time it stored.
 * getAvailableRewards() turns the count, the claims and the two JSON configurations into a reward
 * list and remembers the days behind it in m_availableRewards, which claimAvailableRewards()
 * afterwards marks as claimed. Claiming a day or starting a new week writes the claims to disk at
 * once.
 */
#include "economy/DailyCheckInManagerBase.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include "framework/util/JsonUtils.h"

#include "economy/detail/StoreFile.h"
#include "shell/Settings.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

namespace tessera {

namespace {

constexpr const char* kCheckInDaysKey = "maple.continueCheckInDays";
constexpr const char* kLastCheckInTimeKey = "maple.lastCheckInTime";
constexpr const char* kShownTimeKey = "maple.dailyCheckInShownTime";
constexpr const char* kFileName = "dailyCheckInRecord";
constexpr const char* kOwner = "DailyCheckInManagerBase";
constexpr int kWeek = 7;
// Also the number of gift-box claims tidyUp() keeps, so the file holds as many boxes as can be
// shown together.
constexpr int kGiftBoxesShown = 5;

using economy::detail::fromStored32;
using economy::detail::isSameLocalDay;
using economy::detail::toInt32;

/// The whole text as a decimal integer.
std::optional<int64_t> parseDay(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts no leading space or plus sign and reports overflow as an error; comparing
    // ptr with end also turns down "12a", which would otherwise read as 12.
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

/// Leaves `out` alone unless `j` is an object of booleans only.
void readClaims(const nlohmann::json& j, std::map<std::string, bool>& out) {
    if (!j.is_object()) {
        return;
    }
    // Gathered apart first, so that one value of the wrong type leaves the earlier claims whole
    // instead of half replaced.
    std::map<std::string, bool> claims;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_boolean()) {
            return;
        }
        claims[it.key()] = it.value().get<bool>();
    }
    out = std::move(claims);
}

// Any type but kGiftBox means the daily claims. The reference is to the record's own map, so
// writing through it changes what saveRecords() stores.
std::map<std::string, bool>& claimsOf(DailyCheckInRecord& record, DailyCheckInManagerBase::DailyCheckInType type) {
    return type == DailyCheckInManagerBase::kGiftBox ? record.giftbox : record.common;
}

// Asked before a 64-bit gift-box day is narrowed to int, which would otherwise change its value.
bool inIntRange(int64_t v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

} // namespace

void from_json(const nlohmann::json& j, DailyCheckInRewardsItem& item) {
    if (!j.is_object()) {
        return;
    }
    if (auto it = j.find("type"); it != j.end() && it->is_number()) {
        item.type = toInt32(*it);
    }
    if (auto it = j.find("count"); it != j.end() && it->is_number()) {
        item.count = toInt32(*it);
    }
}

void to_json(nlohmann::json& j, const DailyCheckInRewardsItem& item) {
    j = {{"type", item.type}, {"count", item.count}};
}

void from_json(const nlohmann::json& j, DailyCheckInRewards& rewards) {
    if (!j.is_object()) {
        return;
    }
    if (auto it = j.find("type"); it != j.end() && it->is_number()) {
        rewards.type = toInt32(*it);
    }
    if (auto it = j.find("items"); it != j.end() && it->is_array()) {
        // The old list is replaced only once "items" proves to be an array. Elements that are not
        // objects are dropped, while an empty object still gives an item with type 0 and count 0.
        std::vector<DailyCheckInRewardsItem> items;
        for (const nlohmann::json& element : *it) {
            if (element.is_object()) {
                DailyCheckInRewardsItem item;
                from_json(element, item);
                items.push_back(item);
            }
        }
        rewards.items = std::move(items);
    }
}

void to_json(nlohmann::json& j, const DailyCheckInRewards& rewards) {
    nlohmann::json items = nlohmann::json::array();
    for (const DailyCheckInRewardsItem& item : rewards.items) {
        nlohmann::json element;
        to_json(element, item);
        items.push_back(std::move(element));
    }
    j = {{"type", rewards.type}, {"items", std::move(items)}};
}

void from_json(const nlohmann::json& j, std::vector<std::vector<DailyCheckInRewards>>& configs) {
    if (!j.is_object()) {
        return;
    }
    auto list = j.find("configs");
    if (list == j.end() || !list->is_array()) {
        return;
    }
    // Cleared only after the document has proved usable, so a malformed one leaves the caller's
    // lists as they were.
    configs.clear();
    for (const nlohmann::json& config : *list) {
        // A malformed element still takes its place, so positions keep their meaning.
        std::vector<DailyCheckInRewards>& rewards = configs.emplace_back();
        if (!config.is_object()) {
            continue;
        }
        auto items = config.find("items");
        if (items == config.end() || !items->is_array()) {
            continue;
        }
        for (const nlohmann::json& element : *items) {
            // Inside one list a malformed reward is dropped and the later ones move up, unlike in
            // the outer list.
            if (element.is_object()) {
                from_json(element, rewards.emplace_back());
            }
        }
    }
}

DailyCheckInManagerBase::DailyCheckInManagerBase() {
    loadRecords();
}

std::string DailyCheckInManagerBase::getRecordFilePath() const {
    return engine::FileUtils::shared().getWritablePath() + kFileName;
}

void DailyCheckInManagerBase::loadRecords() {
    const std::string path = getRecordFilePath();
    std::optional<engine::Data> bytes = economy::detail::readStoreFile(path, kOwner);
    // Without content the record stays as it is (empty when called from the constructor) and
    // nothing is written.
    if (!bytes || bytes->isNull()) {
        return;
    }
    const nlohmann::json doc = parseMsgPackFile(path);
    // Content that does not decode to an object goes to keepAside() before a later saveRecords()
    // writes to the same path.
    if (!doc.is_object()) {
        engine::logAt(engine::LogLevel::Error, "%s: '%s' is not a claims record", kOwner, path.c_str());
        economy::detail::keepAside(path, kOwner);
        return;
    }
    if (auto it = doc.find("common"); it != doc.end()) {
        readClaims(*it, m_record.common);
    }
    if (auto it = doc.find("giftbox"); it != doc.end()) {
        readClaims(*it, m_record.giftbox);
    }
    // Runs only after both maps are read: trimming may save, and a save writes both of them.
    tidyUp();
}

void DailyCheckInManagerBase::tidyUp() {
    // Both results are taken before the test; calling resizeRecords() inside the || would skip the
    // daily claims whenever boxes were trimmed.
    const bool boxesTrimmed = resizeRecords(m_record.giftbox, kGiftBoxesShown);
    const bool daysTrimmed = resizeRecords(m_record.common, kWeek);
    if (boxesTrimmed || daysTrimmed) {
        saveRecords();
    }
}

// Compares days as numbers, because in the map's text order "9" follows "10": with "9", "10" and
// "11" and n = 2, "9" is the one erased. A negative n counts as 0 and empties the map.
bool DailyCheckInManagerBase::resizeRecords(std::map<std::string, bool>& records, int n) {
    const size_t keep = static_cast<size_t>(std::max(n, 0));
    if (records.size() <= keep) {
        return false;
    }
    // Holds copies of the keys, since the erasing below destroys the map's own strings.
    std::vector<std::pair<int64_t, std::string>> days;
    days.reserve(records.size());
    for (const auto& [text, claimed] : records) {
        // A key that is not a number sorts below every day and goes first.
        days.emplace_back(parseDay(text).value_or(std::numeric_limits<int64_t>::min()), text);
    }
    std::sort(days.begin(), days.end(), [](const auto& a, const auto& b) { return a > b; });
    for (size_t i = keep; i < days.size(); ++i) {
        records.erase(days[i].second);
    }
    return true;
}

void DailyCheckInManagerBase::saveRecords() {
    const nlohmann::json doc = {{"common", m_record.common}, {"giftbox", m_record.giftbox}};
    const std::vector<uint8_t> bytes = nlohmann::json::to_msgpack(doc);
    economy::detail::writeStoreFile(getRecordFilePath(), bytes.data(), bytes.size(), kOwner);
}

// A day without an entry counts as unclaimed, as does one stored as false.
bool DailyCheckInManagerBase::hasRewardsClaimed(int day, DailyCheckInType type) const {
    const std::map<std::string, bool>& claims = type == kGiftBox ? m_record.giftbox : m_record.common;
    auto it = claims.find(std::to_string(day));
    return it != claims.end() && it->second;
}

void DailyCheckInManagerBase::claimRewards(int day, DailyCheckInType type) {
    claimsOf(m_record, type)[std::to_string(day)] = true;
    saveRecords();
}

// Gift-box claims stay, since box days follow the schedule and not the weeks of seven.
void DailyCheckInManagerBase::clearDailyCheckInWeeklyRecords() {
    m_record.common.clear();
    saveRecords();
}

int DailyCheckInManagerBase::getCheckInDays() const {
    return Settings::getInt(kCheckInDaysKey, 0);
}

int DailyCheckInManagerBase::getLastCheckInTime() const {
    return Settings::getInt(kLastCheckInTimeKey, 0);
}

void DailyCheckInManagerBase::updateLastCheckInTime() {
    Settings::set(kLastCheckInTimeKey, int{economy::detail::toStored32(engine::wallclock::now())});
}

void DailyCheckInManagerBase::checkIn() {
    if (isLocked()) {
        return;
    }
    const int n = getCheckInDays();
    // The first check-in compares no stored time, so after clearData(), which keeps the last time,
    // counting can start again on the same day.
    if (n == 0) {
        Settings::set(kCheckInDaysKey, 1);
        updateLastCheckInTime();
        return;
    }
    const std::time_t now = engine::wallclock::now();
    const std::time_t last = fromStored32(getLastCheckInTime());
    // A last time in the future (a clock set back) blocks until that time has passed.
    if (isSameLocalDay(last, now) || last >= now) {
        return;
    }
    // Within a week the count moves on whether or not rewards were claimed: 3 becomes 4. At 7 it
    // becomes 8 only once day 7 is claimed, and the claims of days 1 to 7 are then dropped, as
    // getAvailableRewards() looks at days 8 to 14 from there on.
    if (n % kWeek != 0) {
        Settings::set(kCheckInDaysKey, n + 1);
    } else if (hasRewardsClaimed(n, kCommon)) {
        Settings::set(kCheckInDaysKey, n + 1);
        clearDailyCheckInWeeklyRecords();
    }
    // Also reached when a completed week held the count back, so a claim made later that day moves
    // the count only at a check-in on a later day.
    updateLastCheckInTime();
}

// Call it after checkIn(): once the dialog has been shown before, it is due only if today's
// check-in time is already stored. updateLastShownTime() then ends it for the day.
bool DailyCheckInManagerBase::checkIfNeedShowDialog() {
    if (isLocked()) {
        return false;
    }
    const int shownStored = Settings::getInt(kShownTimeKey, 0);
    if (shownStored == 0) {
        return true;
    }
    const std::time_t now = engine::wallclock::now();
    const std::time_t shown = fromStored32(shownStored);
    if (isSameLocalDay(shown, now) || shown >= now) {
        return false;
    }
    return isSameLocalDay(fromStored32(getLastCheckInTime()), now);
}

void DailyCheckInManagerBase::updateLastShownTime() {
    Settings::set(kShownTimeKey, int{economy::detail::toStored32(engine::wallclock::now())});
}

// A completed week stays the current one until the count moves on: 7 gives 0 (days 1 to 7), 8
// gives 7 (days 8 to 14), and 0 gives 0.
int DailyCheckInManagerBase::getWeekStart() const {
    const int n = getCheckInDays();
    const int weeks = n / kWeek;
    return n > 0 && n % kWeek == 0 ? kWeek * (weeks - 1) : kWeek * weeks;
}

// An override that returns true stops both checkIn() and the dialog.
bool DailyCheckInManagerBase::isLocked() {
    return false;
}

std::vector<int> DailyCheckInManagerBase::getCurGiftBoxesConfigs() {
    // An empty list does not count as cached, so the next call works it out again.
    if (!m_giftBoxDays.empty()) {
        return m_giftBoxDays;
    }
    if (!m_giftBoxSchedule.is_object()) {
        engine::logAt(engine::LogLevel::Error, "%s: no gift-box schedule (an object) was set", kOwner);
        return {};
    }
    const int64_t n = getCheckInDays();
    std::vector<int> days;
    // The JSON object keeps its keys in byte order, which is the order the schedule is read in.
    for (auto it = m_giftBoxSchedule.begin(); it != m_giftBoxSchedule.end(); ++it) {
        const std::optional<int64_t> k = parseDay(it.key());
        if (!k || *k >= n || !it.value().is_array()) {
            continue;
        }
        std::vector<int64_t> numbers;
        for (const nlohmann::json& v : it.value()) {
            if (v.is_number()) {
                numbers.push_back(toInt32(v));
            }
        }
        // Two or more numbers are the days themselves. A single number is a step; one below 1 is
        // ignored, which also keeps the span from being a zero divisor.
        if (numbers.size() >= 2) {
            for (int64_t day : numbers) {
                days.push_back(static_cast<int>(day));
            }
        } else if (numbers.size() == 1 && numbers[0] >= 1) {
            const int64_t step = numbers[0];
            // Finds the run of five steps that holds n, where the last day still belongs to its
            // run. With key 0 and step 7 the span is 35: n = 35 gives q = 1, remainder 0, so e = 0
            // and days 7 to 35; n = 36 gives e = 1 and days 42 to 70.
            const int64_t span = 5 * step;
            const int64_t q = (n - *k) / span;
            const int64_t e = (n - *k) % span == 0 ? q - 1 : q;
            for (int64_t i = 1; i <= 5; ++i) {
                const int64_t day = *k + step * (5 * e + i);
                if (inIntRange(day)) {
                    days.push_back(static_cast<int>(day));
                }
            }
        }
    }
    // Entries read later win: at count 31, with keys "0" and "30" each holding a single step, only
    // the five days from "30" stay.
    if (days.size() > kGiftBoxesShown) {
        days.erase(days.begin(), days.end() - kGiftBoxesShown);
    }
    m_giftBoxDays = days;
    return days;
}

DailyCheckInRewards DailyCheckInManagerBase::getDailyCheckInRewards(int day, DailyCheckInType type) {
    DailyCheckInRewards rewards;
    if (type == kCommon) {
        const nlohmann::json* common = nullptr;
        if (m_rewardsConfig.is_object()) {
            if (auto it = m_rewardsConfig.find("common"); it != m_rewardsConfig.end() && it->is_array()) {
                common = &*it;
            }
        }
        if (common == nullptr || common->empty()) {
            engine::logAt(engine::LogLevel::Error, "%s: the reward configuration has no \"common\" rewards", kOwner);
            return rewards;
        }
        const auto m = static_cast<int64_t>(common->size());
        // Wraps in both directions, since a C++ remainder keeps the sign of the dividend: with 7
        // entries, day 8 gives index 0 and day 0 gives index 6.
        const int64_t index = ((int64_t{day} - 1) % m + m) % m;
        from_json((*common)[static_cast<size_t>(index)], rewards);
        return rewards;
    }
    getCurGiftBoxesConfigs();
    if (!m_rewardsConfig.is_object()) {
        return rewards;
    }
    auto boxes = m_rewardsConfig.find("giftbox");
    if (boxes == m_rewardsConfig.end() || !boxes->is_array()) {
        return rewards;
    }
    const nlohmann::json* best = nullptr;
    int32_t bestDay = 0;
    for (const nlohmann::json& box : *boxes) {
        if (!box.is_object()) {
            continue;
        }
        auto dayIt = box.find("day");
        const int32_t boxDay = dayIt != box.end() ? toInt32(*dayIt) : 0;
        // Strictly below `day`: of boxes with days 0, 10 and 20, day 20 takes the one with 10. The
        // null test lets a first box with a negative day be chosen, and among equal days the first
        // stays.
        if (boxDay < day && (best == nullptr || boxDay > bestDay)) {
            best = &box;
            bestDay = boxDay;
        }
    }
    if (best != nullptr) {
        from_json(*best, rewards);
    }
    return rewards;
}

// Replaces the days an earlier call remembered, so pay the list from the same call that
// claimAvailableRewards() follows. At count 10 the week starts at 7: days 8 to 10 are looked at,
// 11 to 14 are not reached yet.
std::vector<DailyCheckInRewards> DailyCheckInManagerBase::getAvailableRewards() {
    m_availableRewards.clear();
    const int n = getCheckInDays();
    const int w = getWeekStart();
    const std::vector<int> boxes = getCurGiftBoxesConfigs();
    std::vector<DailyCheckInRewards> result;
    for (int i = 1; i <= kWeek; ++i) {
        const int day = w + i;
        if (day <= n && !hasRewardsClaimed(day, kCommon)) {
            result.push_back(getDailyCheckInRewards(day, kCommon));
            m_availableRewards[kCommon].push_back(day);
        }
        // Boxes are paired with i by their place in the list, not by day number; with fewer than
        // five, the later places add nothing.
        if (i <= kGiftBoxesShown && static_cast<size_t>(i) <= boxes.size()) {
            const int box = boxes[static_cast<size_t>(i - 1)];
            if (box <= n && !hasRewardsClaimed(box, kGiftBox)) {
                result.push_back(getDailyCheckInRewards(box, kGiftBox));
                m_availableRewards[kGiftBox].push_back(box);
            }
        }
    }
    return result;
}

// Every day is saved on its own by claimRewards(). The remembered days remain, so a second call
// marks the same ones again.
void DailyCheckInManagerBase::claimAvailableRewards() {
    for (const auto& [type, days] : m_availableRewards) {
        for (int day : days) {
            claimRewards(day, type);
        }
    }
}

void DailyCheckInManagerBase::clearData() {
    m_record.common.clear();
    m_record.giftbox.clear();
    // These days were worked out from the old count, so they must not outlive its reset to 0.
    m_giftBoxDays.clear();
    Settings::set(kCheckInDaysKey, 0);
    // With an error_code, remove() does not throw when the file cannot be deleted.
    std::error_code ec;
    std::filesystem::remove(getRecordFilePath(), ec);
}

} // namespace tessera
