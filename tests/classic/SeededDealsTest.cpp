// The generator deals exactly what the recorded implementation dealt: 10,000 seeded sets on seeded boards,
// under every rule, compared block by block with tests/classic/fixtures/seeded_deals.txt (tools/deals).
#include "tools/deals/SeededDeals.h"

#include "support/Relaunch.h"

#include "engine/testing/LogCapture.h"

#include "classic/ShapeConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::vector<uint64_t> recordedBlocks() {
    std::ifstream in(TESSERA_SOURCE_DIR "/tests/classic/fixtures/seeded_deals.txt");
    std::vector<uint64_t> blocks;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            blocks.push_back(std::strtoull(line.c_str(), nullptr, 16));
        }
    }
    return blocks;
}

TEST(SeededDealsTest, SeededRunDealsTheRecordedSets) {
    // The recording is of a fresh process: the generator keeps a shuffle engine of its own for the whole run.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    const std::vector<uint64_t> recorded = recordedBlocks();
    ASSERT_EQ(recorded.size(), static_cast<size_t>(deals::kSets / deals::kSetsPerBlock));
    const ShapeConfig saved = *ShapeConfig::shared();
    ShapeConfig::shared()->load();
    ASSERT_FALSE(ShapeConfig::shared()->shapes.empty());
    engine::testing::LogCapture quiet; // the fallbacks of near-full boards warn
    const std::vector<uint64_t> dealt = deals::dealBlockHashes();
    *ShapeConfig::shared() = saved;
    ASSERT_EQ(dealt.size(), recorded.size());
    for (size_t i = 0; i < dealt.size(); ++i) {
        EXPECT_EQ(dealt[i], recorded[i]) << "sets " << i * deals::kSetsPerBlock << " to "
                                         << (i + 1) * deals::kSetsPerBlock - 1 << " differ";
    }
}

} // namespace
