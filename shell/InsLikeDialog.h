#pragma once

#include "framework/scene/DialogBase.h"

/// Invites the player to follow the game's Instagram account. "btn_follow" opens the account and the
/// social reward while it is due; "btn_close" closes. Building it clears the home badge flag. The home
/// scene opens it only while the reward is due; it reports no result.
class InsLikeDialog : public tessera::DialogBase {
public:
    /// Always false: nothing opens this dialog by itself.
    [[nodiscard]] static bool isReady();

    void makeContent() override;
    /// The chest on "btn_follow" while the reward is due ("first_ins_follow"); hidden afterwards.
    void refreshChest();

private:
    void follow();
};
