/*
 * Holds the running classic game in memory as one SavedData, reads and writes it as a MessagePack
 * file, and answers the best scores by period from the SQLite table `records`. The first shared()
 * loads the file and hands the level values to PointsManager and the coin and key scores to
 * RewardHelper; saveData goes the other way and collects them again before encoding. The counters
 * and setters change memory only, so their effect outlives the process only once saveData has run.
 * The dated scores live in the database, not in the file, and m_bests caches them, so code that
 * changes the table must also reload or raise that cache.
 */
#include "classic/StateManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"

#include "services/db/DbHelper.h"

#include "bridge/Maple.h"
#include "classic/Drawer.h"
#include "classic/FillData.h"
#include "classic/PointsManager.h"
#include "classic/ShapeData.h"
#include "classic/detail/MsgPack.h"
#include "economy/RewardHelper.h"
#include "shell/Settings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <regex>

namespace {

// Leaves `out` as it was when the key is missing or holds no number, so callers put the default
// there first.
template <typename T> void readNumber(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) {
        return;
    }
    if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(it->get<double>());
    } else {
        const double d = it->get<double>();
        // The range is tested on the double before any cast, because casting an out-of-range
        // double to an integer is undefined. NaN fails both comparisons and keeps the default too.
        // A fraction is cut towards zero: 3.9 is read as 3.
        if (d >= -2147483648.0 && d <= 2147483647.0) {
            out = static_cast<T>(it->is_number_float() ? static_cast<int64_t>(d) : it->get<int64_t>());
        }
    }
}

/// Scores and counts grow by a move's points or by one: a stored value outside [low, high] is damage, and it
/// keeps the field's default.
void readBounded(const nlohmann::json& j, const char* key, int& out, int low, int high) {
    // Starting from the current value makes a missing key pass through unchanged. A number too big
    // for an int also ends up here as the default, since readNumber refuses it.
    int value = out;
    readNumber(j, key, value);
    if (value < low || value > high) {
        engine::logAt(engine::LogLevel::Warning, "[State] saved '%s' = %d is outside %d..%d; using %d", key, value, low,
                      high, out);
        return;
    }
    out = value;
}

// Far above any game's score, and far enough below the int limit for the points of many moves.
constexpr int kMaxScore = 2000000000;
// One below the int limit, so a counter loaded at the cap can still take one ++ without
// overflowing.
constexpr int kMaxCount = std::numeric_limits<int>::max() - 1;

} // namespace

// The json library finds this by its name and signature when a SavedData is turned into json, as
// in saveData. The keys must stay in step with readSavedData. The coin and key scores are not part
// of SavedData; saveData adds them afterwards.
void to_json(nlohmann::json& j, const SavedData& d) {
    // Begins as an array so that an empty tray is written as [] and not as null; readSavedData
    // replaces the tray only when it finds an array.
    nlohmann::json shapes = nlohmann::json::array();
    for (const ShapeSaveData& s : d.shapeData) {
        shapes.push_back({{"pos", s.slot}, {"dec", s.decor}, {"spe", s.specialDecor}, {"raw", s.cells}});
    }
    j = {{"plv", d.pointLevel},   {"pexp", d.pointExp},      {"hsc", d.highScore},    {"csc", d.curScore},
         {"shct", d.shapeCount},  {"hold", d.holderUsed},    {"rota", d.rotateUsed},  {"exhg", d.exchangeUsed},
         {"resm", d.resumeCount}, {"cb2", d.combo2},         {"cb3", d.combo3},       {"cb4", d.combo4},
         {"cb5", d.combo5},       {"cb6", d.combo6},         {"ctn", d.continueUsed}, {"fid", d.fillData},
         {"dec", d.fillDecors},   {"shd", std::move(shapes)}};
    // Doubles, so that the file writer (classic_detail::toMsgpackWide) keeps them 64-bit.
    j["dur"] = static_cast<double>(d.duration);
    j["ldur"] = static_cast<double>(d.levelDuration);
}

// Merges `j` over what `d` already holds: a missing or unusable field keeps its value, so the
// caller decides the defaults. Returns false only when `j` is no object, and then `d` is
// untouched.
bool readSavedData(const nlohmann::json& j, SavedData& d) {
    if (!j.is_object()) {
        return false;
    }
    readBounded(j, "plv", d.pointLevel, 1, kMaxCount);
    readBounded(j, "pexp", d.pointExp, 0, kMaxScore);
    readBounded(j, "hsc", d.highScore, 0, kMaxScore);
    readBounded(j, "csc", d.curScore, 0, kMaxScore);
    readBounded(j, "shct", d.shapeCount, 0, kMaxCount);
    readBounded(j, "hold", d.holderUsed, 0, kMaxCount);
    readBounded(j, "rota", d.rotateUsed, 0, kMaxCount);
    readBounded(j, "exhg", d.exchangeUsed, 0, kMaxCount);
    readBounded(j, "resm", d.resumeCount, 0, kMaxCount);
    readBounded(j, "cb2", d.combo2, 0, kMaxCount);
    readBounded(j, "cb3", d.combo3, 0, kMaxCount);
    readBounded(j, "cb4", d.combo4, 0, kMaxCount);
    readBounded(j, "cb5", d.combo5, 0, kMaxCount);
    readBounded(j, "cb6", d.combo6, 0, kMaxCount);
    readNumber(j, "dur", d.duration);
    readNumber(j, "ldur", d.levelDuration);
    if (auto it = j.find("ctn"); it != j.end() && it->is_boolean()) {
        d.continueUsed = it->get<bool>();
    }
    if (auto it = j.find("fid"); it != j.end() && it->is_array()) {
        d.fillData.clear();
        for (const auto& v : *it) {
            // An element that is no boolean becomes an empty cell instead of being skipped, so
            // later cells keep their index: [true, 5, true] is read as true, false, true.
            d.fillData.push_back(v.is_boolean() && v.get<bool>());
        }
    }
    if (auto it = j.find("dec"); it != j.end() && it->is_array()) {
        d.fillDecors.clear();
        for (const auto& v : *it) {
            int decor = 0;
            // readNumber looks values up by key, so the bare element is wrapped in a one-key
            // object. Anything but a number gives decor 0 and still takes its place in the list.
            readNumber(nlohmann::json{{"v", v}}, "v", decor);
            d.fillDecors.push_back(decor);
        }
    }
    if (auto it = j.find("shd"); it != j.end() && it->is_array()) {
        d.shapeData.clear();
        for (const auto& entry : *it) {
            ShapeSaveData s;
            // The order of the tests matters: operator[] on a const json may only be used with a
            // key that exists, and get<std::string> throws on another type. A bad piece can be
            // dropped without shifting the others, because each piece carries its own slot in
            // "pos".
            if (!entry.is_object() || !entry.contains("raw") || !entry["raw"].is_string() ||
                !isValidCellsText(entry["raw"].get<std::string>())) {
                engine::logAt(engine::LogLevel::Warning, "[State] a saved tray piece has no valid cells text; dropped");
                continue;
            }
            s.cells = entry["raw"].get<std::string>();
            readNumber(entry, "pos", s.slot);
            readNumber(entry, "dec", s.decor);
            readNumber(entry, "spe", s.specialDecor);
            d.shapeData.push_back(std::move(s));
        }
    }
    return true;
}

namespace {

const char* const kStateFile = "state";

// The local date of the engine's clock, in SQLite's date form. SQLite's own 'now' would read the system clock,
// which tests cannot pin.
std::string today() {
    // tm_year counts from 1900 and tm_mon from 0. The zero padding is needed because the queries
    // compare dates as text, where an unpadded month 9 would sort after month 10.
    const std::tm local = engine::timezone::toLocal(engine::wallclock::now());
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

/// A folder (or anything but a file) in the saved game's place cannot be read and would stop every save:
/// it is moved to "<path>.corrupt" with a log line.
void keepAsideIfNoFile(const std::string& path) {
    // symlink_status looks at the entry itself, so a link is moved aside even when it leads to a
    // regular file. A missing path or a failed lookup counts as not existing and returns without a
    // move.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) {
        return;
    }
    engine::keepFileAside(path, "[State] '" + path + "' is no file");
}

std::string statePath() {
    return engine::FileUtils::shared().getWritablePath() + kStateFile;
}

// A JSON number as an int, clamped to the int range; nullopt for anything else.
std::optional<int> asInt(const nlohmann::json& v) {
    // Unsigned comes first because is_number_integer is also true for unsigned values, and one
    // above the int64 range would turn negative in the next branch. For example, 3000000000
    // becomes 2147483647.
    if (v.is_number_unsigned()) {
        return static_cast<int>(std::min<uint64_t>(v.get<uint64_t>(), INT32_MAX));
    }
    if (v.is_number_integer()) {
        return static_cast<int>(std::clamp<int64_t>(v.get<int64_t>(), INT32_MIN, INT32_MAX));
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // NaN is caught before the clamp, which would let it through to an undefined cast.
        return std::isnan(d) ? 0 : static_cast<int>(std::clamp(d, -2147483648.0, 2147483647.0));
    }
    return std::nullopt;
}

int scoreOf(const std::vector<HighScore>& bests, int type) {
    for (const HighScore& h : bests) {
        if (h.type == type) {
            return h.score;
        }
    }
    return 0;
}

} // namespace

int loadBestOfThisDay() {
    return DbHelper::shared()->queryInt("SELECT record FROM records WHERE date=?;", today());
}

// 'weekday 0' moves forward to Sunday, or stays on one, and '-7 day' then gives the Sunday before
// this week, so weeks run Monday to Sunday. On Wednesday the 10th the steps give the 14th and then
// the 7th, and records after the 7th count, from Monday the 8th on.
int loadBestOfThisWeek() {
    return DbHelper::shared()->queryInt(
        "SELECT MAX(record) FROM records WHERE date > (SELECT DATE(?, 'weekday 0', '-7 day'))", today());
}

// The year is part of the compared text, so the same month of another year does not count.
int loadBestOfThisMonth() {
    return DbHelper::shared()->queryInt(
        "SELECT MAX(record) FROM records WHERE strftime('%m-%Y', date) = strftime('%m-%Y', ?)", today());
}

int loadBestOfThisYear() {
    return DbHelper::shared()->queryInt(
        "SELECT MAX(record) FROM records WHERE strftime('%Y', date) = strftime('%Y', ?)", today());
}

int loadBestOfAll() {
    return DbHelper::shared()->queryInt("SELECT MAX(record) FROM records");
}

// Created on first use and never deleted. loadData runs inside the static's initialiser, so
// nothing it calls may ask for shared() again: re-entering that initialiser is undefined
// behaviour.
StateManager* StateManager::shared() {
    static auto* instance = [] {
        auto* manager = new StateManager();
        manager->loadData();
        return manager;
    }();
    return instance;
}

void StateManager::loadData() {
    m_data = SavedData();
    keepAsideIfNoFile(statePath());
    std::ifstream in(statePath(), std::ios::binary);
    if (in) {
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Strict parsing rejects bytes left over after the value, and with exceptions off a
        // damaged file comes back as a discarded value instead of a throw.
        const nlohmann::json value = nlohmann::json::from_msgpack(bytes, true, false);
        if (value.is_discarded()) {
            engine::log("Invalid state file");
        } else {
            // The result can be ignored: if the value is no object, m_data keeps the defaults set
            // above, and those go to PointsManager.
            readSavedData(value, m_data);
            PointsManager* points = PointsManager::shared();
            points->pointLevel = m_data.pointLevel;
            points->pointExp = m_data.pointExp;
            points->levelDuration = m_data.levelDuration;
            points->notifyExperience();
            if (value.is_object()) {
                RewardHelper* rewards = RewardHelper::shared();
                if (auto it = value.find("rwdc"); it != value.end()) {
                    // A number is clamped to the int range; anything else keeps the score
                    // RewardHelper has now.
                    rewards->setCoinScore(asInt(*it).value_or(rewards->getCoinScore()));
                }
                if (auto it = value.find("rwda"); it != value.end()) {
                    rewards->setKeyScore(asInt(*it).value_or(rewards->getKeyScore()));
                }
            }
        }
    }
    // Runs whether or not the file could be read, because the bests come from the database.
    reloadHighScore();
}

// PointsManager holds the live level values, so they overwrite the copies in m_data on every save.
// Encoding happens on the calling thread and only finished bytes go to the IO queue, so later
// changes to m_data cannot leak into this save.
void StateManager::saveData() {
    const PointsManager* points = PointsManager::shared();
    m_data.pointLevel = points->pointLevel;
    m_data.pointExp = points->pointExp;
    m_data.levelDuration = points->levelDuration;
    nlohmann::json j = m_data;
    j["rwdc"] = RewardHelper::shared()->getCoinScore();
    j["rwda"] = RewardHelper::shared()->getKeyScore();
    auto bytes = std::make_shared<const std::vector<uint8_t>>(classic_detail::toMsgpackWide(j));
    // The path is fixed now: the task must not see a writable directory changed after this call.
    engine::TaskPool::shared().enqueue(engine::TaskPool::Queue::IO, [bytes, path = statePath()] {
        // The engine helper goes through a temporary file, so a kill mid-write keeps the previous game.
        if (!engine::writeFileAtomically(path, bytes->data(), bytes->size())) {
            engine::logAt(engine::LogLevel::Warning, "[State] the saved game could not be written");
        }
    });
}

void StateManager::saveGameState(const FillData& board, const std::vector<ShapeSaveData>& tray, int shapeCount,
                                 int score) {
    m_data.fillData.assign(board.filled.begin(), board.filled.end());
    m_data.fillDecors.assign(board.decors.begin(), board.decors.end());
    m_data.curScore = score;
    m_data.shapeCount = shapeCount;
    m_data.shapeData = tray;
    saveData();
}

void StateManager::saveGameState(const FillData& board, Drawer* drawer, int score) {
    if (drawer == nullptr) {
        // Without a drawer the save gets an empty tray and a set count of 1.
        saveGameState(board, {}, 1, score);
        return;
    }
    saveGameState(board, drawer->getShapeSaveData(), drawer->generatedSets, score);
}

// Starts a new game in memory only, carrying over the high score and the level duration.
// PointsManager is not touched, so the next saveData copies its level values over the defaults set
// here.
void StateManager::resetGame() {
    const int highScore = m_data.highScore;
    const float levelDuration = m_data.levelDuration;
    m_data = SavedData();
    m_data.highScore = highScore;
    m_data.levelDuration = levelDuration;
}

// The level must be cleared before saveData, which would otherwise copy the old level from
// PointsManager back into the fresh state.
void StateManager::clearGameState() {
    resetGame();
    PointsManager::shared()->clearLevel();
    saveData();
}

void StateManager::clearData() {
    // Zeroed first because resetGame, reached through clearGameState, carries the high score over.
    m_data.highScore = 0;
    DbHelper::shared()->clearData();
    reloadHighScore();
    clearGameState();
}

const SavedData& StateManager::getSavedData() const {
    return m_data;
}

void StateManager::setHightScore(int score) {
    if (score >= m_data.highScore) {
        m_data.highScore = score;
    }
}

void StateManager::setContinueUsed() {
    m_data.continueUsed = true;
}

void StateManager::increaseHolderUseCount() {
    ++m_data.holderUsed;
}

void StateManager::increaseRotateUseCount() {
    ++m_data.rotateUsed;
}

void StateManager::increaseExchangeUseCount() {
    ++m_data.exchangeUsed;
}

void StateManager::increaseResumeCount() {
    ++m_data.resumeCount;
}

void StateManager::increaseCombo(int lines) {
    // Index 0 stands for two lines, so 4 lines raise counters[2], which is combo4. The range check
    // keeps the index inside the array; 0, 1 or more than 6 lines count nothing.
    int* const counters[] = {&m_data.combo2, &m_data.combo3, &m_data.combo4, &m_data.combo5, &m_data.combo6};
    if (lines >= 2 && lines <= 6) {
        ++*counters[lines - 2];
    }
}

void StateManager::increaseDuration(float seconds) {
    m_data.duration += seconds;
}

// Converts m_data through to_json as it stands: PointsManager is not asked for newer level values,
// and the coin and key scores are absent.
nlohmann::json StateManager::getSavedDataJson() const {
    return m_data;
}

// Clearing first means that keys absent from `data` keep the cleared game's values. If `data` is
// no object, the game stays cleared; the old one is not brought back.
void StateManager::setSavedData(const nlohmann::json& data) {
    clearGameState();
    if (!readSavedData(data, m_data)) {
        engine::log("Invalid state.");
    }
}

bool StateManager::isNeedShowNotification() const {
    return Settings::getInt(Settings::kFinishCount, 0) >= maple::getIntConfig("show_notification");
}

// The order from shortest to longest period is relied on by getBreakHighScore and getNextHighScore
// to settle ties.
void StateManager::reloadHighScore() {
    m_bests = {{HighScore::kToday, loadBestOfThisDay()},
               {HighScore::kThisWeek, loadBestOfThisWeek()},
               {HighScore::kThisMonth, loadBestOfThisMonth()},
               {HighScore::kThisYear, loadBestOfThisYear()},
               {HighScore::kAllTime, loadBestOfAll()}};
}

const std::vector<HighScore>& StateManager::getHighScores() const {
    return m_bests;
}

int StateManager::getBestOfThisWeek() const {
    return scoreOf(m_bests, HighScore::kThisWeek);
}

int StateManager::getBestOfThisMonth() const {
    return scoreOf(m_bests, HighScore::kThisMonth);
}

int StateManager::getBestOfAll() const {
    return scoreOf(m_bests, HighScore::kAllTime);
}

// Finds the highest best that lies strictly below `score`. With 50, 80, 80, 200 and 500 from today
// to all time and a score of 100, it passes today and the week and ends on the month's 80. A best
// equal to the score is not beaten, and when none is, a default HighScore is returned.
HighScore StateManager::getBreakHighScore(int score) const {
    HighScore found;
    bool any = false;
    // The list runs from the shortest period to the longest, so ">=" lets the longer period win a tie.
    for (const HighScore& h : m_bests) {
        if (h.score < score && (!any || h.score >= found.score)) {
            found = h;
            any = true;
        }
    }
    return found;
}

// Finds the lowest best strictly above `score`; "<=" again gives a tie to the longer period. With
// 50, 80, 200, 200 and 500 and a score of 100, the year's 200 replaces the month's. When nothing
// is higher, the all-time best is returned, so the result may be at or below the score.
HighScore StateManager::getNextHighScore(int score) const {
    HighScore found{HighScore::kAllTime, getBestOfAll()};
    bool any = false;
    for (const HighScore& h : m_bests) {
        if (h.score > score && (!any || h.score <= found.score)) {
            found = h;
            any = true;
        }
    }
    return found;
}

void StateManager::updateDateRecords(int score) {
    if (score <= 0) {
        return;
    }
    // There is one row for a date, and it only ever rises: with 300 stored, a score of 250 leaves
    // 300. ON CONFLICT(date) needs a unique index or primary key on that column.
    DbHelper::shared()->execSql("INSERT INTO records (date, record) VALUES (?, ?) "
                                "ON CONFLICT(date) DO UPDATE SET record = MAX(record, excluded.record);",
                                today(), score);
    // Today's row counts towards all the periods, so each cached best is raised in place without
    // querying again.
    for (HighScore& h : m_bests) {
        h.score = std::max(h.score, score);
    }
}

nlohmann::json StateManager::getSavedDataByJson() const {
    const std::string day = today();
    // Beside MAX(), SQLite takes the plain `date` column from the row that holds the maximum, so
    // each part names the day of its best. A period without rows gives NULLs, which match nothing
    // in the IN test.
    std::unique_ptr<tessera::Cursor> rows = DbHelper::shared()->query(
        "SELECT date, record FROM records WHERE (date, record) IN (SELECT date, record FROM records WHERE date=? "
        "UNION SELECT date, MAX(record) record FROM records WHERE date > (SELECT DATE(?, 'weekday 0', '-7 day')) "
        "UNION SELECT date, MAX(record) record FROM records WHERE strftime('%m-%Y', date) = strftime('%m-%Y', ?) "
        "UNION SELECT date, MAX(record) record FROM records WHERE strftime('%Y', date) = strftime('%Y', ?) "
        "UNION SELECT date, MAX(record) record FROM records)",
        day, day, day, day);
    // Stays null when there are no rows and becomes an object with the first key;
    // updateDataRecords accepts null for that reason. A day that is best for several periods
    // appears once.
    nlohmann::json out;
    while (rows->next()) {
        out[rows->getString(0)] = rows->getInt(1);
    }
    return out;
}

// Merges records keyed by date into the table, keeping the higher score for each day. A value that
// is no number stops the loop and returns false, but rows written before it stay. Scores of 0 or
// less and keys that are no real date are skipped without affecting the result.
bool StateManager::updateDataRecords(const nlohmann::json& records) {
    bool ok = records.is_object() || records.is_null();
    if (records.is_object()) {
        static const std::regex kDatePattern("[0-9]{4}-[0-9]{2}-[0-9]{2}");
        DbHelper* db = DbHelper::shared();
        for (const auto& [key, value] : records.items()) {
            const std::optional<int> record = asInt(value);
            if (!record) {
                ok = false;
                break;
            }
            if (*record <= 0 || !std::regex_match(key, kDatePattern)) {
                continue;
            }
            // Month 13 or day 32 make date() NULL, and it takes 30th February as it stands; the '+0 days' rolls that
            // over, so only a key that is its own date is a day.
            if (db->queryInt("SELECT date(?, '+0 days') IS NOT NULL AND date(?, '+0 days') = ?;", key, key, key) != 1) {
                continue;
            }
            db->execSql("INSERT INTO records (date, record) VALUES (?, ?) "
                        "ON CONFLICT(date) DO UPDATE SET record = MAX(record, excluded.record);",
                        key, *record);
        }
    }
    // Also needed after an early stop, since some rows may already have changed.
    reloadHighScore();
    return ok;
}
