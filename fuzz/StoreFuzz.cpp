// Random bytes as one of the game's MessagePack stores, loaded through the store's own load function from
// a file written here: the first byte picks the store, the rest is the file (for the coin store, the
// deciphered content: the target seals it with the store key first). Every load must end in a usable
// store: the running game's counters readable, the next save possible.
#include "FuzzSupport.h"

#include "engine/io/KeyValueStore.h"

#include "services/crypto/Xxtea.h"

#include "classic/StateManager.h"
#include "economy/CoinManager.h"
#include "economy/DailyCheckInManagerBase.h"
#include "economy/DailyTaskManager.h"
#include "economy/SkinManager.h"
#include "economy/Task.h"

#include <memory>

namespace {

// Writes the input as one store's file, loads it through that store, then reads from the store and
// in most cases changes it, as a running game would. The stores reached through shared() live as
// long as the process, so they load over whatever earlier inputs left in memory; the check-in
// manager and the key-value store are built anew each time. The file must be written before the
// load, and the writable folder is emptied before that, so no earlier file is picked up.
constexpr const char* kKey = "Fuzz-store-key16";

// A concrete class with a public destructor, so that the target can hold a manager as a local
// variable.
class CheckIn final : public tessera::DailyCheckInManagerBase {
public:
    ~CheckIn() = default;
};

// Enciphers the bytes with kKey, whose 16 characters match the key length passed here. The
// cipher's buffer is released with std::free, and a null result becomes an empty string, so the
// coin store then gets an empty file.
std::string seal(std::string_view plain) {
    uint32_t length = 0;
    std::unique_ptr<uint8_t, decltype(&std::free)> sealed(
        xxtea_encrypt(reinterpret_cast<const uint8_t*>(plain.data()), static_cast<uint32_t>(plain.size()),
                      reinterpret_cast<const uint8_t*>(kKey), 16, &length),
        &std::free);
    return sealed ? std::string(reinterpret_cast<const char*>(sealed.get()), length) : std::string();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The skin catalogue is a packaged resource.
    fuzz::setUpProcess(true);
    // The key must be the one seal uses, or the coin store could not decipher the file and the
    // input would never reach its parser.
    if (!CoinManager::setStoreKey(kKey)) {
        fuzz::fail("cannot set the coin store key");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    fuzz::clearWritable();
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string dir = fuzz::writableDir();
    // The remainder spreads all byte values over the six cases: 6 picks the state file again, and
    // 255 picks the daily tasks, since 255 - 252 = 3.
    switch (data[0] % 6) {
    case 0: {
        fuzz::writeFile(dir + "state", file);
        StateManager* state = StateManager::shared();
        state->loadData();
        const SavedData& saved = state->getSavedData();
        (void)saved.fillData.size();
        (void)state->getSavedDataJson().dump();
        (void)state->getHighScores().size();
        break;
    }
    case 1: {
        fuzz::writeFile(dir + "data", seal(file));
        CoinManager* coins = CoinManager::shared();
        coins->loadData();
        // Walks the item types by number, both ends included.
        for (int item = kCoins; item <= kBrickHint; ++item) {
            if (coins->getCount(static_cast<VirtualItemType>(item)) < 0) {
                fuzz::fail("a negative count after loading");
            }
        }
        (void)coins->isDailyCoinReady();
        // A change after the load shows that the store still works, not just that it can be read.
        coins->add(kCoins, 1, 0);
        break;
    }
    case 2: {
        fuzz::writeFile(dir + "skins", file);
        SkinManager* skins = SkinManager::shared();
        skins->loadStateData();
        if (skins->isLocked(skins->getDefaultSkin())) {
            fuzz::fail("the default skin is locked after loading");
        }
        (void)skins->hasUnviewedSkins();
        skins->saveStateData();
        break;
    }
    case 3: {
        fuzz::writeFile(dir + "dailyTask", file);
        DailyTaskManager* tasks = DailyTaskManager::shared();
        tasks->loadData();
        tasks->checkDailyTaskRefresh();
        for (Task* task : tasks->getTasks()) {
            (void)task->data.kind;
        }
        (void)tasks->isHaveUnclaimedReward();
        (void)tasks->getFrontUnclaimedIndex();
        tasks->onGotScore(10);
        break;
    }
    case 4: {
        fuzz::writeFile(dir + "dailyCheckInRecord", file);
        CheckIn checkIn;
        checkIn.loadRecords();
        (void)checkIn.getAvailableRewards();
        checkIn.claimRewards(1, tessera::DailyCheckInManagerBase::kCommon);
        break;
    }
    default: {
        fuzz::writeFile(dir + "keyvalue.bin", file);
        engine::KeyValueStore store(dir + "keyvalue.bin");
        (void)store.getIntegerForKey("a");
        (void)store.getStringForKey("b");
        store.setIntegerForKey("a", 1);
        // The flush must succeed even when the file held bytes the store could not read.
        if (!store.flush()) {
            fuzz::fail("the settings could not be saved after loading");
        }
        break;
    }
    }
    fuzz::drainPool();
    return 0;
}
