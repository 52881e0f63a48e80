#pragma once

#include "framework/scene/DialogBase.h"

/// Tells the player that the sign-in failed; both buttons only close it.
class SignErrorDialog : public tessera::DialogBase {
public:
    void makeContent() override;
};
