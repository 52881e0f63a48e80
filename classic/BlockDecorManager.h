#pragma once

#include <string>

/// The state of a block picture; a value outside the five gives the disabled picture.
enum class BlockState : int { Normal = 0, Disabled = 1, Highlight = 2, Freeze = 3, NormalDown = 4 };

/// Names every block picture of the classic mode from a state and a decor, a numbered look of a block inside
/// the current skin (1 to the skin's "blockDecorCount"; 100 is the coin block). The skin is read at each call,
/// so a skin change applies to the next picture. Process-wide, created on first use, never freed; main thread.
class BlockDecorManager {
public:
    static constexpr int kCoinDecor = 100;

    static BlockDecorManager* shared();

    /// "blocks/block_<decor>_<state>.png" with validDecor(decor).
    [[nodiscard]] std::string getBlockRes(BlockState state, int decor);
    /// decor itself when it is 100 or within 1..count; otherwise a random decor (any decor will do).
    [[nodiscard]] int validDecor(int decor);
    /// 1 when the skin has one decor (nothing drawn), else uniform in 1..count from the shared random engine.
    /// A count below 1 is read as 1 (logged once per skin).
    [[nodiscard]] int randomDecor();
    [[nodiscard]] std::string getBlockHintShadow() const;
    [[nodiscard]] std::string getBlockShadow() const;

private:
    BlockDecorManager() = default;
    [[nodiscard]] int decorCount() const;
};
