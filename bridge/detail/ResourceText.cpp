/*
 * Logs a warning that names the requested resource and returns empty text, without reading
 * anything.
 */
#include "bridge/detail/ResourceText.h"

#include "engine/base/Log.h"

namespace maple::detail {

std::string readResourceText(const std::string& name) {
    engine::logAt(engine::LogLevel::Warning, "maple: no resource loader yet; %s not read", name.c_str());
    return {};
}

} // namespace maple::detail
