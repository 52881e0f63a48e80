#include "social/LeaderboardDialog.h"

#include "engine/base/Log.h"

bool LeaderboardDialog::init(float /*delay*/) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        engine::logAt(engine::LogLevel::Warning,
                      "LeaderboardDialog: the leaderboard is not in this build; nothing opens");
    }
    return false;
}
