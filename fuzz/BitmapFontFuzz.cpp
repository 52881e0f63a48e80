// Random text as a bitmap-font configuration and as a skeleton text atlas: each must parse or be refused
// with a reason, and what parses must answer its lookups without faults.
#include "FuzzSupport.h"

#include "engine/skeleton/Atlas.h"
#include "engine/text/BMFontConfiguration.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpProcess(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::unique_ptr<engine::BMFontConfiguration> font =
            engine::BMFontConfiguration::parse(text, "/fuzz/font.fnt")) {
        if (font->chars.empty()) {
            fuzz::fail("a font without characters parsed");
        }
        for (const auto& [code, glyph] : font->chars) {
            (void)font->getKerning(code, code);
            if (glyph.page < 0) {
                fuzz::fail("a glyph on a negative page");
            }
        }
    }
    std::string error;
    if (!engine::skeletal::Atlas::parse(text, "/fuzz/", &error) && error.empty()) {
        fuzz::fail("the atlas was refused without a reason");
    }
    return 0;
}
