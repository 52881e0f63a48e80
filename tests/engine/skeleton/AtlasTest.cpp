/*
 * Checks that atlas text becomes pages and regions with correct texture coordinates, and that
 * malformed text is refused with a message. Tests parse a short text, look regions up by name and
 * compare pixel fields and UVs with values worked out by hand. The fixture atlas covers separate
 * property lines, and inline texts cover the combined bounds and offsets lines.
 */
#include "engine/skeleton/Atlas.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

namespace {

using engine::skeletal::Atlas;
using engine::skeletal::AtlasRegion;

TEST(AtlasTest, ReadsPagesAndRotatedAndTrimmedRegions) {
    std::string error;
    std::shared_ptr<Atlas> atlas = Atlas::parse(fixtures::kAtlas, "spine/", &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->getPages().size(), 1u);
    const engine::skeletal::AtlasPage& page = atlas->getPages()[0];
    EXPECT_EQ(page.name, "rig.png");
    // The second argument of parse is put in front of the page name to form the image path.
    EXPECT_EQ(page.imagePath, "spine/rig.png");
    EXPECT_EQ(page.width, 64);
    EXPECT_FALSE(page.linearFilter);
    ASSERT_EQ(atlas->getRegions().size(), 3u);

    const AtlasRegion* hand = atlas->findRegion("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->rotated);
    // Width and height are those of the upright image. On the page they swap, so u runs 16 pixels
    // from 16 to 32 and v2 ends at 8.
    EXPECT_EQ(hand->width, 8);
    EXPECT_EQ(hand->height, 16);
    // A turned region covers height x width pixels of the page.
    EXPECT_FLOAT_EQ(hand->u, 16.0f / 64);
    EXPECT_FLOAT_EQ(hand->u2, 32.0f / 64);
    EXPECT_FLOAT_EQ(hand->v2, 8.0f / 64);

    const AtlasRegion* glow = atlas->findRegion("glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->rotated);
    EXPECT_EQ(glow->originalWidth, 20);
    EXPECT_EQ(glow->offsetX, 4);
    EXPECT_EQ(glow->offsetY, 6);
    EXPECT_FLOAT_EQ(glow->v, 16.0f / 64);
    EXPECT_FLOAT_EQ(glow->v2, 26.0f / 64);
    EXPECT_EQ(atlas->findRegion("missing"), nullptr);
}

TEST(AtlasTest, ReadsBoundsAndOffsetsLinesAndSeveralPages) {
    // The four offsets are left, bottom, then original width and height. A blank line ends a page,
    // and properties may come with or without indentation and spaces.
    const char* text = "\none.png\nsize: 32, 32\nfilter: Linear, Linear\npma: true\nspark\n  bounds: 2, 4, 8, 6\n"
                       "  offsets: 1, 2, 12, 10\n  rotate: 90\n\ntwo.png\nsize: 16,16\nring\nbounds:0,0,16,16\n";
    std::string error;
    std::shared_ptr<Atlas> atlas = Atlas::parse(text, "", &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->getPages().size(), 2u);
    EXPECT_TRUE(atlas->getPages()[0].premultipliedAlpha);
    const AtlasRegion* spark = atlas->findRegion("spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->page, 0u);
    EXPECT_TRUE(spark->rotated);
    EXPECT_EQ(spark->x, 2);
    EXPECT_EQ(spark->height, 6);
    EXPECT_EQ(spark->offsetY, 2);
    EXPECT_EQ(spark->originalWidth, 12);
    // Spark is turned, so its height of 6 runs along u: (2 + 6) / 32 = 0.25.
    EXPECT_FLOAT_EQ(spark->u2, (2.0f + 6) / 32);
    const AtlasRegion* ring = atlas->findRegion("ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->page, 1u);
    // Untrimmed regions are their own original size.
    EXPECT_EQ(ring->originalWidth, 16);
    EXPECT_FLOAT_EQ(ring->u2, 1.0f);
}

TEST(AtlasTest, PageWithoutSizeGetsUVsFromTheTextureSize) {
    // The size line follows a region name, so it belongs to the region and the page has none.
    std::shared_ptr<Atlas> atlas = Atlas::parse("old.png\nformat: RGBA8888\ndot\nxy: 8, 8\nsize: 8, 8\n", "", nullptr);
    ASSERT_TRUE(atlas);
    // UVs can be worked out only now: u is 8 / 16 and v2 is (8 + 8) / 32, both 0.5.
    atlas->setPageSize(0, 16, 32);
    const AtlasRegion* dot = atlas->findRegion("dot");
    EXPECT_FLOAT_EQ(dot->u, 0.5f);
    EXPECT_FLOAT_EQ(dot->v2, 0.5f);
}

TEST(AtlasTest, RejectsTextThatIsNotAnAtlas) {
    // Each text has a single defect. A missing page size is not one of them, as the test above
    // shows, so the rows without it fail for the reason in their name.
    struct Case {
        const char* name;
        const char* text;
    };
    const Case kCases[] = {
        {"empty", ""},
        {"property before any page", "size: 4,4\n"},
        {"bad number", "p.png\nsize: 4,4\nr\nxy: 1, x\nsize: 1,1\n"},
        {"too few numbers", "p.png\nr\nbounds: 1, 2, 3\n"},
        {"region without size", "p.png\nsize: 4,4\nr\nxy: 1,1\n\n"},
        {"odd turn", "p.png\nr\nbounds: 0,0,1,1\nrotate: 45\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Atlas::parse(c.text, "", &error));
        // A refusal must also say why, not just return null.
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
