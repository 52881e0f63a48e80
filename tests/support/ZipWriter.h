#pragma once

#include "engine/base/Data.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

/// Writes a real archive at `path`, entries in the given order; a name ending in "/" becomes a folder
/// entry. False when libzip refuses any step.
inline bool writeZip(const std::string& path, const ZipEntries& entries) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (z == nullptr) {
        return false;
    }
    bool ok = true;
    for (const auto& [name, content] : entries) {
        if (!name.empty() && name.back() == '/') {
            ok = ok && zip_dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
            continue;
        }
        // The source copies nothing: the entries outlive zip_close below.
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        if (src == nullptr || zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(src);
            ok = false;
        }
    }
    if (!ok) {
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0;
}

/// The PNG file bytes of `image`, written through `scratchPath`; empty when it has no pixels.
inline std::string pngBytes(const engine::Image& image, const std::string& scratchPath) {
    if (!image.saveToFile(scratchPath)) {
        return {};
    }
    return engine::FileUtils::shared().getDataFromFile(scratchPath).toString();
}

} // namespace testsupport
