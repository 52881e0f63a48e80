#include "engine/net/Downloader.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/net/detail/CurlWorker.h"

namespace engine {

Downloader::Downloader() : Downloader(DownloaderHints{}) {}

Downloader::Downloader(const DownloaderHints& hints)
    : m_hints(hints), m_worker(std::make_unique<detail::CurlWorker>(hints.countOfMaxProcessingTasks)) {}

Downloader::~Downloader() {
    *m_alive = false;
    m_worker.reset();
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& srcUrl,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier) {
    auto task = std::make_shared<DownloadTask>(DownloadTask{identifier, srcUrl, storagePath});
    size_t slash = storagePath.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        FileUtils::shared().createDirectory(storagePath.substr(0, slash));
    }
    auto transfer = std::make_unique<detail::Transfer>();
    transfer->url = srcUrl;
    transfer->filePath = storagePath;
    transfer->connectTimeout = m_hints.timeoutInSeconds;
    transfer->readTimeout = m_hints.timeoutInSeconds;
    transfer->followRedirects = true;
    std::weak_ptr<bool> alive = m_alive;
    transfer->onDone = [this, alive, task](detail::TransferResult&& result) {
        int code = 0;
        int internal = 0;
        std::string text;
        if (result.transferFailed) {
            code = result.fileError ? kErrorFile : kErrorNetwork;
            text = result.error;
        } else if (result.status < 200 || result.status >= 300) {
            code = kErrorHttp;
            internal = static_cast<int>(result.status);
            text = "HTTP status " + std::to_string(result.status);
        }
        mainthread::post([this, alive, task, code, internal, text] {
            auto guard = alive.lock();
            if (guard == nullptr || !*guard) {
                return;
            }
            if (code == 0) {
                if (onFileTaskSuccess) {
                    onFileTaskSuccess(*task);
                }
            } else if (onTaskError) {
                onTaskError(*task, code, internal, text);
            }
        });
    };
    m_worker->start(std::move(transfer));
    return task;
}

} // namespace engine
