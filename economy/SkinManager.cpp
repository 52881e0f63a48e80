/*
 * Keeps the skin catalogue, the record of unlocked and viewed ids, and the one active skin whose
 * images are loaded. Start-up runs in a fixed order: catalogue, saved state, default skin, then
 * activation of the stored choice, each step using what the one before it filled. Later changes of
 * look pass through setActive, and unlocks through unlockSkin; both write the state file, and
 * unlockSkin also tells the listeners. State is kept by id and not by object, so it survives a
 * reread of the catalogue and may hold ids the catalogue no longer has.
 */
#include "economy/SkinManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include "framework/i18n/Localization.h"

#include "analytics/Stats.h"
#include "classic/LevelManager.h"
#include "economy/detail/SkinManagerTesting.h"
#include "economy/detail/SkinSheets.h"
#include "economy/detail/StoreFile.h"
#include "shell/Settings.h"
#include "shell/Sounds.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <limits>
#include <optional>

namespace {

constexpr const char* kCatalogueFile = "config/skins.json";
constexpr const char* kStateFileName = "skins";

// Returns the pointer by reference, so that shared and the test reset can both replace it.
SkinManager*& instance() {
    static SkinManager* manager = nullptr;
    return manager;
}

// The art-word sheet in the sprite-frame cache; process-wide, like the cache.
std::string& loadedArtWordSheet() {
    static std::string sheet;
    return sheet;
}

// Reads 64 bits first, so that 3000000000 is refused and not cut down to some other id. On failure
// *out keeps the caller's value.
bool readSkinId(const nlohmann::json& value, int* out) {
    if (!value.is_number_integer()) {
        return false;
    }
    const auto v = value.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return false;
    }
    *out = static_cast<int>(v);
    return true;
}

// A missing key or a value that is not a list adds nothing; a bad element is skipped and the rest
// are still read.
void readIdList(const nlohmann::json& doc, const char* key, std::set<int>& into) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) {
        return;
    }
    for (const nlohmann::json& value : *it) {
        int id = 0;
        if (readSkinId(value, &id)) {
            into.insert(id);
        }
    }
}

} // namespace

// Clearing the sheet name as well makes the next reloadArtWord add its sheet again and not take it
// for loaded.
void resetSkinManagerForTesting() {
    delete instance();
    instance() = nullptr;
    loadedArtWordSheet().clear();
}

SkinManager* SkinManager::shared() {
    if (instance() == nullptr) {
        // Published before init: activation asks the sounds, which ask the manager for the active skin.
        instance() = new SkinManager();
        // Calls to shared() made during init get this same object, whose active skin may still be
        // null; activeSkinOrEmpty covers that time.
        instance()->init();
    }
    return instance();
}

SkinManager::SkinManager() = default;

void SkinManager::init() {
    loadSkins();
    loadStateData();
    loadDefault();
    // Stays the choice when the stored id is not in the catalogue. With duplicate ids the first
    // entry wins, as in getSkinById.
    Skin* chosen = m_defaultSkin.get();
    const int chosenId = Settings::getInt(Settings::kSkin, kDefaultSkinId);
    for (Skin* skin : m_skins.raw()) {
        if (skin->getId() == chosenId) {
            chosen = skin;
            break;
        }
    }
    setActive(chosen);
}

// Appends to m_skins without clearing it, so clearData empties the list before it comes here
// again. A missing, empty or unreadable file leaves the list as it was, and loadDefault then
// provides a skin.
void SkinManager::loadSkins() {
    const std::string text = engine::FileUtils::shared().getStringFromFile(kCatalogueFile);
    if (text.empty()) {
        return;
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        engine::logAt(engine::LogLevel::Error, "Fail to parse: %s", kCatalogueFile);
        return;
    }
    if (!doc.is_array() && !doc.is_object()) {
        engine::logAt(engine::LogLevel::Error, "SkinManager: %s is neither a list nor an object of skins",
                      kCatalogueFile);
        return;
    }
    // An object's entries come in key order (nlohmann keeps object keys sorted).
    for (const nlohmann::json& entry : doc) {
        if (!entry.is_object() || !entry.contains("config") || !entry["config"].is_object()) {
            engine::logAt(engine::LogLevel::Warning, "SkinManager: skipped a skin without a \"config\" object in %s",
                          kCatalogueFile);
            continue;
        }
        int id = 0;
        // An entry without a usable id keeps 0, which is also the id of the default skin.
        if (entry.contains("id")) {
            readSkinId(entry["id"], &id);
        }
        m_skins.pushBack(Skin::create(id, entry["config"]));
    }
}

std::string SkinManager::stateFilePath() {
    return engine::FileUtils::shared().getWritablePath() + kStateFileName;
}

void SkinManager::loadStateData() {
    m_state = std::make_unique<SkinStateData>();
    const std::string path = stateFilePath();
    if (const std::optional<engine::Data> bytes = economy::detail::readStoreFile(path, "SkinManager")) {
        // With exceptions off, damaged bytes give a discarded value, which is not an object and so
        // ends in the warning with both sets empty.
        const nlohmann::json doc =
            nlohmann::json::from_msgpack(bytes->getBytes(), bytes->getBytes() + bytes->getSize(), true, false);
        if (doc.is_object()) {
            readIdList(doc, "unLock", m_state->unlocked);
            readIdList(doc, "view", m_state->viewed);
        } else {
            engine::logAt(engine::LogLevel::Warning, "SkinManager: '%s' is damaged; starting from no skins",
                          path.c_str());
        }
    }
    // Needs the catalogue loaded already. It catches up on skins whose level was reached before
    // they were in the catalogue or while the file was lost.
    verifySkinUnlock();
}

void SkinManager::loadDefault() {
    m_defaultSkin.reset();
    for (Skin* skin : m_skins.raw()) {
        if (skin->getId() == kDefaultSkinId) {
            m_defaultSkin = skin;
            break;
        }
    }
    if (!m_defaultSkin && !m_skins.empty()) {
        // Every layout reads the active skin: stand in with the first one rather than leave none.
        m_defaultSkin = m_skins.front();
        engine::logAt(engine::LogLevel::Error, "SkinManager: %s has no skin %d; skin %d is the default", kCatalogueFile,
                      kDefaultSkinId, m_defaultSkin->getId());
    }
    if (!m_defaultSkin) {
        m_defaultSkin = Skin::create(kDefaultSkinId, nlohmann::json::object());
        engine::logAt(engine::LogLevel::Error, "SkinManager: no skins in %s; using an empty built-in skin",
                      kCatalogueFile);
    }
    // Id 0 is entered even when another skin stands in for it, so both count as unlocked and
    // viewed. Nothing is saved here; the setActive at the end of init writes the file.
    m_state->unlocked.insert(kDefaultSkinId);
    m_state->viewed.insert(kDefaultSkinId);
    m_state->unlocked.insert(m_defaultSkin->getId());
    m_state->viewed.insert(m_defaultSkin->getId());
}

int SkinManager::playerLevel() {
    return LevelManager::shared()->curLevel;
}

void SkinManager::verifySkinUnlock() {
    const int level = playerLevel();
    for (Skin* skin : m_skins.raw()) {
        if (isLocked(skin) && level >= skin->getInt("unlockLevel", 1)) {
            unlockSkin(skin);
        }
    }
}

void SkinManager::saveStateData() {
    if (!m_state) {
        return;
    }
    try {
        // Each pair starts with a text, so the list becomes an object; the sets become ascending
        // arrays.
        const nlohmann::json doc = {{"unLock", m_state->unlocked}, {"view", m_state->viewed}};
        const std::vector<uint8_t> bytes = nlohmann::json::to_msgpack(doc);
        (void)economy::detail::writeStoreFile(stateFilePath(), bytes.data(), bytes.size(), "SkinManager");
    } catch (const std::exception& e) {
        engine::logAt(engine::LogLevel::Error, "Invalid skin file: %s", e.what());
    }
}

void SkinManager::setActive(Skin* skin) {
    ENGINE_CHECK_RETURN(skin != nullptr, , "SkinManager::setActive: pass a skin of the catalogue, not null");
    // Compares objects, not ids. After clearData the catalogue holds new objects, so the same id
    // is activated again and its images are reloaded.
    if (skin == m_activeSkin.get()) {
        return;
    }
    m_state->viewed.insert(skin->getId());
    saveStateData();
    Stats::setUserProperty("user_skin_id", std::to_string(skin->getId()));
    // Hold both across the swap: releasing the old active skin must not free either of them mid-call.
    engine::RefPtr<Skin> next(skin);
    engine::RefPtr<Skin> previous = std::move(m_activeSkin);
    if (previous) {
        previous->unloadRes();
    }
    next->loadRes();
    // Set before the music restarts, because the sounds ask the manager for the active skin.
    m_activeSkin = std::move(next);
    // There is no previous skin on the very first activation, so start-up leaves the music alone.
    if (previous) {
        Sounds::stopBackgroundMusic();
        Sounds::playBackgroundMusic(false);
    }
}

void SkinManager::setPermanent(Skin* skin) {
    ENGINE_CHECK_RETURN(skin != nullptr, , "SkinManager::setPermanent: pass a skin of the catalogue, not null");
    // Only this writes the setting. A skin set through setActive alone lasts until restoreSkin or
    // the next start.
    Settings::set(Settings::kSkin, skin->getId());
    setActive(skin);
}

void SkinManager::setDefaultSkin() {
    setActive(m_defaultSkin.get());
}

void SkinManager::restoreSkin() {
    setActive(getSkinById(Settings::getInt(Settings::kSkin, kDefaultSkinId)));
}

const Skin& activeSkinOrEmpty() {
    if (const Skin* active = SkinManager::shared()->getActiveSkin()) {
        return *active;
    }
    static const Skin* empty = [] {
        Skin* skin = Skin::create(-1, nlohmann::json::object());
        // create gives an autoreleased skin; this retain keeps it alive for the static pointer,
        // and it is never released.
        skin->retain();
        return skin;
    }();
    return *empty;
}

Skin* SkinManager::getSkinById(int id) const {
    for (Skin* skin : m_skins.raw()) {
        if (skin->getId() == id) {
            return skin;
        }
    }
    return m_defaultSkin.get();
}

void SkinManager::unlockSkin(Skin* skin) {
    ENGINE_CHECK_RETURN(skin != nullptr, , "SkinManager::unlockSkin: pass a skin of the catalogue, not null");
    // insert reports whether the id was new, so a second unlock neither saves nor tells anyone.
    // Entries that share an id unlock together.
    if (!m_state->unlocked.insert(skin->getId()).second) {
        return;
    }
    // Saved before the listeners run, so the unlock is already written when they react to it.
    saveStateData();
    notifyChanged(skin);
}

Skin* SkinManager::checkNewSkin() {
    const int level = playerLevel();
    for (Skin* skin : m_skins.raw()) {
        // Reaching the level exactly is enough: "unlockLevel" 5 opens at level 5. Without the key,
        // level 1 will do.
        if (isLocked(skin) && level >= skin->getInt("unlockLevel", 1)) {
            unlockSkin(skin);
            return skin;
        }
    }
    return nullptr;
}

void SkinManager::checkNewSkins() {
    // Ends because each round turns one more locked id into an unlocked one, until checkNewSkin
    // finds none.
    while (checkNewSkin() != nullptr) {
    }
}

bool SkinManager::isLocked(const Skin* skin) const {
    return skin == nullptr || m_state->unlocked.count(skin->getId()) == 0;
}

// Viewed means the skin has been active once, as setActive records it; showing its card in the
// list does not count.
bool SkinManager::isViewed(const Skin* skin) const {
    return skin != nullptr && m_state->viewed.count(skin->getId()) != 0;
}

bool SkinManager::hasUnviewedSkins() const {
    // Only catalogue skins: an unlocked id that left the catalogue can never be viewed.
    for (const Skin* skin : m_skins.raw()) {
        if (!isLocked(skin) && !isViewed(skin)) {
            return true;
        }
    }
    return false;
}

void SkinManager::notifyChanged(Skin* skin) {
    // Copy: a listener may remove itself.
    const std::vector<SkinListener*> copy = listeners;
    // Additions and removals made by a listener count from the next unlock on, since this round
    // walks the copy.
    for (SkinListener* listener : copy) {
        listener->onSkinUnlocked(skin);
    }
}

bool SkinManager::isChristmasActive() const {
    const std::tm local = engine::timezone::toLocal(engine::wallclock::now());
    // tm_mon counts from 0 while tm_mday counts from 1: 26 November is month 10, day 26, and 26
    // January is the first day outside.
    switch (local.tm_mon) {
    case 11: // December
        return true;
    case 10: // November
        return local.tm_mday >= 26;
    case 0: // January
        return local.tm_mday <= 25;
    default:
        return false;
    }
}

// A catalogue without that skin gives the default one, so a caller that needs to know must look at
// the id.
Skin* SkinManager::getChristmasSkin() const {
    return getSkinById(kChristmasSkinId);
}

bool SkinManager::isChristmasSkin() const {
    return m_activeSkin && m_activeSkin->getId() == kChristmasSkinId;
}

void SkinManager::reloadArtWord() {
    std::string sheet = "res/artword_" + tessera::getLanguageCode() + ".plist";
    if (!engine::FileUtils::shared().isFileExist(sheet)) {
        sheet = "res/artword_en.plist";
    }
    std::string& loaded = loadedArtWordSheet();
    // Two languages without a sheet of their own both end at the English one, so switching between
    // them does nothing.
    if (sheet == loaded) {
        return;
    }
    if (!loaded.empty()) {
        skin_detail::removeSpriteFrames(loaded);
    }
    skin_detail::addSpriteFrames(sheet);
    loaded = sheet;
}

// The order matters: the empty lists are written while m_state still exists, since saveStateData
// does nothing without it. m_activeSkin is kept on purpose through init, so that setActive can
// unload its images before it loads the new skin's. Skins the player's level allows are unlocked
// again at once, and the listeners are told of them.
void SkinManager::clearData() {
    m_state->unlocked.clear();
    m_state->viewed.clear();
    saveStateData();
    m_state.reset();
    m_skins.clear();
    m_defaultSkin.reset();
    init();
}
