#pragma once

#include "framework/scene/DialogBase.h"

/// The full-screen leaderboard. Not built yet: init fails (logged once), so opening it shows nothing.
/// Main thread only.
class LeaderboardDialog : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;

    /// False in this build: there is no leaderboard to show.
    bool init(float delay) override;
};
