// art_jpeg IN.png OUT.jpg [QUALITY]: writes the picture as a baseline JPEG on white (JPEG has no alpha).
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

// Exits with 2 for missing arguments, 1 when reading or writing fails, and 0 on success.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: art_jpeg IN.png OUT.jpg [QUALITY]\n");
        return 2;
    }
    // Text that is no number becomes 0, which libjpeg raises to its minimum quality of 1.
    const int quality = argc > 3 ? std::atoi(argv[3]) : 88;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, argv[1]) == 0) {
        std::fprintf(stderr, "art_jpeg: %s: %s\n", argv[1], image.message);
        return 1;
    }
    // Set before the buffer is sized, since the size depends on it: 10 x 4 pixels need 120 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    // Transparent pixels are blended onto this colour.
    const png_color white{255, 255, 255};
    if (png_image_finish_read(&image, &white, rgb.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "art_jpeg: %s: %s\n", argv[1], image.message);
        return 1;
    }

    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    // The standard handler ends the process on a fatal error, so the calls below are not checked.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = image.width;
    info.image_height = image.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads the input colour space, so that comes first; quality follows because defaults reset
    // it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(image.width) * 3;
    // The library advances next_scanline with each written row.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rgb.data() + info.next_scanline * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing flushes buffered bytes, so a late write failure still shows in the exit code.
    return std::fclose(out) == 0 ? 0 : 1;
}
