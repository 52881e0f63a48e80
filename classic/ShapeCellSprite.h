#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

#include "classic/IVec2.h"

#include <string>

/// One block of a piece, with its shadow below it. Owned by the piece's blocks layer; main thread only.
class ShapeCellSprite : public engine::Sprite {
public:
    ShapeCellSprite() = default;
    using engine::Sprite::init;

    /// The normal picture of the decor and the shadow; false when the picture cannot be shown.
    bool init(int decor);
    /// Takes the decor and shows its normal picture.
    void setDecor(int decor);

    [[nodiscard]] std::string getNormalRes() const;
    [[nodiscard]] std::string getHighlightRes() const;
    [[nodiscard]] std::string getDisableRes() const;

    /// Only a change swaps the picture.
    void setHighlight(bool on);
    void setEnabled(bool on);
    /// Lifted: the shadow fades out and moves further down.
    void pickUp();
    /// Back in the tray: the shadow returns, at once when instant.
    void dropBack(bool instant);

    [[nodiscard]] engine::Sprite* getShadow() const { return shadow.get(); }

    int decor = 0;
    engine::RefPtr<engine::Sprite> shadow;
    /// Column and row of this block in the grid as built.
    IVec2 cell;
    bool highlighted = false;
};
