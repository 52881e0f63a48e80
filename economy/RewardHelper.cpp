/*
 * Keeps two running scores and draws at random against the coin score, so a coin gets likelier as
 * points add up until a hit resets it.
 */
#include "economy/RewardHelper.h"

#include "engine/base/Random.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kCoinDrawMax = 20000;

int32_t addClamped(int32_t score, int points) {
    // Summed in 64 bits so the clamp sees the true value.
    const int64_t sum = int64_t{score} + points;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

RewardHelper* RewardHelper::shared() {
    static RewardHelper* helper = new RewardHelper();
    return helper;
}

void RewardHelper::increaseScore(int points) {
    m_keyScore = addClamped(m_keyScore, points);
    m_coinScore = addClamped(m_coinScore, points);
}

bool RewardHelper::isKeyRewardReady() const {
    return false;
}

bool RewardHelper::isCoinRewardReady() {
    // A score of 2000 wins about one draw in ten, a score above 20000 wins for sure and 0 cannot
    // win.
    if (engine::randomInt(0, kCoinDrawMax) < m_coinScore) {
        m_coinScore = 0;
        return true;
    }
    return false;
}
