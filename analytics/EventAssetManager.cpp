/*
 * Keeps a list of event packages in step with the server's reply and carries each one through
 * download, unpacking and removal. An asset's state steers it: 1 while downloading, 2 after a
 * failure, 3 once unpacked, 4 when removed; only 0 and 2 let an announcement start a download.
 * Control runs from checkUpdate through addAsset and downloadAsset to the downloader's report,
 * then to the IO queue and back to onUnpacked. The list and the states change on the main thread
 * only; workers get copied paths and bytes. Outcomes and removals are saved, so the next start
 * resumes from them.
 */
#include "analytics/EventAssetManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/io/ZipFile.h"
#include "engine/net/Downloader.h"

#include "framework/util/JsonUtils.h"
#include "services/net/NetworkUtils.h"

#include "analytics/Stats.h"

#include <nlohmann/json.hpp>

#include <atomic>

namespace tessera {

bool kAllowLoopbackEventPackages = false;

namespace {

bool isAdmittedUrl(const std::string& url) {
    if (url.rfind("https://", 0) == 0 && url.size() > 8) {
        return true;
    }
    if (!kAllowLoopbackEventPackages) {
        return false;
    }
    const std::string loopback = "http://127.0.0.1";
    return url.rfind(loopback, 0) == 0 &&
           (url.size() == loopback.size() || url[loopback.size()] == ':' || url[loopback.size()] == '/');
}

// Accepts a boolean or a number, where 0 is false. A missing flag or a string such as "1" counts
// as disabled, which makes onActivities remove the event if it is listed.
bool readEnable(const nlohmann::json& element) {
    auto it = element.find("enable");
    if (it == element.end()) {
        return false;
    }
    if (it->is_boolean()) {
        return it->get<bool>();
    }
    if (it->is_number()) {
        return it->get<double>() != 0;
    }
    return false;
}

} // namespace

std::optional<std::vector<EventAnnouncement>> parseEventList(const std::string& body) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so takes the nullopt path below.
    nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object()) {
        return std::nullopt;
    }
    auto list = reply.find("activities");
    if (list == reply.end() || !list->is_array()) {
        return std::nullopt;
    }
    std::vector<EventAnnouncement> out;
    for (const nlohmann::json& element : *list) {
        if (!element.is_object()) {
            continue;
        }
        EventAnnouncement announcement;
        // A new asset starts with one reference owned by this function. The announcement takes its
        // own, so the release below leaves it as the sole owner; without that release the asset
        // would leak.
        auto* asset = new EventAsset();
        from_json(element, *asset);
        announcement.asset = asset;
        asset->release();
        announcement.enable = readEnable(element);
        out.push_back(std::move(announcement));
    }
    return out;
}

EventAssetManager* EventAssetManager::shared() {
    static auto* instance = new EventAssetManager();
    return instance;
}

// The cache folder holds both the list file and the packages, so it is created before the list is
// read.
EventAssetManager::EventAssetManager() {
    createCacheDir();
    createPermanentDir();
    loadLocalAssets();
}

EventAssetManager::~EventAssetManager() {
    *m_alive = false;
}

std::string EventAssetManager::getCacheDir() const {
    return eventCacheDirectory();
}

std::string EventAssetManager::getPermanentDir() const {
    return engine::FileUtils::shared().getWritablePath() + "event_permanent";
}

std::string EventAssetManager::listFilePath() const {
    return getCacheDir() + "/assets.json";
}

std::string EventAssetManager::getZipStoragePath(EventAsset* asset) const {
    return getCacheDir() + "/" + std::to_string(asset->id) + ".zip";
}

std::string EventAssetManager::getUnzipStoragePath(EventAsset* asset) const {
    return getCacheDir() + "/" + std::to_string(asset->id);
}

void EventAssetManager::createCacheDir() {
    engine::FileUtils& files = engine::FileUtils::shared();
    if (!files.isDirectoryExist(getCacheDir())) {
        files.createDirectory(getCacheDir());
    }
}

void EventAssetManager::createPermanentDir() {
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string dir = getPermanentDir();
    if (!files.isDirectoryExist(dir) && !files.createDirectory(dir)) {
        engine::logAt(engine::LogLevel::Warning, "[EventAssets] cannot create %s", dir.c_str());
        return;
    }
    // addSearchPath keeps a path that is already listed where it is.
    files.addSearchPath(dir, false);
}

void EventAssetManager::loadLocalAssets() {
    // The list file holds MessagePack, as saveLocalAssets writes it, despite its .json name; a
    // text JSON parser would not read it.
    const nlohmann::json doc = parseMsgPackFile(listFilePath());
    if (!doc.is_object()) {
        return;
    }
    auto list = doc.find("assets");
    if (list == doc.end() || !list->is_array()) {
        return;
    }
    // Cleared only after the file has proved usable, so a missing or malformed file leaves the
    // current list as it was.
    m_assets.clear();
    for (const nlohmann::json& element : *list) {
        if (!element.is_object()) {
            continue;
        }
        auto* asset = new EventAsset();
        from_json(element, *asset);
        // No download is running for an asset just read from disk. Left at 1 it would be skipped
        // by addAsset for good; as 2 it is fetched again at the next announcement.
        if (asset->state == 1) {
            asset->state = 2;
        }
        m_assets.pushBack(asset);
        asset->release();
    }
}

void EventAssetManager::saveLocalAssets() {
    nlohmann::json list = nlohmann::json::array();
    to_json(list, m_assets);
    // The bytes are a snapshot taken on the calling thread and shared with the task, so the worker
    // never touches m_assets or the reference counts of its assets.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(nlohmann::json::to_msgpack({{"assets", list}}));
    engine::TaskPool::shared().enqueue(engine::TaskPool::Queue::IO, [bytes, path = listFilePath()] {
        if (!engine::writeFileAtomically(path, bytes->data(), bytes->size())) {
            engine::logAt(engine::LogLevel::Warning, "[EventAssets] the list file could not be written");
        }
    });
}

void EventAssetManager::checkUpdate() {
    std::weak_ptr<bool> alive = m_alive;
    NetworkUtils::GET("activity", [this, alive](bool ok, const std::string& body) {
        // The manager's m_alive is the only strong owner of the flag, so the weak pointer expires
        // with the manager. This test must come before any use of this.
        if (alive.expired()) {
            return;
        }
        if (!ok) {
            engine::logAt(engine::LogLevel::Warning, "[EventAssets] event list request failed");
            return;
        }
        onActivities(body);
    });
}

void EventAssetManager::onActivities(const std::string& body) {
    const auto list = parseEventList(body);
    if (!list) {
        engine::logAt(engine::LogLevel::Warning, "[EventAssets] event list does not parse");
        return;
    }
    engine::logAt(engine::LogLevel::Info, "[EventAssets] event list: %zu entries", list->size());
    // Only events named in the reply are touched: a listed event that the reply leaves out keeps
    // its state and files.
    for (const EventAnnouncement& announcement : *list) {
        if (announcement.enable) {
            addAsset(announcement.asset);
        } else if (EventAsset* listed = findAssetById(announcement.asset->id)) {
            removeAsset(listed);
        }
    }
}

void EventAssetManager::addAsset(EventAsset* asset) {
    if (asset == nullptr) {
        return;
    }
    // Checked before the list is touched, so a refused URL neither adds an entry nor overwrites
    // the URL of a listed one.
    if (!isAdmittedUrl(asset->resource)) {
        engine::logAt(engine::LogLevel::Warning, "[EventAssets] event %d: refusing package URL '%s'", asset->id,
                      asset->resource.c_str());
        return;
    }
    EventAsset* listed = findAssetById(asset->id);
    if (listed == nullptr) {
        m_assets.pushBack(asset);
        downloadAsset(asset);
        return;
    }
    // State 1 already has a download under way and state 3 is unpacked, so both ignore the
    // announcement, even when it carries a new URL.
    if (listed->state == 0 || listed->state == 2) {
        // The reports find the asset by URL: the listed one must carry the announced one.
        listed->name = asset->name;
        listed->resource = asset->resource;
        downloadAsset(listed);
    }
}

void EventAssetManager::downloadAsset(EventAsset* asset) {
    if (asset == nullptr) {
        return;
    }
    // Repeated here because this method can also be called directly, with an asset that did not
    // pass through addAsset, such as one read from the list file.
    if (!isAdmittedUrl(asset->resource)) {
        engine::logAt(engine::LogLevel::Warning, "[EventAssets] event %d: refusing package URL '%s'", asset->id,
                      asset->resource.c_str());
        return;
    }
    // Kept by id for the duration reported in onUnpacked; a repeated download overwrites the
    // earlier start.
    m_downloadStart[asset->id] = engine::wallclock::now();
    Stats::onEvent("EVT_download_start", {{"evt_id", asset->id}});
    // The downloader is created at the first download and belongs to the manager, so its callbacks
    // capture plain this instead of the weak flag that the request and worker callbacks use.
    if (!m_downloader) {
        m_downloader = std::make_unique<engine::Downloader>();
        m_downloader->onFileTaskSuccess = [this](const engine::DownloadTask& task) { onFileTaskSuccess(task); };
        m_downloader->onTaskError = [this](const engine::DownloadTask& task, int, int, const std::string& error) {
            onFileTaskFailure(task, error);
        };
    }
    // Set before the task is created, so that whatever a report sets afterwards is the final word
    // on the state.
    asset->state = 1;
    m_downloader->createDownloadFileTask(asset->resource, getZipStoragePath(asset), "");
}

void EventAssetManager::onFileTaskSuccess(const engine::DownloadTask& task) {
    EventAsset* asset = findAssetByUrl(task.requestURL);
    if (asset == nullptr) {
        // Removed while it downloaded: nobody will unpack it.
        engine::logAt(engine::LogLevel::Info, "[EventAssets] package of a removed event dropped: %s",
                      task.requestURL.c_str());
        engine::FileUtils::shared().removeFile(task.storagePath);
        return;
    }
    // The reference keeps the asset alive if it leaves the list during unpacking. Only the
    // completion step captures it; the worker gets plain path strings, because reference counts
    // belong to the main thread.
    engine::RefPtr<EventAsset> held = asset;
    std::weak_ptr<bool> alive = m_alive;
    auto ok = std::make_shared<std::atomic<bool>>(false);
    engine::TaskPool::shared().enqueue(
        engine::TaskPool::Queue::IO,
        [ok, zip = getZipStoragePath(asset), dest = getUnzipStoragePath(asset)] {
            ok->store(unpackPackage(zip, dest));
            // The zip goes whether or not unpacking worked; a retry downloads it anew.
            engine::FileUtils::shared().removeFile(zip);
        },
        [this, alive, held, ok, dest = getUnzipStoragePath(asset)] {
            if (alive.expired()) {
                return;
            }
            // removeAsset may have run while the worker was still unpacking, and the worker may
            // then have put the folder back after its deletion. It is deleted again here, and the
            // removed asset is not marked ready.
            if (held->state == 4 || !m_assets.contains(held.get())) {
                engine::FileUtils::shared().removeDirectory(dest);
                return;
            }
            onUnpacked(held.get(), ok->load());
        });
}

// Success makes the asset visible to getAssets and getFirstAsset. Failure returns it to state 2,
// so the next enabled announcement downloads it again. Either result is written to the list file.
void EventAssetManager::onUnpacked(EventAsset* asset, bool ok) {
    if (ok) {
        asset->state = 3;
        const int64_t start = m_downloadStart.count(asset->id) != 0 ? m_downloadStart[asset->id] : 0;
        Stats::onEvent("EVT_download_success",
                       {{"evt_id", asset->id}, {"duration", static_cast<int64_t>(engine::wallclock::now()) - start}});
    } else {
        Stats::onEvent("EVT_decompress_fail", {{"evt_id", asset->id}});
        asset->state = 2;
    }
    saveLocalAssets();
}

void EventAssetManager::onFileTaskFailure(const engine::DownloadTask& task, const std::string& error) {
    EventAsset* asset = findAssetByUrl(task.requestURL);
    if (asset == nullptr) {
        return;
    }
    Stats::onEvent("EVT_download_fail", {{"evt_id", asset->id}, {"err", error}});
    asset->state = 2;
    saveLocalAssets();
}

// Unlike the path through the IO queue, this keeps the zip and changes neither the asset's state
// nor the saved list.
bool EventAssetManager::decompressAsset(EventAsset* asset) {
    return asset != nullptr && unpackPackage(getZipStoragePath(asset), getUnzipStoragePath(asset));
}

bool EventAssetManager::unpackPackage(const std::string& zipPath, const std::string& destDir) {
    static std::atomic<unsigned> s_counter{0};
    engine::FileUtils& files = engine::FileUtils::shared();
    // Beside the destination, so the final rename stays on one file system; the counter keeps two unpackings
    // of one process apart, the steady clock those of an earlier run that left a folder behind.
    const std::string temp = destDir + ".unpacking-" + std::to_string(s_counter.fetch_add(1)) + "-" +
                             std::to_string(static_cast<int64_t>(engine::steadyclock::now() * 1e6));
    files.removeDirectory(temp);
    if (!engine::extractZip(zipPath, temp)) {
        files.removeDirectory(temp);
        return false;
    }
    // The old folder goes only after the whole archive has been extracted, so a broken download
    // leaves the earlier content in place. It has to go before the rename, which cannot replace a
    // folder that still has files in it.
    if (files.isDirectoryExist(destDir) && !files.removeDirectory(destDir)) {
        files.removeDirectory(temp);
        return false;
    }
    if (!files.renameFile(temp, destDir)) {
        engine::logAt(engine::LogLevel::Error, "[EventAssets] cannot move the unpacked files to %s", destDir.c_str());
        files.removeDirectory(temp);
        return false;
    }
    return true;
}

void EventAssetManager::removeAsset(EventAsset* asset) {
    if (asset == nullptr) {
        return;
    }
    // The list may own the last reference, and eraseObject drops it; this one keeps the asset
    // valid until the method returns.
    engine::RefPtr<EventAsset> held = asset;
    // An unpacking still in flight holds this same object and reads state 4 when it completes. A
    // download still running is not cancelled here: its report finds no asset by URL, and the file
    // is deleted then.
    asset->state = 4;
    engine::FileUtils& files = engine::FileUtils::shared();
    files.removeDirectory(getUnzipStoragePath(asset));
    files.removeFile(getZipStoragePath(asset));
    m_assets.eraseObject(asset);
    saveLocalAssets();
}

bool EventAssetManager::moveToPermanentStorage(EventAsset* asset, const std::string& name) {
    // A trailing slash would name a folder and leave no file name for the target.
    if (asset == nullptr || name.empty() || name.back() == '/' || !engine::isSafeZipEntryName(name)) {
        engine::logAt(engine::LogLevel::Warning, "[EventAssets] refusing to move '%s'", name.c_str());
        return false;
    }
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string target = getPermanentDir() + "/" + name;
    // For "img/a.png" the folder is the permanent folder plus "/img". The target always contains a
    // slash, so find_last_of always finds one.
    const std::string folder = target.substr(0, target.find_last_of('/'));
    if (!files.createDirectory(folder)) {
        return false;
    }
    return files.renameFile(asset->getPath(name), target);
}

// The returned vector holds its own references, so its assets stay valid even if the manager
// removes them later.
engine::RefVector<EventAsset> EventAssetManager::getAssets() const {
    engine::RefVector<EventAsset> ready;
    for (EventAsset* asset : m_assets) {
        if (asset->state == 3) {
            ready.pushBack(asset);
        }
    }
    return ready;
}

EventAsset* EventAssetManager::getFirstAsset() const {
    return findAsset([](EventAsset* asset) { return asset->state == 3; });
}

// Returns the first match in list order, borrowed from the list. The predicate must not add or
// remove assets, since that would invalidate the running loop.
EventAsset* EventAssetManager::findAsset(const std::function<bool(EventAsset*)>& accept) const {
    for (EventAsset* asset : m_assets) {
        if (accept(asset)) {
            return asset;
        }
    }
    return nullptr;
}

EventAsset* EventAssetManager::findAssetById(int id) const {
    return findAsset([id](EventAsset* asset) { return asset->id == id; });
}

EventAsset* EventAssetManager::findAssetByUrl(const std::string& url) const {
    return findAsset([&url](EventAsset* asset) { return asset->resource == url; });
}

} // namespace tessera
