#pragma once

#include <string>
#include <vector>

// The {"tokens": [strings]} MessagePack files of the reward-token redeemers. Main thread.

namespace economy::detail {

/// The strings of the file's "tokens"; none when there is no file. A file that does not decode as such a
/// map is kept aside (see keepAside), so that the next save cannot forget what it held.
[[nodiscard]] std::vector<std::string> readTokenFile(const std::string& path, const char* owner);

/// Writes {"tokens": tokens} atomically; logs when it could not.
void writeTokenFile(const std::string& path, const char* owner, const std::vector<std::string>& tokens);

} // namespace economy::detail
