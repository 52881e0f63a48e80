#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"

#include "framework/util/EventAsset.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Downloader;
struct DownloadTask;
} // namespace engine

namespace tessera {

/// Admits plain-http package URLs on 127.0.0.1 besides https (a setting for tests against a loopback server;
/// off by default). Unpacked packages reach the search paths, so no other source is ever downloaded.
extern bool kAllowLoopbackEventPackages;

/// One element of the server's "activities" list.
struct EventAnnouncement {
    engine::RefPtr<EventAsset> asset;
    bool enable = false;
};

/// The elements of an "activities" reply in order; nullopt when the body is not an object with an
/// "activities" array. Non-object elements are skipped. Never throws; any thread.
[[nodiscard]] std::optional<std::vector<EventAnnouncement>> parseEventList(const std::string& body);

/// The list of live-event packages: which events the server enables, their downloads, unpacking and the list
/// file across restarts. Main thread; the IO queue only unpacks and writes files, and hands back here.
class EventAssetManager {
public:
    /// The process-wide manager on the writable folder of its first call; never freed.
    static EventAssetManager* shared();

    /// A manager on the current writable folder: creates its folders, adds the permanent one to the search
    /// paths and reads the list file. Tests build their own; the game uses shared().
    EventAssetManager();
    /// Drops pending downloads; unpacking already queued finishes without touching the list.
    ~EventAssetManager();
    EventAssetManager(const EventAssetManager&) = delete;
    EventAssetManager& operator=(const EventAssetManager&) = delete;

    void createCacheDir();
    /// Creates the permanent folder and adds it once, at the end of the search paths.
    void createPermanentDir();
    /// Replaces the list with the file's; an asset cut off while downloading (state 1) reads back as 2.
    void loadLocalAssets();
    /// Encodes the list here and replaces the file atomically on the IO queue.
    void saveLocalAssets();

    /// GET "activity"; enabled events are added, disabled ones removed. A failed or garbled reply changes
    /// nothing.
    void checkUpdate();
    /// A new id is listed and downloaded; a listed one in state 0 or 2 takes the announced name and URL and
    /// is downloaded again; otherwise nothing happens. The caller keeps its reference.
    void addAsset(EventAsset* asset);
    /// Starts the download of the asset's resource into its zip path; URLs that are not admitted are logged
    /// and not downloaded.
    void downloadAsset(EventAsset* asset);

    /// The downloader's reports, matched to a listed asset by URL. A file nobody lists any more is deleted.
    void onFileTaskSuccess(const engine::DownloadTask& task);
    void onFileTaskFailure(const engine::DownloadTask& task, const std::string& error);

    /// Unpacks the asset's zip into its unpack folder on the calling thread (see unpackPackage).
    [[nodiscard]] bool decompressAsset(EventAsset* asset);
    /// Unpacks `zipPath` into a fresh temporary folder beside `destDir` and, only when every entry was written,
    /// renames it over `destDir` (an older folder removed first). Unsafe names, broken archives and archives
    /// over the limits fail and leave nothing behind. Any thread.
    [[nodiscard]] static bool unpackPackage(const std::string& zipPath, const std::string& destDir);

    /// State 4; deletes the unpack folder and the zip, drops the asset from the list and saves it.
    void removeAsset(EventAsset* asset);
    /// Moves the unpacked file getPath(name) to the permanent folder + "/" + name. False when `name` is not a
    /// plain relative name or a step fails.
    bool moveToPermanentStorage(EventAsset* asset, const std::string& name);

    /// The ready assets (state 3), in list order.
    [[nodiscard]] engine::RefVector<EventAsset> getAssets() const;
    /// The first ready asset, or null. Borrowed.
    [[nodiscard]] EventAsset* getFirstAsset() const;
    [[nodiscard]] EventAsset* findAsset(const std::function<bool(EventAsset*)>& accept) const;
    [[nodiscard]] EventAsset* findAssetById(int id) const;
    [[nodiscard]] EventAsset* findAssetByUrl(const std::string& url) const;

    [[nodiscard]] std::string getZipStoragePath(EventAsset* asset) const;
    [[nodiscard]] std::string getUnzipStoragePath(EventAsset* asset) const;
    [[nodiscard]] std::string getCacheDir() const;
    [[nodiscard]] std::string getPermanentDir() const;

private:
    [[nodiscard]] std::string listFilePath() const;
    void onActivities(const std::string& body);
    void onUnpacked(EventAsset* asset, bool ok);

    engine::RefVector<EventAsset> m_assets;
    std::unordered_map<int, int64_t> m_downloadStart;
    std::unique_ptr<engine::Downloader> m_downloader;
    // Request and worker callbacks check it: a manager destroyed meanwhile is left alone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tessera
