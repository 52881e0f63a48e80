#pragma once

#include "framework/scene/DialogBase.h"

/// The shop: the free coins item and the footer's links. Not built yet: init fails (logged once), so
/// opening it shows nothing, and getCurrent() answers null. Main thread only.
class ShopDialog : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;
    /// The shop now in the scene; null in this build.
    static ShopDialog* getCurrent();

    /// False in this build: there is no shop to show.
    bool init(float delay) override;
};
