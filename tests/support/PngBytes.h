#pragma once

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

/// A PNG file of one flat colour written at `path`; false when it could not be written.
inline bool writeFlatPng(const std::string& path, int width, int height, engine::Image::Rgba color) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release(); // the RefPtr holds the only reference
    return image->initWithRawData(pixels.data(), pixels.size(), width, height, engine::PixelFormat::RGBA8888) &&
           image->saveToFile(path);
}

/// The bytes of such a PNG, made through a scratch file in the writable directory.
inline std::string flatPngBytes(int width, int height, engine::Image::Rgba color = {200, 40, 40, 255}) {
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string scratch = files.getWritablePath() + "flat-png-scratch.png";
    if (!writeFlatPng(scratch, width, height, color)) {
        return "";
    }
    std::string bytes = files.getDataFromFile(scratch).toString();
    files.removeFile(scratch);
    return bytes;
}

} // namespace testsupport
