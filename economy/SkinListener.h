#pragma once

class Skin;

/// Told when a skin unlocks. Registered in SkinManager::listeners, not owned.
class SkinListener {
public:
    virtual void onSkinUnlocked(Skin* skin) = 0;

protected:
    ~SkinListener() = default;
};
