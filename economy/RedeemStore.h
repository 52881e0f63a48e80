#pragma once

#include <string>

/// Redeems the one-time reward tokens that arrive through links. Process-wide, created on first use, never
/// freed. Main thread.
///
/// Redeeming (the consumed-token file, the server request, the gift) is not in this build yet: a token is
/// logged and dropped.
class RedeemStore {
public:
    static RedeemStore* shared();

    void redeemToken(const std::string& token);
};
