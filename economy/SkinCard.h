#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

#include "economy/Skin.h"

/// One card of the skin list: the skin's cover, its lock and unlock level or its select button, and a
/// new-skin marker until the skin has been used. Without a skin it is the coming-soon card. A tap plays the
/// click sound and chooses the skin (onClick). Rows of the list reuse their cards: every bind sets every
/// part again. Main thread only.
class SkinCard : public engine::ui::Widget {
public:
    /// Builds "layout/skin/skin_card.xml" under the card; false when the layout makes no node.
    bool init() override;

    /// Retains skin (null for the coming-soon card) and shows it.
    void bindSkin(Skin* skin);
    /// Shows or hides the marker "icon_new" under "cover" and its spark, making them on the first show.
    void updateNewIcon(bool show);
    /// Makes the bound skin the player's and rebuilds the running scene in its look; nothing for no skin, the
    /// active skin or a locked one.
    void onClick();

    [[nodiscard]] Skin* getSkin() const { return m_skin.get(); }

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    engine::RefPtr<Skin> m_skin;
};
