/*
 * Keeps the reward's two visible parts in step with one boolean setting: the chest on the button
 * and the dialog that pays out. The setting is cleared by the claim alone, so a reward the player
 * closes without claiming stays due.
 */
#include "shell/detail/SocialDialogs.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include "framework/anim/XmlAction.h"
#include "framework/layout/NodeMaker.h"
#include "framework/scene/NodeTemplates.h"

#include "shell/Settings.h"
#include "social/SNSRewardDialog.h"

namespace shell::detail {

namespace {

// The child's name is the only record that a chest was made, so lookup and creation must share it.
constexpr const char* kChestName = "chest";

} // namespace

void refreshChest(engine::Node* button, bool rewardDue) {
    if (button == nullptr) {
        return;
    }
    engine::Node* chest = button->getChildByName(kChestName);
    if (!rewardDue) {
        if (chest != nullptr) {
            // Hidden, not removed: the next due reward shows the same node with its action already
            // set up.
            chest->setVisible(false);
        }
        return;
    }
    if (chest == nullptr) {
        chest = tessera::makeSprite(button, "rate/img_box.png");
        if (chest == nullptr) {
            return;
        }
        // Named at once, so that the next call finds this chest and does not add a second one.
        chest->setName(kChestName);
        const engine::Size size = button->getContentSize();
        chest->setPosition(size.width * button->getScaleX() - 26, size.height * button->getScaleY() - 20);
        tessera::runActionWithXml(chest, "anim/common_shaking", tessera::ActionCallbacks{});
    }
    chest->setVisible(true);
}

bool openRewardDialog(const std::string& thanks, const char* flagKey) {
    SNSRewardDialog* dialog = tessera::show<SNSRewardDialog>(thanks);
    if (dialog == nullptr) {
        return false;
    }
    // Holds only the key: the follow dialog has closed by the time the player claims.
    const std::string key = flagKey;
    dialog->setCallback([key](int result) {
        // Only result 1 counts as a claim; other results leave the flag as it was.
        if (result == 1) {
            Settings::set(key, false);
        }
    });
    return true;
}

} // namespace shell::detail
