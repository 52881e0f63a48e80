/*
 * Checks that picture files and raw bytes decode to the right pixels, that bad input leaves an
 * image empty, and that a texture keeps what its image holds. Files are first written to the
 * harness's writable directory and then read back by path. Results are compared through getPixel,
 * which gives RGBA for any stored format. The texture test takes getPixel as its reference, so it
 * relies on the tests that compare getPixel with fixed colours.
 */
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include "RenderFixtures.h"

#include "engine/base/Data.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace fixtures;

class ImageTest : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return (harness.getWritablePath() / name).string(); }
    engine::testing::Harness harness;
};

TEST_F(ImageTest, DecodesEachFormatTopRowFirst) {
    struct Case {
        const char* name;
        std::function<bool(const std::string&, int, int, const PixelFn&)> write;
        engine::PixelFormat format;
        // Largest difference allowed per channel. JPEG is lossy and gets 24, while the PNG and
        // WebP files must come back exactly.
        int tolerance;
    };
    const Case kCases[] = {
        {"png", writePng, engine::PixelFormat::RGBA8888, 0},
        {"jpg", writeJpeg, engine::PixelFormat::RGB888, 24},
        {"webp", writeWebp, engine::PixelFormat::RGBA8888, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string path = file(std::string("quad.") + c.name);
        ASSERT_TRUE(c.write(path, 64, 64, quadrants));
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(path));
        EXPECT_EQ(image.getWidth(), 64);
        EXPECT_EQ(image.getHeight(), 64);
        EXPECT_EQ(image.getPixelFormat(), c.format);
        // The data has no padding between rows: 64 x 64 in RGB888 is exactly 12288 bytes.
        EXPECT_EQ(image.getDataLen(), size_t{64} * 64 * size_t(engine::bytesPerPixel(c.format)));
        // Points well inside each quadrant, away from the borders where JPEG smears colours. Red
        // at y 8 shows that row 0 is the top of the picture.
        const struct {
            int x, y;
            Rgba want;
        } kPoints[] = {{8, 8, kRed}, {56, 8, kGreen}, {8, 56, kBlue}, {56, 56, kWhite}};
        for (const auto& p : kPoints) {
            Rgba got = image.getPixel(p.x, p.y);
            EXPECT_NEAR(got.r, p.want.r, c.tolerance) << p.x << "," << p.y;
            EXPECT_NEAR(got.g, p.want.g, c.tolerance) << p.x << "," << p.y;
            EXPECT_NEAR(got.b, p.want.b, c.tolerance) << p.x << "," << p.y;
        }
    }
}

TEST_F(ImageTest, BadInputFailsWithoutPixels) {
    ASSERT_TRUE(writePng(file("good.png"), 16, 16, quadrants));
    engine::Data good = engine::FileUtils::shared().getDataFromFile(file("good.png"));
    // Half of a valid file still starts like a PNG, so the decoder gets going and has to fail when
    // the data runs out.
    std::string truncated(reinterpret_cast<const char*>(good.getBytes()), good.getSize() / 2);
    ASSERT_TRUE(engine::writeFileAtomically(file("truncated.png"), truncated));
    ASSERT_TRUE(engine::writeFileAtomically(file("text.png"), std::string_view("this is not a picture at all")));
    // The first four bytes are a real JPEG start, so the failure has to come from the decoder. The
    // space after \xE0 is needed: a hex escape takes in every hex digit that follows, and the b of
    // "broken" is one.
    ASSERT_TRUE(engine::writeFileAtomically(file("fake.jpg"), std::string_view("\xFF\xD8\xFF\xE0 broken jpeg data")));
    const char* kFiles[] = {"truncated.png", "text.png", "fake.jpg", "missing.png"};
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        // A new capture for each file, so each failure has to log something of its own.
        engine::testing::LogCapture log;
        engine::Image image;
        EXPECT_FALSE(image.initWithImageFile(file(name)));
        EXPECT_EQ(image.getData(), nullptr);
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_FALSE(log.lines().empty());
    }
}

TEST_F(ImageTest, RawDataOfTheWrongLengthIsRefused) {
    engine::testing::LogCapture log;
    // Twelve bytes fit 2 x 2 pixels at three bytes each but not at four, which needs 16. The
    // second call also shows that a refused image can still be filled.
    uint8_t pixels[12] = {};
    engine::Image image;
    EXPECT_FALSE(image.initWithRawData(pixels, sizeof pixels, 2, 2, engine::PixelFormat::RGBA8888));
    EXPECT_TRUE(image.initWithRawData(pixels, sizeof pixels, 2, 2, engine::PixelFormat::RGB888));
}

TEST_F(ImageTest, NarrowFormatsExpandToRgba) {
    struct Case {
        const char* name;
        engine::PixelFormat format;
        // One pixel in memory order. The 16-bit formats put the low byte first: 0x00, 0xF8 reads
        // as 0xF800, whose top five bits are all set, so red expands from 31 to 255 and the rest
        // is 0.
        std::vector<uint8_t> bytes;
        Rgba want;
    };
    const Case kCases[] = {
        {"A8", engine::PixelFormat::A8, {0x80}, {255, 255, 255, 0x80}},
        {"I8", engine::PixelFormat::I8, {0x40}, {0x40, 0x40, 0x40, 255}},
        {"AI88", engine::PixelFormat::AI88, {0x40, 0x80}, {0x40, 0x40, 0x40, 0x80}},
        {"RGB565 red", engine::PixelFormat::RGB565, {0x00, 0xF8}, {255, 0, 0, 255}},
        {"RGBA4444 green", engine::PixelFormat::RGBA4444, {0xFF, 0x0F}, {0, 255, 255, 255}},
        {"BGRA8888", engine::PixelFormat::BGRA8888, {1, 2, 3, 4}, {3, 2, 1, 4}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(c.bytes.data(), c.bytes.size(), 1, 1, c.format));
        Rgba got = image.getPixel(0, 0);
        EXPECT_EQ(got.r, c.want.r);
        EXPECT_EQ(got.g, c.want.g);
        EXPECT_EQ(got.b, c.want.b);
        EXPECT_EQ(got.a, c.want.a);
    }
}

} // namespace

namespace {

// A texture keeps what the image holds, pixel for pixel, whatever path converts its format.
TEST_F(ImageTest, TextureHoldsTheImagesPixelsInEveryFormat) {
    const engine::PixelFormat kFormats[] = {engine::PixelFormat::RGBA8888, engine::PixelFormat::RGB888,
                                            engine::PixelFormat::RGB565, engine::PixelFormat::AI88};
    // Unequal sides expose a swapped width and height, and a row of three RGB888 pixels is 9
    // bytes, which exposes any rounding of rows to four.
    const int width = 3;
    const int height = 2;
    for (engine::PixelFormat format : kFormats) {
        SCOPED_TRACE(static_cast<int>(format));
        std::vector<uint8_t> bytes(size_t(width * height * engine::bytesPerPixel(format)));
        for (size_t i = 0; i < bytes.size(); ++i) {
            // Wraps at 256 (byte 11 is 270 - 256 = 14) but doesn't repeat within the 24 bytes of
            // the largest format, so a misplaced byte can't go unnoticed.
            bytes[i] = static_cast<uint8_t>(17 + 23 * i);
        }
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(bytes.data(), bytes.size(), width, height, format));
        engine::Texture texture;
        ASSERT_TRUE(texture.initWithImage(&image));
        const std::vector<uint8_t>& rgba = texture.getRgba();
        ASSERT_EQ(rgba.size(), size_t(width * height * 4));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgba want = image.getPixel(x, y);
                // The texture's copy is tightly packed at four bytes a pixel, in the image's row
                // order: pixel 2, 1 starts at (1 * 3 + 2) * 4 = 20.
                const uint8_t* got = &rgba[size_t((y * width + x) * 4)];
                EXPECT_EQ(got[0], want.r) << x << "," << y;
                EXPECT_EQ(got[1], want.g) << x << "," << y;
                EXPECT_EQ(got[2], want.b) << x << "," << y;
                EXPECT_EQ(got[3], want.a) << x << "," << y;
            }
        }
    }
}

} // namespace
