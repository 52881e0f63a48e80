#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Downloader;
struct DownloadTask;
} // namespace engine

namespace tessera {

/// Time-out of image downloads in seconds (connect, and the longest wait for the next byte): a setting, the
/// engine downloader's 30 by default. Read once, when the loader is created; tests lower it before that.
extern double kImageDownloadTimeoutSeconds;

/// Turns image URLs into local files: a packaged substitute, a file of the image cache (FileCache::getImages,
/// named by the URL's MD5), or a download into that cache that every requester of the URL shares. Main thread;
/// the downloader's notifications arrive there.
class UrlImageLoader {
public:
    /// (ok, path): true with the local path of the image file, or false with "". Called exactly once.
    using ImageCallback = std::function<void(bool ok, const std::string& path)>;

    /// One URL being downloaded and everyone waiting for it, in request order.
    struct RunningTask {
        std::shared_ptr<const engine::DownloadTask> task;
        std::vector<ImageCallback> callbacks;
    };

    /// The process-wide loader, created on first use and never freed. Main thread.
    static UrlImageLoader* getInstance();

    /// URLs that start with `urlPrefix` may be served from `localFolder` + the rest of the URL, when that rest is
    /// a plain relative path (the URLs come from the server).
    void setBuiltinCache(const std::string& urlPrefix, const std::string& localFolder);
    /// `fn` may map a URL to a local path ("" for none); it is asked before the prefix. The game's own code:
    /// its answer is used as it is.
    void setBuiltinCacheCallback(const std::function<std::string(const std::string&)>& fn);
    /// The path of the local substitute of url, or "".
    [[nodiscard]] std::string getBuiltinFile(const std::string& url) const;

    /// Delivers a local path for url through done: before returning for "" (false), a substitute or a cached
    /// file; otherwise when the shared download ends, success or failure (every transfer ends by its time-out).
    void loadUrl(const std::string& url, const std::function<void(bool, const std::string&)>& done);

    /// The downloader's notifications.
    void onFileTaskSuccess(const engine::DownloadTask& task);
    void onFileTaskFailure(const engine::DownloadTask& task);

    UrlImageLoader(const UrlImageLoader&) = delete;
    UrlImageLoader& operator=(const UrlImageLoader&) = delete;

private:
    UrlImageLoader();
    ~UrlImageLoader();

    /// Off the list, so that its callbacks may ask for the same URL again; empty when none waits for it.
    RunningTask takeRunningTask(const engine::DownloadTask& task);

    std::unique_ptr<engine::Downloader> m_downloader;
    std::vector<RunningTask> m_runningTasks;
    std::string m_builtinPrefix;
    std::string m_builtinFolder;
    std::function<std::string(const std::string&)> m_builtinCallback;
};

} // namespace tessera
