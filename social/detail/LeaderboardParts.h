#pragma once

#include "social/LeaderboardManager.h"

#include <cstdint>

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine

namespace tessera {
class DialogBase;
}

class Avatar;

// What the leaderboard dialog, its first-visit hint and the unlock notice share. Main thread.
namespace social::detail {

/// The nodes of one own row; any may be null (that part is left alone).
struct OwnRowNodes {
    engine::Sprite* rankIcon = nullptr;
    engine::Label* rankNumber = nullptr;
    Avatar* avatar = nullptr;
    engine::Sprite* pencil = nullptr;
    engine::Label* name = nullptr;
    engine::Label* score = nullptr;
    engine::Label* boardName = nullptr;
};

/// What the rank place shows.
enum class OwnRank { NoBest, Medal, Number, Unknown };

/// Fills the row for the board: the account's avatar and name ("Me" without one), the board's name and the
/// player's best, and the rank as the zero icon with the nodding pencil (no best yet), a medal, a number, or
/// nothing while the rank is not known (0).
OwnRank bindOwnRow(const OwnRowNodes& row, LeaderboardManager::Type type);

/// The small notices' entrance: after `delay` the content fades in over 0.2 s and the backdrop fades from
/// clear to `backdrop`.
void fadeInNotice(tessera::DialogBase* dialog, engine::Node* content, float delay, uint8_t backdrop);

} // namespace social::detail
