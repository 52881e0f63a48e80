#pragma once

#include "tests/support/LocalClock.h"

#include "engine/base/Clock.h"
#include "engine/base/Data.h"
#include "engine/io/WriteBehind.h"
#include "engine/testing/TempDir.h"

#include "services/crypto/Xxtea.h"

#include "economy/CoinManager.h"
#include "shell/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace economytest {

inline constexpr const char* kKey = "Test-store-key16";

using testsupport::localTime;
using testsupport::setNow;

/// The file as a relaunch would read it: what was written behind first.
inline std::string readBytes(const std::string& path) {
    (void)engine::WriteBehind::flushAll();
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A file left by an earlier launch: nothing this process still writes behind may replace it afterwards.
inline void writeBytes(const std::string& path, const std::string& bytes) {
    (void)engine::WriteBehind::flushAll();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string encipher(const std::vector<uint8_t>& plain, const char* key = kKey) {
    uint32_t len = 0;
    uint8_t* sealed = xxtea_encrypt(plain.data(), static_cast<uint32_t>(plain.size()),
                                    reinterpret_cast<const uint8_t*>(key), 16, &len);
    std::string out(reinterpret_cast<const char*>(sealed), len);
    std::free(sealed);
    return out;
}

/// The coin file as the next launch would read it; discarded when it does not decipher or parse.
inline nlohmann::json decipherCoinFile(const std::string& path) {
    const std::string sealed = readBytes(path);
    uint32_t len = 0;
    uint8_t* plain =
        xxtea_decrypt(reinterpret_cast<const uint8_t*>(sealed.data()), static_cast<uint32_t>(sealed.size()),
                      reinterpret_cast<const uint8_t*>(kKey), 16, &len);
    if (plain == nullptr) {
        return nlohmann::json::value_t::discarded;
    }
    nlohmann::json doc = nlohmann::json::from_msgpack(plain, plain + len, true, false);
    std::free(plain);
    return doc;
}

/// A fresh writable folder, the wall clock pinned at noon of 2024-03-10 in Tokyo, fresh settings and a coin
/// store that opens on first use with the test key.
class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::timezone::set("Asia/Tokyo");
        setNow(localTime(2024, 3, 10, 12));
        Settings::clearAllData();
        CoinManager::resetForTesting();
        ASSERT_TRUE(CoinManager::setStoreKey(kKey));
    }
    void TearDown() override {
        CoinManager::resetForTesting();
        Settings::clearAllData();
        engine::wallclock::setForTesting(std::nullopt);
        engine::timezone::set("UTC");
    }

    /// A restart: the next shared() reads the folder again.
    static CoinManager* restartCoins() {
        CoinManager::resetForTesting();
        return CoinManager::shared();
    }

    [[nodiscard]] std::string coinFile() const { return dir.file("data"); }

    engine::testing::TempDir dir;
};

} // namespace economytest
