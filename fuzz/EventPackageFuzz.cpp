// Random bytes as a downloaded live-event package: unpacking must write nothing outside the package's
// folder, leave no link and no temporary folder, and a failure must keep the package unpacked before.
#include "FuzzSupport.h"

#include "analytics/EventAssetManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Plants a small older package, runs unpackPackage over it with the input as the archive, then
// walks the whole writable folder to judge what is left. The folder is emptied before each input,
// so whatever the walk finds belongs to this run. The links and the places of files are checked
// whether or not unpacking succeeded; the returned flag matters only for the old file, which must
// survive a failure but may go after a success.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::string p = path.lexically_normal().string();
    const std::string f = folder.lexically_normal().string();
    // The slash test keeps siblings out: for the folder ".../7" the path ".../7.zip" shares the
    // whole prefix, but has '.' where a path inside has '/'.
    return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/';
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpProcess(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::clearWritable();
    const std::string root = fuzz::writableDir();
    const std::string cache = root + "event_cache";
    const std::string zipPath = cache + "/7.zip";
    const std::string dest = cache + "/7";
    std::filesystem::create_directories(dest);
    fuzz::writeFile(dest + "/old.txt", "old");
    fuzz::writeFile(zipPath, std::string_view(reinterpret_cast<const char*>(data), size));

    const bool unpacked = tessera::EventAssetManager::unpackPackage(zipPath, dest);

    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string path = it->path().string();
        if (it->is_symlink(ec)) {
            fuzz::fail("unpacking left a link", path);
        }
        if (path != cache && path != zipPath && path != dest && !isInside(it->path(), dest)) {
            fuzz::fail("unpacking wrote outside the package's folder", path);
        }
    }
    if (!std::filesystem::is_directory(dest, ec)) {
        fuzz::fail(unpacked ? "unpacking succeeded without its folder" : "a failure lost the older package");
    }
    // A missing file reads as an empty string, so a lost old.txt and an altered one both fail this
    // comparison.
    const bool oldKept = contents(dest + "/old.txt") == "old";
    if (!unpacked && !oldKept) {
        fuzz::fail("a failure changed the older package");
    }
    return 0;
}
