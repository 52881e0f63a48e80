#pragma once

#include "DialogFixture.h"

#include "engine/render/SpriteFrameCache.h"

namespace shelltest {

/// DialogTest with the shared sheets that the splash loads, so the dialogs find their pictures as frames.
class SheetsDialogTest : public DialogTest {
protected:
    using DialogTest::DialogTest;

    void SetUp() override {
        DialogTest::SetUp();
        for (const char* sheet : {"res/main.plist", "res/shop.plist"}) {
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
        }
    }
};

} // namespace shelltest
