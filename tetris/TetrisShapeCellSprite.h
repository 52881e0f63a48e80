#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

#include <string>

/// One block of a falling-block piece, showing the normal picture of its decor. Owned by the piece's content
/// node; main thread only.
class TetrisShapeCellSprite : public engine::Sprite {
public:
    TetrisShapeCellSprite() = default;
    using engine::Sprite::init;

    /// False when the decor's picture cannot be shown.
    bool init(int decor);
    [[nodiscard]] std::string getNormalRes() const;
    void setDecor(int decor);

    int decor = 0;
};
