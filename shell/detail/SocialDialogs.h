#pragma once

#include <string>

namespace engine {
class Node;
}

// What the two follow dialogs share. Main thread.
namespace shell::detail {

/// The action button's chest "rate/img_box.png" (shaking) while the reward is due; hidden otherwise. Made
/// on first need; a null button does nothing.
void refreshChest(engine::Node* button, bool rewardDue);

/// Opens the social reward dialog with `thanks` on the scene the player sees; false when it could not be
/// opened, so the caller keeps the reward due.
bool openRewardDialog(const std::string& thanks);

} // namespace shell::detail
