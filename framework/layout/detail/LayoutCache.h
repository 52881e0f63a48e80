#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>

namespace tessera::detail {

/// The converted trees of the layout documents built so far, by resource path, before their parameters are
/// filled: a second build of a document neither reads nor parses the file. Main thread only.
///
/// Memory: at most kMaxLayoutCacheBytes of document text is kept (the packaged documents together are about a
/// fifth of that); the least recently built go first. Everything is dropped when the search paths or the
/// language change.
inline constexpr size_t kMaxLayoutCacheBytes = 512 * 1024;

/// A converted tree ready to build from. Holds the cached tree alive while a build uses it.
class FilledLayout {
public:
    /// Null when the document is missing, empty or malformed.
    [[nodiscard]] const nlohmann::json& tree() const { return m_filled != nullptr ? *m_filled : *m_shared; }

private:
    friend FilledLayout fillLayout(const std::string& path, const nlohmann::json& params);
    std::shared_ptr<const nlohmann::json> m_shared;
    std::unique_ptr<nlohmann::json> m_filled;
};

/// The document at `path` converted with `params`, as xmlToJson gives it; from the cache when it is on.
FilledLayout fillLayout(const std::string& path, const nlohmann::json& params);

/// Off: every build reads and parses its document again (tests compare the two ways). On by default.
void setLayoutCacheEnabled(bool enabled);
void clearLayoutCache();

} // namespace tessera::detail
