#pragma once

#include "engine/base/Geometry.h"

#include "framework/scene/StatefulScene.h"

#include "economy/CoinManager.h"

/// The screen of one small tangram puzzle. In this build no such scene is made: getCurrent() answers null, so
/// flying rewards go only to the classic scene. Main thread only.
class TangramGameScene : public tessera::StatefulScene {
public:
    /// The live tangram puzzle scene, or null; always null in this build.
    static TangramGameScene* getCurrent();

    /// Where flying rewards of that item aim, in world coordinates; the origin in this build.
    [[nodiscard]] engine::Vec2 getItemBtnPosition(VirtualItemType item) const;
    /// The arrival effect on the hint button; nothing in this build.
    void showItemSpark(VirtualItemType item);
};
