/*
 * Checks the full-screen background: an image class that crops oversized pictures around their
 * centre when loading, and a sprite that scales the result until it covers the screen. The
 * pictures are generated with their pixel coordinates as colours, so a crop can be verified from
 * two corner pixels. The sprite tests also show that the cropped picture is what lands in the
 * texture cache under the file's path, and that a bad file yields null.
 */
#include "framework/widgets/BgSprite.h"

#include "WidgetFixtures.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "framework/widgets/BgImage.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::testing::Harness;

class BgSpriteTest : public ::testing::Test {
protected:
    // The name is built from the size, so a second call with the same size rewrites the same file
    // and returns the same path. The sprite test relies on this to get a cache key back.
    std::string writePicture(int w, int h) {
        const std::string path =
            (harness.getWritablePath() / ("bg_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
        EXPECT_TRUE(widget_fixtures::makeCoordinateImage(w, h)->saveToFile(path));
        return path;
    }

    Harness harness; // 750 x 1334 visible
};

TEST_F(BgSpriteTest, OversizedPicturesAreCroppedToTheirCentre) {
    struct Case {
        const char* name;
        int w;
        int h;
        int outW;
        int outH;
        int firstColumn;
        int firstRow;
    };
    // The crop offset is half the excess: (1000 - 750) / 2 = 125 columns and (1500 - 1334) / 2 =
    // 83 rows. An excess of 5 by 6 pixels is left alone, and a picture narrower than the screen is
    // not cropped even when it is taller.
    const Case kCases[] = {
        {"larger both ways", 1000, 1500, 750, 1334, 125, 83},
        {"within the tolerance", 755, 1340, 755, 1340, 0, 0},
        {"narrower is kept", 700, 1500, 700, 1500, 0, 0},
        {"only taller", 750, 1400, 750, 1334, 0, 33},
        {"exact screen", 750, 1334, 750, 1334, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<tessera::BgImage> image(new tessera::BgImage());
        // The RefPtr holds its own reference, so the one from new is given back here and the image
        // dies with the pointer.
        image->release();
        ASSERT_TRUE(image->initWithImageFile(writePicture(c.w, c.h)));
        EXPECT_EQ(image->getWidth(), c.outW);
        EXPECT_EQ(image->getHeight(), c.outH);
        // Four bytes per pixel; a crop that changed the sizes but kept the old buffer would fail
        // here.
        EXPECT_EQ(image->getDataLen(), static_cast<size_t>(c.outW) * static_cast<size_t>(c.outH) * 4);
        // The fixture stores each pixel's source column and row (mod 256) in red and green.
        const engine::Image::Rgba topLeft = image->getPixel(0, 0);
        EXPECT_EQ(topLeft.r, c.firstColumn % 256);
        EXPECT_EQ(topLeft.g, c.firstRow % 256);
        const engine::Image::Rgba bottomRight = image->getPixel(c.outW - 1, c.outH - 1);
        // For the first case the last column is 125 + 749 = 874, stored as 874 % 256 = 106, and
        // the last row 83 + 1333 = 1416, stored as 136.
        EXPECT_EQ(bottomRight.r, (c.firstColumn + c.outW - 1) % 256);
        EXPECT_EQ(bottomRight.g, (c.firstRow + c.outH - 1) % 256);
    }
}

TEST_F(BgSpriteTest, SpriteCoversTheScreenAndSharesTheCroppedTexture) {
    struct Case {
        const char* name;
        int w;
        int h;
        float scale;
    };
    // The scale is the larger of 750 / width and 1334 / height after cropping. For 375 x 600 these
    // are 2 and about 2.22; the smaller one would leave a strip uncovered.
    const Case kCases[] = {
        {"cropped, no scale", 1000, 1500, 1.0f},
        {"narrow picture scales up to cover", 700, 1500, 750.0f / 700.0f},
        {"small picture covers by the larger factor", 375, 600, 1334.0f / 600.0f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = writePicture(c.w, c.h);
        tessera::BgSprite* sprite = tessera::BgSprite::create(path);
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scale);
        tessera::BgSprite* again = tessera::BgSprite::create(path);
        ASSERT_NE(again, nullptr);
        // Both sprites must come from one cached texture instead of loading and cropping the
        // picture twice.
        EXPECT_EQ(again->getTexture(), sprite->getTexture());
    }
    // The first case of the loop has already loaded this path, so the lookup finds the texture
    // made then. Its size proves that the cropped pixels were cached, not the 1000 x 1500 file.
    const engine::Texture* texture = engine::TextureCache::shared().getTextureForKey(writePicture(1000, 1500));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 750);
    EXPECT_EQ(texture->getPixelsHigh(), 1334);
}

TEST_F(BgSpriteTest, UnreadablePictureGivesNull) {
    engine::testing::LogCapture log;
    EXPECT_EQ(tessera::BgSprite::create("no/such/picture.png"), nullptr);
    const std::string garbage = (harness.getWritablePath() / "garbage.png").string();
    // This file exists but cannot be decoded, a different failure from the missing path above.
    std::ofstream(garbage) << "not a picture";
    EXPECT_EQ(tessera::BgSprite::create(garbage), nullptr);
}

} // namespace
