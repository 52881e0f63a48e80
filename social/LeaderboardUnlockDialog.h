#pragma once

#include "engine/base/Log.h"

#include "framework/scene/DialogBase.h"

/// The one-time notice that leaderboards are open. Not built yet: `init` logs once and answers false, so
/// nothing is shown.
class LeaderboardUnlockDialog : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;
    bool init(float /*delay*/) override {
        static bool logged = false;
        if (!logged) {
            logged = true;
            engine::logAt(engine::LogLevel::Warning, "leaderboard notice: not available in this build");
        }
        return false;
    }
};
