#pragma once

#include "engine/scene/ProgressTimer.h"

namespace engine {
class Sprite;
}

namespace tessera {

/// The engine's progress timer for layout elements: a cascaded opacity reaches its sprite too.
class TesseraProgressTimer : public engine::ProgressTimer {
public:
    /// Autoreleased; null when the sprite is null.
    static TesseraProgressTimer* create(engine::Sprite* sprite);
    ~TesseraProgressTimer() override;

    void updateDisplayedOpacity(uint8_t parentOpacity) override;

protected:
    TesseraProgressTimer() = default;
};

} // namespace tessera
