/*
 * Turns encoded image bytes or raw pixels into one malloc'd buffer with a size and a format, reads
 * single pixels back as 8-bit RGBA, and writes PNG files. Loading a file resolves its path, reads
 * the bytes and passes them to initWithImageData, which picks a decoder by signature. A decoder
 * sets its pixel outputs only on success; the buffer then goes to setPixels, which frees the old
 * one. Buffers must come from malloc because freePixels releases them with free. Saving runs the
 * other way, through getPixel, so that one conversion serves all the pixel formats.
 */
#include "engine/render/Image.h"

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"

#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

// Without a default case, compilers that check enum switches can point at a newly added format.
// hasAlpha and getPixel switch over the same enum and need the new format as well.
int bytesPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::BGRA8888:
    case PixelFormat::RGBA8888:
        return 4;
    case PixelFormat::RGB888:
        return 3;
    case PixelFormat::RGB565:
    case PixelFormat::AI88:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
        return 2;
    case PixelFormat::A8:
    case PixelFormat::I8:
        return 1;
    case PixelFormat::None:
        break;
    }
    return 0;
}

namespace {

// Limits the product, not each side: 32768x8192 is exactly the limit and still passes. At four
// bytes a pixel such a buffer takes 1 GiB.
constexpr size_t kMaxPixels = size_t{16384} * 16384;

// Uses libpng's simplified API in two steps: the header gives the size and whether there is alpha,
// then the finish call converts into the layout chosen here.
bool decodePng(const uint8_t* data, size_t length, uint8_t** out, size_t* outLen, int* w, int* h, PixelFormat* fmt,
               std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, data, length) == 0) {
        error = image.message;
        return false;
    }
    bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Setting the format makes libpng convert palette, grey and 16-bit files to 8-bit channels. It
    // has to come before PNG_IMAGE_SIZE, which computes from it: 100x50 needs 20000 bytes as RGBA
    // and 15000 as RGB.
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Widened first, because the product of two 32-bit sides can wrap: 65536x65536 would come out
    // as 0 and pass the check.
    if (size_t{image.width} * image.height > kMaxPixels) {
        png_image_free(&image);
        error = "too large";
        return false;
    }
    size_t size = PNG_IMAGE_SIZE(image);
    auto* pixels = static_cast<uint8_t*>(std::malloc(size));
    if (pixels == nullptr) {
        png_image_free(&image);
        error = "out of memory";
        return false;
    }
    // libpng frees its own state here on success and on failure, so only the pixels are left to
    // release; the returns above must call png_image_free themselves. A row stride of 0 means
    // packed rows, top first.
    if (png_image_finish_read(&image, nullptr, pixels, 0, nullptr) == 0) {
        error = image.message;
        std::free(pixels);
        return false;
    }
    *out = pixels;
    *outLen = size;
    *w = static_cast<int>(image.width);
    *h = static_cast<int>(image.height);
    *fmt = alpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    return true;
}

// base has to stay the first member: libjpeg only knows the jpeg_error_mgr pointer, and
// jpegErrorExit casts it back to the whole struct.
struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg does not expect error_exit to return, and its default ends the process. The message is
// formatted before the jump, while the failing call's error details are at hand, and control
// resumes at the setjmp in decodeJpeg.
[[noreturn]] void jpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Replaces the default handler, which prints to stderr. Warnings do not stop the decode, so a file
// with damage that libjpeg can work around still yields pixels.
void jpegQuiet(j_common_ptr /*info*/, int /*level*/) {}

// Kept free of C++ objects with destructors: longjmp skips them.
bool decodeJpeg(const uint8_t* data, size_t length, uint8_t** out, size_t* outLen, int* w, int* h, char* error) {
    jpeg_decompress_struct info{};
    JpegError err{};
    // The error manager must be in place before jpeg_create_decompress, which can already report
    // an error through it.
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpegErrorExit;
    err.base.emit_message = jpegQuiet;
    // volatile because the pointer changes between setjmp and longjmp; otherwise its value in the
    // handler would be indeterminate. While it is still null, the free there does nothing.
    uint8_t* volatile pixels = nullptr;
    // setjmp returns 0 when first called and 1 when jpegErrorExit jumps back, so this block is the
    // cleanup for a libjpeg error at any later step.
    if (setjmp(err.jump) != 0) {
        std::free(pixels);
        jpeg_destroy_decompress(&info);
        std::snprintf(error, JMSG_LENGTH_MAX, "%s", err.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    // Belongs between reading the header, which picks a default colour space, and starting the
    // decompressor, which fixes the output. Grey files thus also come out with three components.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (size_t{info.output_width} * info.output_height > kMaxPixels || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        std::snprintf(error, JMSG_LENGTH_MAX, "unsupported size or components");
        return false;
    }
    size_t stride = size_t{info.output_width} * 3;
    size_t size = stride * info.output_height;
    pixels = static_cast<uint8_t*>(std::malloc(size));
    if (pixels == nullptr) {
        jpeg_destroy_decompress(&info);
        std::snprintf(error, JMSG_LENGTH_MAX, "out of memory");
        return false;
    }
    // jpeg_read_scanlines advances output_scanline, so the row pointer is recomputed on each pass.
    // At width 10 the stride is 30 and row 2 starts at byte 60.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    *w = static_cast<int>(info.output_width);
    *h = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    *out = pixels;
    *outLen = size;
    return true;
}

// Produces RGBA even for files without alpha, which get 255 there. There is no error text to pass
// on, so the caller logs a fixed message.
bool decodeWebp(const uint8_t* data, size_t length, uint8_t** out, size_t* outLen, int* w, int* h) {
    int width = 0;
    int height = 0;
    if (WebPGetInfo(data, length, &width, &height) == 0) {
        return false;
    }
    size_t size = size_t(width) * size_t(height) * 4;
    auto* pixels = static_cast<uint8_t*>(std::malloc(size));
    if (pixels == nullptr) {
        return false;
    }
    if (WebPDecodeRGBAInto(data, length, pixels, size, width * 4) == nullptr) {
        std::free(pixels);
        return false;
    }
    *out = pixels;
    *outLen = size;
    *w = width;
    *h = height;
    return true;
}

} // namespace

Image::~Image() { freePixels(); }

void Image::freePixels() {
    std::free(m_data);
    m_data = nullptr;
    m_dataLen = 0;
    m_width = 0;
    m_height = 0;
    m_pixelFormat = PixelFormat::None;
}

// Takes over the buffer. It must not be the current m_data, since that is freed before the new
// pointer is stored.
void Image::setPixels(uint8_t* mallocedData, size_t length, int width, int height, PixelFormat format) {
    freePixels();
    m_data = mallocedData;
    m_dataLen = length;
    m_width = width;
    m_height = height;
    m_pixelFormat = format;
}

bool Image::initWithImageFile(const std::string& path) {
    std::string full = FileUtils::shared().fullPathForFilename(path);
    if (full.empty()) {
        logAt(LogLevel::Error, "Image: no file '%s'", path.c_str());
        return false;
    }
    Data bytes = FileUtils::shared().getDataFromFile(full);
    if (bytes.isNull()) {
        logAt(LogLevel::Error, "Image: cannot read '%s'", full.c_str());
        return false;
    }
    m_filePath = full;
    // The decoders write into buffers of their own, so bytes may go away on return. A decode
    // failure gives two log lines: the reason from initWithImageData, then the path from here.
    if (!initWithImageData(bytes.getBytes(), bytes.getSize())) {
        logAt(LogLevel::Error, "Image: '%s' is not a readable image", full.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t length) {
    // Dropping the old pixels before any check means that each failing return below leaves the
    // image empty.
    freePixels();
    // The longest signature test, for WebP, reads bytes 8 to 11, so 12 bytes are the least that
    // can be examined.
    if (data == nullptr || length < 12) {
        logAt(LogLevel::Error, "Image: %zu bytes are not an image", length);
        return false;
    }
    uint8_t* pixels = nullptr;
    size_t size = 0;
    int w = 0;
    int h = 0;
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    // Compares only the first half of the 8-byte PNG signature; libpng checks the whole of it when
    // it reads the header.
    if (std::memcmp(data, kPng, 4) == 0) {
        PixelFormat format = PixelFormat::None;
        std::string error;
        if (!decodePng(data, length, &pixels, &size, &w, &h, &format, error)) {
            logAt(LogLevel::Error, "Image: PNG decode failed: %s", error.c_str());
            return false;
        }
        setPixels(pixels, size, w, h, format);
        return true;
    }
    if (data[0] == 0xFF && data[1] == 0xD8) {
        char error[JMSG_LENGTH_MAX] = {};
        if (!decodeJpeg(data, length, &pixels, &size, &w, &h, error)) {
            logAt(LogLevel::Error, "Image: JPEG decode failed: %s", error);
            return false;
        }
        setPixels(pixels, size, w, h, PixelFormat::RGB888);
        return true;
    }
    // RIFF is a general container, also used by WAV, so the type at offset 8 must match too. Bytes
    // 4 to 7 hold the chunk size and are skipped.
    if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) {
        if (!decodeWebp(data, length, &pixels, &size, &w, &h)) {
            logAt(LogLevel::Error, "Image: WebP decode failed");
            return false;
        }
        setPixels(pixels, size, w, h, PixelFormat::RGBA8888);
        return true;
    }
    logAt(LogLevel::Error, "Image: unknown image format");
    return false;
}

bool Image::initWithRawData(const uint8_t* data, size_t length, int width, int height, PixelFormat format) {
    freePixels();
    int bpp = bytesPerPixel(format);
    ENGINE_CHECK_RETURN(width > 0 && height > 0 && bpp > 0 && data != nullptr, false,
                        "Image::initWithRawData: %dx%d of format %d is not an image", width, height,
                        static_cast<int>(format));
    // Rows must be packed without padding: 3x2 pixels of RGB565 need exactly 12 bytes, and a
    // source with aligned rows is refused.
    size_t expected = size_t(width) * size_t(height) * size_t(bpp);
    ENGINE_CHECK_RETURN(length == expected, false, "Image::initWithRawData: %zu bytes given for %zu", length,
                        expected);
    auto* pixels = static_cast<uint8_t*>(std::malloc(length));
    if (pixels == nullptr) {
        return false;
    }
    std::memcpy(pixels, data, length);
    setPixels(pixels, length, width, height, format);
    return true;
}

// Answers from the format alone, without looking at pixels: a fully opaque RGBA8888 image still
// gives true.
bool Image::hasAlpha() const {
    switch (m_pixelFormat) {
    case PixelFormat::BGRA8888:
    case PixelFormat::RGBA8888:
    case PixelFormat::A8:
    case PixelFormat::AI88:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
        return true;
    default:
        return false;
    }
}

Image::Rgba Image::getPixel(int x, int y) const {
    if (m_data == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return {};
    }
    int bpp = bytesPerPixel(m_pixelFormat);
    // Packed rows make the offset simple: in an RGB888 image 4 wide, pixel (1, 2) starts at (2 * 4
    // + 1) * 3 = 27. Subclasses that write the fields directly must keep size, format and buffer
    // in step for this to hold.
    const uint8_t* p = m_data + (size_t(y) * size_t(m_width) + size_t(x)) * size_t(bpp);
    auto expand4 = [](unsigned v) { return static_cast<uint8_t>(v * 17); };
    // Repeating the high bits in the low ones stretches the range to a full 255: 31 gives 248 | 7
    // = 255 and 16 gives 128 | 4 = 132. A plain shift would leave white at 248. The factor 17 does
    // the same for four bits.
    auto expand5 = [](unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); };
    auto expand6 = [](unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); };
    // The low byte comes first whatever the host's byte order. Other sizes skip the read, since
    // p[1] of the last one-byte pixel would lie past the buffer.
    unsigned v16 = bpp == 2 ? unsigned(p[0]) | (unsigned(p[1]) << 8) : 0;
    switch (m_pixelFormat) {
    case PixelFormat::RGBA8888:
        return {p[0], p[1], p[2], p[3]};
    case PixelFormat::BGRA8888:
        return {p[2], p[1], p[0], p[3]};
    case PixelFormat::RGB888:
        return {p[0], p[1], p[2], 255};
    case PixelFormat::RGB565:
        // Red sits in the top bits: bytes 00 F8 make 0xF800, whose upper five bits are 31, so the
        // pixel is pure red.
        return {expand5(v16 >> 11), expand6((v16 >> 5) & 63), expand5(v16 & 31), 255};
    case PixelFormat::RGBA4444:
        return {expand4(v16 >> 12), expand4((v16 >> 8) & 15), expand4((v16 >> 4) & 15), expand4(v16 & 15)};
    case PixelFormat::RGB5A1:
        return {expand5(v16 >> 11), expand5((v16 >> 6) & 31), expand5((v16 >> 1) & 31),
                static_cast<uint8_t>((v16 & 1) ? 255 : 0)};
    case PixelFormat::A8:
        // An alpha-only pixel reads as white, so a saved A8 image shows its shape through
        // transparency.
        return {255, 255, 255, p[0]};
    case PixelFormat::I8:
        return {p[0], p[0], p[0], 255};
    case PixelFormat::AI88:
        return {p[0], p[0], p[0], p[1]};
    case PixelFormat::None:
        break;
    }
    return {};
}

bool Image::saveToFile(const std::string& path) const {
    ENGINE_CHECK_RETURN(m_data != nullptr, false, "Image::saveToFile: no pixels to write to %s", path.c_str());
    uint8_t* rgba = static_cast<uint8_t*>(std::malloc(size_t(m_width) * size_t(m_height) * 4));
    if (rgba == nullptr) {
        return false;
    }
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            Rgba px = getPixel(x, y);
            uint8_t* q = rgba + (size_t(y) * size_t(m_width) + size_t(x)) * 4;
            q[0] = px.r;
            q[1] = px.g;
            q[2] = px.b;
            q[3] = px.a;
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // This first call only computes the encoded size; the second one encodes into a buffer of that
    // size.
    bool ok = png_image_write_get_memory_size(image, size, 0, rgba, 0, nullptr) != 0;
    Data out;
    if (ok) {
        auto* buffer = static_cast<uint8_t*>(std::malloc(size));
        ok = buffer != nullptr && png_image_write_to_memory(&image, buffer, &size, 0, rgba, 0, nullptr) != 0;
        if (ok) {
            out.fastSet(buffer, size);
        } else {
            std::free(buffer);
        }
    }
    std::free(rgba);
    // The short circuit keeps a failed encode from replacing an existing file with empty data.
    if (!ok || !writeFileAtomically(path, out)) {
        logAt(LogLevel::Error, "Image::saveToFile: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace engine
