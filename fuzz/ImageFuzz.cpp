// Random bytes as a picture (PNG, JPEG or WebP by signature): each decodes into consistent pixels or is
// refused; a refused image holds no pixels.
#include "FuzzSupport.h"

#include "engine/render/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpProcess(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto* image = new engine::Image();
    if (image->initWithImageData(data, size)) {
        const int w = image->getWidth();
        const int h = image->getHeight();
        const auto bpp = static_cast<size_t>(engine::bytesPerPixel(image->getPixelFormat()));
        if (w <= 0 || h <= 0 || image->getData() == nullptr ||
            image->getDataLen() != static_cast<size_t>(w) * static_cast<size_t>(h) * bpp) {
            fuzz::fail("decoded pixels do not match the size");
        }
        (void)image->getPixel(w - 1, h - 1);
        (void)image->getPixel(w, h);
    } else if (image->getData() != nullptr || image->getWidth() != 0) {
        fuzz::fail("a refused image kept pixels");
    }
    image->release();
    return 0;
}
