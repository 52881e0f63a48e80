#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// One bucket of the distribution of players' total scores.
struct QuantileData {
    int32_t mean = 0;
    int32_t n = 0;
};

void to_json(nlohmann::json& j, const QuantileData& bucket);
/// Missing keys leave 0; never throws.
void from_json(const nlohmann::json& j, QuantileData& bucket);

/// Where a total score stands among all players', from a bucket list fetched at most once per local day and
/// kept in "quantileData" (MessagePack) for offline use. Main thread; the file is written on the IO queue.
class QuantileManager {
public:
    /// The process-wide manager; reads the file of the writable folder on first call. Never freed.
    static QuantileManager* shared();

    /// Reads "quantileData" of the current writable folder on the calling thread. Tests build their own.
    QuantileManager();
    ~QuantileManager();
    QuantileManager(const QuantileManager&) = delete;
    QuantileManager& operator=(const QuantileManager&) = delete;

    /// Takes config's "buckets" when nothing was ever fetched or loaded, then saves.
    void setDefaultConfig(const nlohmann::json& config);
    /// Encodes here, writes atomically on the IO queue.
    void saveData();
    /// Logs "Invalid quantile file" when the file does not decode; an unusable bucket list is ignored.
    void loadData();
    /// True when the data was fetched on today's local date.
    [[nodiscard]] bool freqCtrl() const;
    /// Fetches the distribution unless it is fresh; `done` (may be empty) learns whether new data arrived.
    /// A failed or unusable reply keeps the buckets, and the next call asks again.
    void loadQuantile(std::function<void(bool)> done);
    /// POSTs the player's total score; one request at a time, no retry.
    void uploadScore(int score);
    /// -1 without buckets, else calculateRank(score).
    [[nodiscard]] float getMyRank(int score);
    /// 0 .. 0.999: the share of players below `score`, interpolated between bucket means. Needs buckets.
    float calculateRank(int score);

    [[nodiscard]] const std::vector<QuantileData>& getBuckets() const { return m_buckets; }
    [[nodiscard]] int64_t getDataTime() const { return m_dataTime; }
    [[nodiscard]] float getLastRank() const { return m_lastRank; }
    /// True from uploadScore until its reply (or failure) arrived.
    [[nodiscard]] bool isUploading() const { return m_uploading; }

    /// The bucket list of `value` when it can rank scores: a non-empty array of objects, first mean above 0,
    /// means strictly increasing, no negative count, a positive total. Any thread; never throws.
    [[nodiscard]] static std::optional<std::vector<QuantileData>> readBuckets(const nlohmann::json& value);
    /// The rank of `score` among `buckets`, which must be a list readBuckets accepts.
    [[nodiscard]] static float rankIn(const std::vector<QuantileData>& buckets, int score);

private:
    std::vector<QuantileData> m_buckets;
    float m_lastRank = 0;
    bool m_uploading = false;
    int64_t m_dataTime = 0;
    std::string m_path;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
