#include "classic/detail/ResourceText.h"

#include "engine/io/FileUtils.h"

namespace classic_detail {

std::optional<std::string> readResourceText(const std::string& path) {
    engine::FileUtils& files = engine::FileUtils::shared();
    // Resolved first, so that a missing file is told apart from an empty one.
    const std::string full = files.fullPathForFilename(path);
    if (full.empty()) {
        return std::nullopt;
    }
    return files.getStringFromFile(full);
}

} // namespace classic_detail
