#include "framework/util/DeviceHelpers.h"

#include "framework/util/Md5.h"

namespace tessera {

engine::Rect gSafeAreaRect;

std::string computeMD5(const std::string& text) { return Md5::toBase64(Md5::of(text)); }

std::string basename(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(0, separator);
}

} // namespace tessera
