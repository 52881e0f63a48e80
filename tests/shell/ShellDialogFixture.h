#pragma once

#include "DialogFixture.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/TempDir.h"

namespace shelltest {

/// DialogTest with the shared sheets that the splash loads, so the dialogs find their pictures as frames,
/// and a fresh writable folder of its own (the stores write there, never into the user's folder).
class SheetsDialogTest : public DialogTest {
protected:
    using DialogTest::DialogTest;

    engine::testing::TempDir writable;

    void SetUp() override {
        DialogTest::SetUp();
        for (const char* sheet : {"res/main.plist", "res/shop.plist"}) {
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
        }
    }
};

} // namespace shelltest
