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

/// Opens the social reward dialog with `thanks` on the scene the player sees. The boolean setting `flagKey`
/// (the reward still due) is cleared only when the player claims it; false when the dialog could not open.
bool openRewardDialog(const std::string& thanks, const char* flagKey);

} // namespace shell::detail
