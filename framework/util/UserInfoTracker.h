#pragma once

namespace tessera {

/// Keeps the server's copy of the player's device details current. Main thread.
class UserInfoTracker {
public:
    /// Marks the user info changed ("userInfoDirty" true in the key-value store, flushed). The upload that
    /// follows the mark is not wired yet: until it is, the flag waits for the next upload.
    static void onUserInfoChanged();
};

} // namespace tessera
