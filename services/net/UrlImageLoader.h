#pragma once

#include <string>

namespace tessera {

/// Turns image URLs into local files. Only the packaged substitute folder is kept so far; loading, the cache
/// and the downloads come with the URL sprites.
class UrlImageLoader {
public:
    /// The process-wide loader, created on first use and never freed. Main thread.
    static UrlImageLoader* getInstance();

    /// URLs that start with `urlPrefix` may be served from `localFolder` + the rest of the URL.
    void setBuiltinCache(const std::string& urlPrefix, const std::string& localFolder);

private:
    UrlImageLoader() = default;

    std::string m_builtinPrefix;
    std::string m_builtinFolder;
};

} // namespace tessera
