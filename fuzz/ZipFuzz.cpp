// Random bytes as a zip archive: listing and reading every entry must not fault, and unpacking it must
// write nothing outside the destination folder, follow no link and leave no link behind.
#include "FuzzSupport.h"

#include "engine/io/ZipFile.h"

#include <filesystem>

namespace {

// Reads the archive entry by entry through ZipFile, then unpacks the same file with extractZip and
// walks the writable folder for links and stray files. Names from the archive go back into the
// lookups unchanged, so odd names are tried as well. The checks on the walk apply even when
// unpacking failed, since a partial result must also stay inside.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::string p = path.lexically_normal().string();
    const std::string f = folder.lexically_normal().string();
    // A bare prefix test is enough because the folder passed in ends with a slash: ".../out/a"
    // matches, ".../outer" does not.
    return p.compare(0, f.size(), f) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpProcess(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::clearWritable();
    const std::string root = fuzz::writableDir();
    const std::string zipPath = root + "input.zip";
    const std::string out = root + "out/";
    fuzz::writeFile(zipPath, std::string_view(reinterpret_cast<const char*>(data), size));

    {
        engine::ZipFile zip(zipPath);
        const std::vector<std::string> names = zip.getEntryNames();
        if (!zip.isOpen() && !names.empty()) {
            fuzz::fail("a closed archive lists entries");
        }
        for (const std::string& name : names) {
            (void)zip.fileExists(name);
            (void)zip.getFileData(name);
        }
        (void)zip.listFiles("");
        if (!names.empty()) {
            (void)zip.listFiles(names.front());
        }
    }

    // The limits, 64 entries and 1,048,576 bytes, keep a small archive that expands enormously
    // from stalling the run.
    const bool unpacked = engine::extractZip(zipPath, out, {.maxEntries = 64, .maxTotalBytes = 1u << 20});
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (it->is_symlink(ec)) {
            fuzz::fail("unpacking left a link", path.string());
        }
        // The walk gives the folder itself as ".../out", so a slash is added before comparing it
        // with out.
        if (path.string() != zipPath && path.string() + "/" != out && !isInside(path, out)) {
            fuzz::fail("unpacking wrote outside its folder", path.string());
        }
    }
    if (unpacked && !std::filesystem::is_directory(out, ec)) {
        fuzz::fail("unpacking succeeded without its folder");
    }
    return 0;
}
