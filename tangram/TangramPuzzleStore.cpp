/*
 * Keeps the ordered list of big puzzles, fills it from the packaged catalogue or from the network,
 * and answers which of them can be unlocked. Both sources end in appendCatalogue, which adds to
 * the list without replacing or comparing entries. The unlock queries depend on list order and
 * read lock, finish and price from the puzzles themselves, so they mean little until a load has
 * finished.
 */
#include "tangram/TangramPuzzleStore.h"

#include "engine/base/Log.h"

#include "framework/zip/ZipLoad.h"
#include "services/net/NetworkUtils.h"

#include "classic/LevelManager.h"
#include "economy/CoinManager.h"
#include "shell/Settings.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/detail/JsonRead.h"
#include "tangram/detail/Language.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

TangramPuzzleStore* TangramPuzzleStore::shared() {
    // Created on first use and never deleted, so network callbacks can keep a pointer to it.
    static TangramPuzzleStore* instance = new TangramPuzzleStore();
    return instance;
}

bool TangramPuzzleStore::isUnlockTangram() const {
    if (LevelManager::shared()->curLevel >= 10) {
        return true;
    }
    // The default of true means that a player below level 10 with no stored flag stays locked out.
    return !Settings::getBool(Settings::kFirstTangram, true);
}

void TangramPuzzleStore::loadBigPuzzles(const std::function<void(bool)>& done) {
    // Packaged data is read only while the list is empty, so a remote catalogue loaded earlier
    // also counts as loaded.
    if (m_bigPuzzles.empty()) {
        loadLocalPuzzles(done);
    } else if (done) {
        done(true);
    }
}

bool TangramPuzzleStore::appendCatalogue(const json& value) {
    if (value.is_object()) {
        if (const json* puzzles = tangram_detail::member(value, "puzzles"); puzzles != nullptr && puzzles->is_array()) {
            for (const json& entry : *puzzles) {
                engine::RefPtr<TangramBigPuzzle> big(new TangramBigPuzzle());
                // Leaves the RefPtr as the owner; the list then holds its own reference.
                big->release();
                big->readJson(entry);
                m_bigPuzzles.push_back(big);
            }
        }
        tangram_detail::readString(value, "release_tag", m_releaseTag);
    }
    // Tells whether the list holds anything at all, including entries from earlier calls, not
    // whether this value added some.
    return !m_bigPuzzles.empty();
}

void TangramPuzzleStore::loadLocalPuzzles(const std::function<void(bool)>& done) {
    const bool loaded = appendCatalogue(tessera::loadMsgpackInZip("data.bin", "conf"));
    if (done) {
        done(loaded);
    }
}

void TangramPuzzleStore::loadRemotePuzzles(const std::function<void(bool)>& done) {
    const std::string token = tangram_detail::adminToken();
    if (token.empty()) {
        engine::logAt(engine::LogLevel::Warning, "TangramPuzzleStore: no admin token; remote catalogue not loaded");
        if (done) {
            done(false);
        }
        return;
    }
    tessera::NetworkUtils::GET("admin/release/1/puzzles", {{"X-MTB-ADMIN-TOKEN", token}},
                               [this, done](bool ok, const std::string& body) {
                                   if (ok) {
                                       // With exceptions switched off, a malformed body gives a
                                       // discarded value, which is no object and so ends in the
                                       // error log.
                                       const json value = json::parse(body, nullptr, false);
                                       if (value.is_object()) {
                                           appendCatalogue(value);
                                       } else {
                                           engine::logAt(engine::LogLevel::Error, "Invalid network data");
                                       }
                                   }
                                   if (done) {
                                       done(ok);
                                   }
                               });
}

TangramBigPuzzle* TangramPuzzleStore::getBigPuzzleById(int id) const {
    // With duplicate ids the earliest entry wins.
    for (const auto& big : m_bigPuzzles) {
        if (big->getId() == id) {
            return big.get();
        }
    }
    return nullptr;
}

int TangramPuzzleStore::indexOf(const TangramBigPuzzle* puzzle) const {
    for (size_t i = 0; i < m_bigPuzzles.size(); ++i) {
        if (m_bigPuzzles[i].get() == puzzle) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TangramBigPuzzle* TangramPuzzleStore::getPreviousBigPuzzle(const TangramBigPuzzle* puzzle) const {
    const int index = indexOf(puzzle);
    // Covers both the first puzzle (0) and one that is not in the list (-1).
    return index > 0 ? m_bigPuzzles[static_cast<size_t>(index - 1)].get() : nullptr;
}

TangramBigPuzzle* TangramPuzzleStore::getFrontLockedBigPuzzle() const {
    for (const auto& big : m_bigPuzzles) {
        if (big->isLocked()) {
            return big.get();
        }
    }
    return nullptr;
}

bool TangramPuzzleStore::isAllPuzzlesUnlock() const {
    // Also true for an empty list, where nothing is locked.
    return getFrontLockedBigPuzzle() == nullptr;
}

int TangramPuzzleStore::getCurPuzzleUnlockKeys() const {
    if (const TangramBigPuzzle* locked = getFrontLockedBigPuzzle()) {
        return locked->getPrice();
    }
    // With nothing locked, the last puzzle's price stands in, and 20 when the list is empty.
    return m_bigPuzzles.empty() ? 20 : m_bigPuzzles.back()->getPrice();
}

bool TangramPuzzleStore::isHaveUnlockBigPuzzle() const {
    const TangramBigPuzzle* locked = getFrontLockedBigPuzzle();
    // Looks at the key count only; whether the preceding puzzle is finished is checked by
    // canUnlockBigPuzzle, which in turn ignores the price.
    return locked != nullptr && CoinManager::shared()->getCount(kRewardKey) >= locked->getPrice();
}

bool TangramPuzzleStore::canUnlockBigPuzzle(int index) const {
    if (index < 0 || index >= static_cast<int>(m_bigPuzzles.size())) {
        return false;
    }
    const TangramBigPuzzle* big = m_bigPuzzles[static_cast<size_t>(index)].get();
    if (!big->isLocked()) {
        return false;
    }
    // The first puzzle has no predecessor to finish, and returning here keeps index - 1 from going
    // below 0.
    if (index == 0) {
        return true;
    }
    return m_bigPuzzles[static_cast<size_t>(index - 1)]->isFinished() && big->isLocked();
}

void TangramPuzzleStore::resetForTesting() {
    // Drops the store's references, so raw pointers handed out earlier may dangle. The next
    // loadBigPuzzles reads the packaged data again.
    m_bigPuzzles.clear();
    m_releaseTag.clear();
}
