#include "services/net/UrlImageLoader.h"

#include "engine/io/FileUtils.h"
#include "engine/net/Downloader.h"

#include "framework/util/Md5.h"
#include "services/net/FileCache.h"
#include "services/net/detail/CacheTrim.h"

#include <algorithm>

namespace tessera {

double kImageDownloadTimeoutSeconds = engine::DownloaderHints{}.timeoutInSeconds;

UrlImageLoader* UrlImageLoader::getInstance() {
    static UrlImageLoader* loader = new UrlImageLoader();
    return loader;
}

UrlImageLoader::UrlImageLoader() {
    engine::DownloaderHints hints;
    hints.timeoutInSeconds = kImageDownloadTimeoutSeconds;
    m_downloader = std::make_unique<engine::Downloader>(hints);
    m_downloader->onFileTaskSuccess = [this](const engine::DownloadTask& task) { onFileTaskSuccess(task); };
    m_downloader->onTaskError = [this](const engine::DownloadTask& task, int, int, const std::string&) {
        onFileTaskFailure(task);
    };
}

UrlImageLoader::~UrlImageLoader() = default;

void UrlImageLoader::setBuiltinCache(const std::string& urlPrefix, const std::string& localFolder) {
    m_builtinPrefix = urlPrefix;
    m_builtinFolder = localFolder;
}

void UrlImageLoader::setBuiltinCacheCallback(const std::function<std::string(const std::string&)>& fn) {
    m_builtinCallback = fn;
}

std::string UrlImageLoader::getBuiltinFile(const std::string& url) const {
    if (m_builtinCallback) {
        std::string path = m_builtinCallback(url);
        if (!path.empty()) {
            return path;
        }
    }
    if (m_builtinPrefix.empty() || url.size() < m_builtinPrefix.size() ||
        url.compare(0, m_builtinPrefix.size(), m_builtinPrefix) != 0) {
        return "";
    }
    // "../../guid" in a URL from the server must not name a file outside the packaged folder.
    const std::string rest = url.substr(m_builtinPrefix.size());
    if (!detail::isPlainRelativePath(rest)) {
        return "";
    }
    std::string path = m_builtinFolder + rest;
    return engine::FileUtils::shared().isFileExist(path) ? path : "";
}

void UrlImageLoader::loadUrl(const std::string& url, const std::function<void(bool, const std::string&)>& done) {
    if (url.empty()) {
        done(false, "");
        return;
    }
    const std::string builtin = getBuiltinFile(url);
    if (!builtin.empty()) {
        done(true, builtin);
        return;
    }
    const std::string key = computeMD5Hex(url);
    FileCache* cache = FileCache::getImages();
    if (cache->isExists(key)) {
        done(true, cache->getFullName(key));
        return;
    }
    for (RunningTask& running : m_runningTasks) {
        if (running.task->requestURL == url) {
            running.callbacks.push_back(done);
            return;
        }
    }
    RunningTask running;
    running.task = m_downloader->createDownloadFileTask(url, cache->getFullName(key), "");
    running.callbacks.push_back(done);
    m_runningTasks.push_back(std::move(running));
}

UrlImageLoader::RunningTask UrlImageLoader::takeRunningTask(const engine::DownloadTask& task) {
    auto found = std::find_if(m_runningTasks.begin(), m_runningTasks.end(),
                              [&](const RunningTask& running) { return running.task->requestURL == task.requestURL; });
    if (found == m_runningTasks.end()) {
        return {};
    }
    RunningTask running = std::move(*found);
    m_runningTasks.erase(found);
    return running;
}

void UrlImageLoader::onFileTaskSuccess(const engine::DownloadTask& task) {
    RunningTask running = takeRunningTask(task);
    if (running.task == nullptr) {
        return;
    }
    FileCache::getImages()->checkQuota();
    for (const ImageCallback& callback : running.callbacks) {
        callback(true, task.storagePath);
    }
}

void UrlImageLoader::onFileTaskFailure(const engine::DownloadTask& task) {
    RunningTask running = takeRunningTask(task);
    for (const ImageCallback& callback : running.callbacks) {
        callback(false, "");
    }
}

} // namespace tessera
