#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

namespace detail {
class CurlWorker;
}

/// A file download, shared read-only between the downloader and whoever waits for it.
struct DownloadTask {
    std::string identifier;
    std::string requestURL;
    std::string storagePath;
};

struct DownloaderHints {
    size_t countOfMaxProcessingTasks = 6;
    /// Seconds; connect time-out, and the longest wait for the next byte once connected.
    double timeoutInSeconds = 30;
};

/// Downloads files on its own thread; notifications run on the main thread. The file appears at the
/// storage path only when the download succeeded (temporary file in the same folder, then rename), so a
/// failed one leaves nothing under that name. Redirects are followed; an HTTP status outside 2xx fails.
/// Destroying the downloader aborts its transfers; their notifications are dropped.
class Downloader {
public:
    enum ErrorCode : int { kErrorNetwork = 1, kErrorHttp = 2, kErrorFile = 3 };

    Downloader();
    explicit Downloader(const DownloaderHints& hints);
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    /// Main thread. Starts at once; the storage path's folder is created when missing.
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& srcUrl,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "");

    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    /// errorCode is one of ErrorCode; errorCodeInternal the HTTP status or libcurl's code.
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& errorStr)>
        onTaskError;

private:
    DownloaderHints m_hints;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<detail::CurlWorker> m_worker;
};

} // namespace engine
