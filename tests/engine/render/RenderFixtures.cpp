/*
 * Turns pictures given as a pixel function into JPEG and WebP files that tests can load back. The
 * JPEG writer asks the function for one row at a time and passes it straight to the encoder, while
 * the WebP writer first builds the whole picture in memory through rgbaPixels.
 */
#include "RenderFixtures.h"

#include <jpeglib.h>
#include <webp/encode.h>

#include <cstdio>

namespace fixtures {

bool writeJpeg(const std::string& path, int w, int h, const PixelFn& fn) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Alpha is dropped because the encoder is set to three components, so kClear comes out
            // as black.
            Rgba p = fn(x, y);
            row[static_cast<size_t>(x) * 3] = p.r;
            row[static_cast<size_t>(x) * 3 + 1] = p.g;
            row[static_cast<size_t>(x) * 3 + 2] = p.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

bool writeWebp(const std::string& path, int w, int h, const PixelFn& fn) {
    std::vector<uint8_t> px = rgbaPixels(w, h, fn);
    uint8_t* out = nullptr;
    size_t size = WebPEncodeLosslessRGBA(px.data(), w, h, w * 4, &out);
    if (size == 0) {
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file != nullptr && std::fwrite(out, 1, size, file) == size;
    if (file != nullptr) {
        // The file is closed even after a short write, and a failed close also makes the result
        // false, since buffered bytes may reach the disk only then.
        ok = std::fclose(file) == 0 && ok;
    }
    WebPFree(out);
    return ok;
}

} // namespace fixtures
