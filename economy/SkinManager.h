#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"

#include "economy/Skin.h"
#include "economy/SkinListener.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

/// Unlocked and viewed skin ids, kept in the writable file "skins" (MessagePack of
/// {"unLock": [ids ascending], "view": [ids ascending]}).
struct SkinStateData {
    std::set<int> unlocked;
    std::set<int> viewed;
};

/// The skin catalogue ("config/skins.json"), which skins are unlocked and viewed, and the active skin, whose
/// images stay loaded. The chosen skin's id lives in the setting "skin". Created on first use, never freed.
/// Main thread only.
class SkinManager {
public:
    static SkinManager* shared();

    void loadSkins();
    void loadStateData();
    void loadDefault();
    /// Unlocks every catalogue skin whose "unlockLevel" the player has reached.
    void verifySkinUnlock();
    void saveStateData();

    /// Makes `skin` the active one for now: marks it viewed, swaps the loaded images and, after the first
    /// activation, restarts the music. Nothing for the active skin or null.
    void setActive(Skin* skin);
    /// Stores the choice in "skin", then setActive.
    void setPermanent(Skin* skin);
    void setDefaultSkin();
    /// Back to the stored choice, or the default skin when the catalogue no longer has it.
    void restoreSkin();

    /// The catalogue skin with that id, else the default skin. Never null.
    [[nodiscard]] Skin* getSkinById(int id) const;
    /// Never null: without a catalogue skin 0 the first skin stands in, and without any skin a built-in empty one.
    [[nodiscard]] Skin* getActiveSkin() const { return m_activeSkin.get(); }
    [[nodiscard]] Skin* getDefaultSkin() const { return m_defaultSkin.get(); }
    /// In file order.
    [[nodiscard]] const engine::RefVector<Skin>& getSkins() const { return m_skins; }

    /// Unlocks and saves; tells the listeners. Nothing when already unlocked.
    void unlockSkin(Skin* skin);
    /// Unlocks the first locked skin (catalogue order) that the player level allows and returns it; null if none.
    Skin* checkNewSkin();
    void checkNewSkins();

    [[nodiscard]] bool isLocked(const Skin* skin) const;
    [[nodiscard]] bool isViewed(const Skin* skin) const;
    /// Some catalogue skin is unlocked and not viewed yet.
    [[nodiscard]] bool hasUnviewedSkins() const;
    void notifyChanged(Skin* skin);

    /// Today (local date) lies from 26 November to 25 January, both included.
    [[nodiscard]] bool isChristmasActive() const;
    /// The catalogue skin 100, else the default skin.
    [[nodiscard]] Skin* getChristmasSkin() const;
    [[nodiscard]] bool isChristmasSkin() const;

    /// Loads "res/artword_<language code>.plist" (else "res/artword_en.plist") into the sprite-frame cache in
    /// place of the sheet loaded before.
    void reloadArtWord();

    /// Forgets unlocked and viewed skins (the file keeps two empty lists), rereads the catalogue and activates
    /// the stored choice again.
    void clearData();

    /// Open to its users: append on enter, remove the first occurrence on exit. Told in list order.
    std::vector<SkinListener*> listeners;

    static constexpr int kDefaultSkinId = 0;
    static constexpr int kChristmasSkinId = 100;

private:
    friend void resetSkinManagerForTesting();

    SkinManager();
    void init();
    [[nodiscard]] static std::string stateFilePath();
    [[nodiscard]] static int playerLevel();

    engine::RefVector<Skin> m_skins;
    engine::RefPtr<Skin> m_defaultSkin;
    engine::RefPtr<Skin> m_activeSkin;
    std::unique_ptr<SkinStateData> m_state;
};

/// What layouts and colours read: the active skin, or an empty skin (every key absent) while none is active,
/// as during the manager's own start. Never null, unlike a raw getActiveSkin() taken at any moment.
[[nodiscard]] const Skin& activeSkinOrEmpty();
