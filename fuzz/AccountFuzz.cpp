// Random bytes as the account file "guid", and as the JSON bodies the account store reads: the registration
// and profile replies (an AccountInfo) and the download's members as the stores merge them.
#include "engine/io/FileUtils.h"

#include "classic/LevelManager.h"
#include "classic/StateManager.h"
#include "social/AccountStore.h"
#include "tangram/TangramUserData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

// mkdtemp writes the chosen name over the X's, so the template must be a writable array. Each
// process gets a folder of its own, set before the first input runs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/account-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::abort();
    }
    engine::FileUtils::shared().setWritablePath(std::string(folder) + "/");
    return 0;
}

// Uses the same bytes twice, first as the account file and then as a JSON reply. The stores are
// shared objects, so what one input leaves in them can be seen by the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // The inner scope closes the stream, so the bytes are flushed before loadData runs.
        std::ofstream out(getAccountFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    AccountStore::shared()->loadData();

    // With exceptions off, malformed text gives a discarded value. It still goes through
    // from_json, but the member lookups are skipped because it is not an object.
    const nlohmann::json reply = nlohmann::json::parse(data, data + size, nullptr, false);
    AccountInfo info;
    from_json(reply, info);
    if (reply.is_object()) {
        if (auto user = reply.find("user"); user != reply.end()) {
            from_json(*user, info);
        }
        if (auto body = reply.find("data"); body != reply.end() && body->is_object()) {
            if (auto record = body->find("record"); record != body->end()) {
                (void)StateManager::shared()->updateDataRecords(*record);
            }
            if (auto level = body->find("level"); level != body->end()) {
                LevelManager::shared()->updateData(*level);
            }
            if (auto tangram = body->find("tangram"); tangram != body->end()) {
                TangramUserData::shared()->updateData(*tangram);
            }
        }
    }
    return 0;
}
