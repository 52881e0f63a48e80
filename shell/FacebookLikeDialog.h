#pragma once

#include "framework/scene/DialogBase.h"

/// Invites the player to like the game's Facebook page. "btn_like" opens the page and, the first time,
/// the social reward; "btn_close" closes. Building it clears the home badge flag and marks the
/// invitation as shown, so the home scene never opens it by itself again. Reports no result.
class FacebookLikeDialog : public tessera::DialogBase {
public:
    /// Not after it has been shown in any way, and never on the local date of the first launch.
    [[nodiscard]] static bool isReady();

    using tessera::DialogBase::init;
    /// `automatic`: the home scene opened it by itself, not the player with its button.
    virtual bool init(bool automatic);
    void makeContent() override;
    /// The chest on "btn_like" while the reward is due ("first_fb_like"); hidden afterwards.
    void refreshChest();

private:
    void like();

    bool m_automatic = false;
};
