// Random bytes as the tangram puzzle data "data.bin". The first byte picks the form: the whole archive, its
// catalogue entry "conf" (raw MessagePack, packed by the target with the shipped pictures), or one
// picture's entry. The catalogue then loads and every picture it lists loads or is refused.
#include "FuzzSupport.h"

#include "engine/io/ZipFile.h"

#include "framework/zip/ZipLoad.h"

#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramPuzzleData.h"
#include "tangram/TangramPuzzleStore.h"

#include <zip.h>

#include <map>

namespace {

std::map<std::string, std::string> g_shipped;

/// Writes a stored (uncompressed) archive of `entries`.
void writeArchive(const std::string& path, const std::map<std::string, std::string>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        fuzz::fail("cannot create", path);
    }
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            fuzz::fail("cannot add", name);
        }
    }
    if (zip_close(archive) != 0) {
        fuzz::fail("cannot write", path);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The writable folder is the last root of the file search: data.bin is found there.
    fuzz::setUpProcess(false);
    engine::ZipFile shipped(TESSERA_SOURCE_DIR "/resources/data.bin");
    for (const std::string& name : shipped.getEntryNames()) {
        const engine::Data bytes = shipped.getFileData(name);
        g_shipped[name] = std::string(reinterpret_cast<const char*>(bytes.getBytes()), bytes.getSize());
    }
    if (g_shipped.count("conf") == 0) {
        fuzz::fail("the shipped data.bin has no catalogue");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    fuzz::clearWritable();
    const std::string path = fuzz::writableDir() + "data.bin";
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::map<std::string, std::string> entries = g_shipped;
    switch (data[0] % 3) {
    case 0:
        fuzz::writeFile(path, body);
        break;
    case 1:
        entries["conf"] = body;
        writeArchive(path, entries);
        break;
    default:
        entries["1"] = body;
        writeArchive(path, entries);
        break;
    }

    TangramPuzzleStore* store = TangramPuzzleStore::shared();
    store->resetForTesting();
    store->loadLocalPuzzles(nullptr);
    for (const auto& big : store->getBigPuzzles()) {
        (void)big->getName();
        (void)store->indexOf(big.get());
        (void)store->getPreviousBigPuzzle(big.get());
        big->loadLocalData(nullptr);
        if (TangramBigPuzzleData* picture = big->getData()) {
            for (const auto& puzzle : picture->getSubPuzzles()) {
                (void)puzzle->getPieces().size();
                (void)puzzle->getTitle();
                (void)puzzle->getIndex();
            }
        }
    }
    (void)store->getFrontLockedBigPuzzle();
    (void)store->isAllPuzzlesUnlock();
    fuzz::drainPool();
    return 0;
}
