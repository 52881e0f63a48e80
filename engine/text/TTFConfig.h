#pragma once

#include <string>

namespace engine {

/// What a TrueType label draws with. `fontFilePath` is a resource name ("fonts/Roboto-Bold.ttf");
/// `fontSize` in points. Bold and italic are drawn synthetically from the face.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    int outlineSize = 0;
    bool bold = false;
    bool italic = false;

    TTFConfig() = default;
    explicit TTFConfig(std::string file, float size = 12, int outline = 0)
        : fontFilePath(std::move(file)), fontSize(size), outlineSize(outline) {}
    bool operator==(const TTFConfig&) const = default;
};

} // namespace engine
