#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

enum class PixelFormat {
    None,
    BGRA8888,
    RGBA8888,
    RGB888,
    RGB565,
    A8,
    I8,
    AI88,
    RGBA4444,
    RGB5A1,
};

/// Bytes per pixel of an uncompressed format; 0 for None.
[[nodiscard]] int bytesPerPixel(PixelFormat format);

/// Decoded pixels, rows top first. PNG and JPEG always; WebP too. Reference counted; any thread (the
/// texture cache decodes on a worker), but one object is used by one thread at a time.
class Image : public Ref {
public:
    Image() = default;
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// Reads and decodes the file (resolved through FileUtils). False, with a log line, when the file is
    /// missing or does not decode; the image then holds no pixels. Subclasses may post-process the pixels.
    virtual bool initWithImageFile(const std::string& path);
    /// Decodes PNG, JPEG or WebP bytes (detected by signature).
    bool initWithImageData(const uint8_t* data, size_t length);
    /// Copies raw pixels of `format`; false when the length does not match the size.
    bool initWithRawData(const uint8_t* data, size_t length, int width, int height, PixelFormat format);

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    [[nodiscard]] const uint8_t* getData() const { return m_data; }
    [[nodiscard]] size_t getDataLen() const { return m_dataLen; }
    [[nodiscard]] PixelFormat getPixelFormat() const { return m_pixelFormat; }
    [[nodiscard]] bool hasAlpha() const;
    /// No decoder here yields a GPU-compressed format.
    [[nodiscard]] bool isCompressed() const { return false; }
    /// The path given to initWithImageFile, resolved.
    [[nodiscard]] const std::string& getFilePath() const { return m_filePath; }

    /// RGBA of one pixel, (0, 0) the top-left; transparent black outside.
    struct Rgba {
        uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    [[nodiscard]] Rgba getPixel(int x, int y) const;

    /// Writes a PNG atomically; false (logged) when there are no pixels or the write fails.
    [[nodiscard]] bool saveToFile(const std::string& path) const;

protected:
    /// Replaces the pixels; takes a buffer allocated with malloc.
    void setPixels(uint8_t* mallocedData, size_t length, int width, int height, PixelFormat format);
    void freePixels();

    // Subclasses that crop or convert write these directly; m_data is malloc'd and owned.
    int m_width = 0;
    int m_height = 0;
    uint8_t* m_data = nullptr;
    size_t m_dataLen = 0;
    PixelFormat m_pixelFormat = PixelFormat::None;
    std::string m_filePath;
};

} // namespace engine
