/*
 * Wraps a sprite in an autoreleased progress timer and passes each displayed-opacity update to
 * that sprite before the timer handles it.
 */
#include "framework/anim/TesseraProgressTimer.h"

#include "engine/scene/Sprite.h"

#include <new>

namespace tessera {

TesseraProgressTimer* TesseraProgressTimer::create(engine::Sprite* sprite) {
    auto* timer = new (std::nothrow) TesseraProgressTimer();
    if (timer == nullptr) {
        return nullptr;
    }
    if (!timer->initWithSprite(sprite)) {
        // The timer is not in the autorelease pool yet, so the creation reference must be dropped
        // here.
        timer->release();
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

TesseraProgressTimer::~TesseraProgressTimer() = default;

void TesseraProgressTimer::updateDisplayedOpacity(uint8_t parentOpacity) {
    if (engine::Sprite* sprite = getSprite()) {
        sprite->updateDisplayedOpacity(parentOpacity);
    }
    ProgressTimer::updateDisplayedOpacity(parentOpacity);
}

} // namespace tessera
