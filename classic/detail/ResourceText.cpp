#include "classic/detail/ResourceText.h"

#include <fstream>
#include <sstream>

namespace classic_detail {

std::optional<std::string> readResourceText(const std::string& path) {
    // The packaged resource folder of the build tree; the engine's file utilities and their search paths
    // take this over when they land.
    std::ifstream in(std::string(TESSERA_RESOURCE_DIR) + "/" + path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace classic_detail
