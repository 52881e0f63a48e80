/*
 * Ranks a score from 0 to 0.999 against a list of buckets, each a mean score and a count. The list
 * can come from the saved file, a default configuration or the server, and readBuckets checks it
 * in all three cases, so rankIn can divide without testing again. loadQuantile fetches a new list
 * unless one was already fetched on the current local day; m_dataTime holds that moment and is
 * saved with the buckets. File writes run on the IO queue, while the file is read directly in the
 * constructor.
 */
#include "analytics/QuantileManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"

#include "services/net/NetworkUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace {

// A member read as a signed 32-bit integer; nullopt when it is not one.
std::optional<int32_t> int32At(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    // A missing member counts as 0, not as nullopt. In readBuckets a missing "n" is therefore an
    // empty bucket, while a missing "mean" fails the test for rising positive means.
    if (it == j.end()) {
        return 0;
    }
    // Tested before the signed case because is_number_integer also holds for unsigned values, and
    // one above the 64-bit signed range would turn negative when read as int64_t.
    if (it->is_number_unsigned()) {
        const auto value = it->get<uint64_t>();
        return value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                   ? std::nullopt
                   : std::optional<int32_t>(static_cast<int32_t>(value));
    }
    if (!it->is_number_integer()) {
        return std::nullopt;
    }
    const auto value = it->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// Proleptic Gregorian day number of a local calendar date.
int64_t dayNumber(int64_t year, unsigned month, unsigned day) {
    // January and February count as months of the year before, which puts the leap day at the end
    // of a year. 29 February 2024 gives 739250 and 1 March 2024 gives 739251. The numbers serve
    // for comparing days, so no epoch is subtracted.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    // Adding -3u wraps around in unsigned arithmetic, which is well defined: March becomes 0, and
    // January, through the 9, becomes 10.
    const unsigned doy = (153 * (month + (month > 2 ? -3u : 9u)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe);
}

int64_t localDay(int64_t seconds) {
    const std::tm tm = engine::timezone::toLocal(static_cast<std::time_t>(seconds));
    return dayNumber(int64_t{tm.tm_year} + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                     static_cast<unsigned>(tm.tm_mday));
}

} // namespace

void to_json(nlohmann::json& j, const QuantileData& bucket) {
    j = nlohmann::json{{"mean", bucket.mean}, {"n", bucket.n}};
}

void from_json(const nlohmann::json& j, QuantileData& bucket) {
    if (!j.is_object()) {
        return;
    }
    // A member that is present but not a 32-bit integer leaves the field as it was; a missing one
    // sets it to 0.
    bucket.mean = int32At(j, "mean").value_or(bucket.mean);
    bucket.n = int32At(j, "n").value_or(bucket.n);
}

// Accepts or rejects the list as a whole: one bad element discards it, since a gap would shift the
// ranks of the scores above. Buckets with a count of 0 are allowed as long as the total is
// positive.
std::optional<std::vector<QuantileData>> QuantileManager::readBuckets(const nlohmann::json& value) {
    if (!value.is_array() || value.empty()) {
        return std::nullopt;
    }
    std::vector<QuantileData> buckets;
    // 64 bits wide, because the counts can each be as large as a 32-bit integer allows.
    int64_t total = 0;
    for (const nlohmann::json& element : value) {
        if (!element.is_object()) {
            return std::nullopt;
        }
        const auto mean = int32At(element, "mean");
        const auto n = int32At(element, "n");
        if (!mean || !n || *n < 0) {
            return std::nullopt;
        }
        // Equal or falling means would divide by zero or interpolate backwards.
        if (buckets.empty() ? *mean <= 0 : *mean <= buckets.back().mean) {
            return std::nullopt;
        }
        total += *n;
        buckets.push_back({*mean, *n});
    }
    if (total <= 0) {
        return std::nullopt;
    }
    return buckets;
}

// Adds up the buckets whose mean the score has reached, then takes a linear share of the next one.
// With {mean 10, n 4} and {mean 20, n 6}, score 5 gives 5 * 4 / 10 = 2 of 10, or 0.2; score 15
// gives 4 + 6 * 5 / 10 = 7 of 10, or 0.7; score 20 and above gives 0.999.
float QuantileManager::rankIn(const std::vector<QuantileData>& buckets, int score) {
    double total = 0;
    for (const QuantileData& b : buckets) {
        total += b.n;
    }
    if (buckets.empty() || total <= 0) {
        return 0;
    }
    double passed = 0;
    size_t i = 0;
    while (i < buckets.size() && buckets[i].mean <= score) {
        passed += buckets[i].n;
        ++i;
    }
    double d = 0;
    if (i == buckets.size()) {
        return 0.999f;
    }
    if (i == 0) {
        d = static_cast<double>(score) * buckets[0].n / buckets[0].mean;
    } else {
        const QuantileData& low = buckets[i - 1];
        const QuantileData& high = buckets[i];
        d = passed + static_cast<double>(high.n) * (static_cast<double>(score) - low.mean) /
                         (static_cast<double>(high.mean) - low.mean);
    }
    // A negative score would give a negative share and is raised to 0; the upper bound keeps a
    // score just below the last mean from ranking above one that reaches it.
    return static_cast<float>(std::clamp(d / total, 0.0, 0.999));
}

QuantileManager* QuantileManager::shared() {
    static auto* instance = new QuantileManager();
    return instance;
}

QuantileManager::QuantileManager() : m_path(engine::FileUtils::shared().getWritablePath() + "quantileData") {
    loadData();
}

QuantileManager::~QuantileManager() {
    *m_alive = false;
}

void QuantileManager::setDefaultConfig(const nlohmann::json& config) {
    // Defaults apply only while there is neither a fetch time nor a list. m_dataTime stays 0 here,
    // so they do not count as a fetch and loadQuantile still asks the server.
    if (m_dataTime > 0 || !m_buckets.empty()) {
        return;
    }
    if (config.is_object()) {
        if (auto it = config.find("buckets"); it != config.end()) {
            if (auto buckets = readBuckets(*it)) {
                m_buckets = std::move(*buckets);
            }
        }
    }
    saveData();
}

void QuantileManager::saveData() {
    const nlohmann::json doc = {{"buckets", m_buckets}, {"time", m_dataTime}};
    // Encoded before the task is queued, with the bytes and the path captured by value, so the
    // write neither touches the manager nor sees later changes to m_buckets.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(nlohmann::json::to_msgpack(doc));
    engine::TaskPool::shared().enqueue(engine::TaskPool::Queue::IO, [bytes, path = m_path] {
        if (!engine::writeFileAtomically(path, bytes->data(), bytes->size())) {
            engine::logAt(engine::LogLevel::Warning, "[Quantile] quantileData could not be written");
        }
    });
}

void QuantileManager::loadData() {
    engine::FileUtils& files = engine::FileUtils::shared();
    if (!files.isFileExist(m_path)) {
        return;
    }
    const engine::Data data = files.getDataFromFile(m_path);
    const auto* bytes = data.getBytes();
    const nlohmann::json doc = nlohmann::json::from_msgpack(bytes, bytes + data.getSize(), true, false);
    if (!doc.is_object()) {
        engine::log("Invalid quantile file");
        m_buckets.clear();
        return;
    }
    auto buckets = doc.find("buckets");
    if (buckets != doc.end()) {
        auto read = readBuckets(*buckets);
        if (!read) {
            // Without a usable list the day must not count as fetched.
            engine::logAt(engine::LogLevel::Warning, "[Quantile] the stored buckets are not usable");
            return;
        }
        m_buckets = std::move(*read);
    }
    if (auto time = doc.find("time"); time != doc.end() && time->is_number_integer()) {
        m_dataTime = time->get<int64_t>();
    }
}

bool QuantileManager::freqCtrl() const {
    // Compares calendar days, not 24 hours: after a fetch at 23:50 the next is allowed at 00:10.
    return localDay(m_dataTime) == localDay(engine::wallclock::now());
}

void QuantileManager::loadQuantile(std::function<void(bool)> done) {
    // In this case the callback runs before loadQuantile returns. Its false means that no new list
    // was stored, which is not necessarily an error.
    if (freqCtrl()) {
        if (done) {
            done(false);
        }
        return;
    }
    // Expires when the manager's m_alive is destroyed; a late reply then returns without touching
    // members and without calling done.
    std::weak_ptr<bool> alive = m_alive;
    tessera::NetworkUtils::GET("user/quantile?type=total", [this, alive, done](bool ok, const std::string& body) {
        if (alive.expired()) {
            return;
        }
        std::optional<std::vector<QuantileData>> buckets;
        if (ok) {
            const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
            if (reply.is_object()) {
                auto result = reply.find("result");
                if (result != reply.end() && result->is_object()) {
                    auto list = result->find("buckets");
                    if (list != result->end()) {
                        buckets = readBuckets(*list);
                    }
                }
            }
            if (!buckets) {
                engine::logAt(engine::LogLevel::Warning, "[Quantile] the reply holds no usable bucket list");
            }
        }
        // Without a usable list, the old buckets and m_dataTime stay, so ranking goes on and
        // another call on the same day may try again.
        if (buckets) {
            m_buckets = std::move(*buckets);
            m_dataTime = engine::wallclock::now();
            saveData();
        }
        if (done) {
            done(buckets.has_value());
        }
    });
}

void QuantileManager::uploadScore(int score) {
    // One upload at a time: a score passed while a post is under way is not sent or queued. The
    // reply clears the flag whether the post succeeded or not.
    if (m_uploading) {
        return;
    }
    m_uploading = true;
    std::weak_ptr<bool> alive = m_alive;
    tessera::NetworkUtils::POST("user/quantile", nlohmann::json{{"score", score}, {"type", "total"}},
                                [this, alive](bool, const std::string&) {
                                    if (!alive.expired()) {
                                        m_uploading = false;
                                    }
                                });
}

float QuantileManager::getMyRank(int score) {
    // -1 means that there is no list to rank against, distinct from a real rank of 0.
    return m_buckets.empty() ? -1.0f : calculateRank(score);
}

float QuantileManager::calculateRank(int score) {
    m_lastRank = rankIn(m_buckets, score);
    return m_lastRank;
}
