/*
 * Caches the screen's safe area and computes Base64 MD5 digests of texts and files, along with the
 * folder part of a path. The safe area lives in one global whose zero size marks it as stale.
 */
#include "framework/util/DeviceHelpers.h"

#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"

#include "framework/util/Md5.h"
#include "framework/util/detail/SafeArea.h"

#include "bridge/Maple.h"

#include <fstream>
#include <vector>

namespace tessera {

engine::Rect gSafeAreaRect;

engine::Rect detail::safeAreaFrom(const engine::Size& visible, const std::array<float, 4>& insets) {
    // The insets arrive in the order bottom, left, right, top.
    const auto [bottom, left, right, top] = insets;
    engine::Rect rect(engine::Vec2(0, 0), visible);
    // Bottom and left also move the origin, while right and top only shrink the size. A 1000 x 500
    // area with bottom 20, left 40 and right 40 becomes origin (40, 20), size 920 x 480.
    if (bottom > 0) {
        rect.origin.y += bottom;
        rect.size.height -= bottom;
    }
    if (left > 0) {
        rect.origin.x += left;
        rect.size.width -= left;
    }
    if (right > 0) {
        rect.size.width -= right;
    }
    if (top > 0) {
        rect.size.height -= top;
    }
    return rect;
}

const engine::Rect& getSafeAreaRect() {
    if (gSafeAreaRect.size == engine::Size::zero()) {
        gSafeAreaRect = detail::safeAreaFrom(engine::Director::shared()->getVisibleSize(), maple::getDisplayCutout());
    }
    return gSafeAreaRect;
}

void resetSafeAreaRect() {
    // Only the size is cleared; the old origin stays readable until the next getSafeAreaRect().
    gSafeAreaRect.size = engine::Size::zero();
}

std::string computeMD5(const std::string& text) {
    return Md5::toBase64(Md5::of(text));
}

std::string computeFileMD5(const std::string& path) {
    auto& files = engine::FileUtils::shared();
    const std::string fullPath = files.fullPathForFilename(path);
    // A folder resolves too, and would read as no bytes.
    if (fullPath.empty() || !files.isFileExist(fullPath)) {
        return {};
    }
    std::ifstream file(fullPath, std::ios::binary);
    if (!file) {
        return {};
    }
    Md5 md5;
    std::vector<char> block(4096);
    while (file) {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last read is usually short and sets the fail state, but its gcount() bytes still
        // belong in the digest.
        md5.update(block.data(), static_cast<size_t>(file.gcount()));
    }
    if (file.bad()) {
        return {};
    }
    return Md5::toBase64(md5.finish());
}

std::string basename(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(0, separator);
}

} // namespace tessera
