/*
 * Pins how Skin turns loosely typed JSON attributes into integers, colours, text and a path, and
 * what it returns when a value is absent or of the wrong type.
 */
#include "economy/Skin.h"

#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

engine::RefPtr<Skin> makeSkin(const nlohmann::json& config) {
    return engine::RefPtr<Skin>(Skin::create(1, config));
}

} // namespace

TEST(SkinTest, IntegerAttributes) {
    const auto skin = makeSkin({{"n", "12"}, {"lead", " -7px"}, {"word", "abc"}, {"num", 5}, {"empty", ""}});
    struct Case {
        const char* key;
        int want;
    };
    // The fallback 3 is for an absent key only. A key that is present but gives no number yields
    // 0, even the JSON number 5, since only text is read; " -7px" gives -7.
    const Case kCases[] = {{"n", 12}, {"lead", -7}, {"word", 0}, {"num", 0}, {"empty", 0}, {"absent", 3}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(skin->getInt(c.key, 3), c.want);
    }
}

TEST(SkinTest, TextAndColourAttributes) {
    const auto skin = makeSkin({{"argb", "#80FF0000"},
                                {"rgb", "#00ff7f"},
                                {"short", "#F00"},
                                {"bad", "red"},
                                {"five", "#12345"},
                                {"lines", "a\\nb"},
                                {"num", 1}});
    // Eight digits put alpha first: 80 is 128. Six digits mean opaque, and three are doubled, so
    // F00 reads as FF0000.
    EXPECT_EQ(skin->getColor4B("argb"), engine::Color4B(255, 0, 0, 128));
    EXPECT_EQ(skin->getColor4B("rgb"), engine::Color4B(0, 255, 127, 255));
    EXPECT_EQ(skin->getColor3B("short"), engine::Color3B(255, 0, 0));
    for (const char* white : {"bad", "five", "absent"}) {
        SCOPED_TRACE(white);
        EXPECT_EQ(skin->getColor4B(white), engine::Color4B::white());
    }
    // The attribute holds a backslash and an n, which become one line break.
    EXPECT_EQ(skin->getString("lines"), "a\nb");
    EXPECT_EQ(skin->getString("num"), "");
    EXPECT_EQ(skin->getString("absent"), "");
}

TEST(SkinTest, PathIsTakenOnlyWhenText) {
    EXPECT_EQ(makeSkin({{"path", "res/skins/a/"}})->getPath(), "res/skins/a/");
    EXPECT_EQ(makeSkin({{"path", 3}})->getPath(), "");
    EXPECT_TRUE(makeSkin(nlohmann::json::array())->getConfig().is_object());
}
