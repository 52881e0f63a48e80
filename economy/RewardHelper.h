#pragma once

#include <cstdint>

/// Decides during play when a new piece carries a coin cell, from the points scored since the last one.
/// The classic saved game stores both scores ("rwda" key score, "rwdc" coin score) and writes them back.
/// Main thread only.
class RewardHelper {
public:
    /// Created on first use with both scores 0; never destroyed.
    static RewardHelper* shared();

    /// Adds the points to both scores (each kept at most INT32_MAX).
    void increaseScore(int points);
    /// The key score only accumulates: always false.
    [[nodiscard]] bool isKeyRewardReady() const;
    /// Draws 0..20000 from the shared random engine; below the coin score, resets it and answers true.
    [[nodiscard]] bool isCoinRewardReady();

    [[nodiscard]] int32_t getKeyScore() const { return m_keyScore; }
    void setKeyScore(int32_t score) { m_keyScore = score; }
    [[nodiscard]] int32_t getCoinScore() const { return m_coinScore; }
    void setCoinScore(int32_t score) { m_coinScore = score; }

private:
    RewardHelper() = default;

    int32_t m_keyScore = 0;
    int32_t m_coinScore = 0;
};
