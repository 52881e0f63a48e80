/*
 * Splits the visible height between title bar and list, and lays the result over the skin's
 * values. With a visible height of 1600 and a safe top of 1540 the title gets 176 and the list
 * 1424, together 1600 again.
 */
#include "shell/detail/PageHeights.h"

#include "engine/scene/Director.h"

#include "framework/util/DeviceHelpers.h"

#include "economy/SkinManager.h"

#include <cstdio>
#include <string>

namespace shell_detail {

namespace {

constexpr float kTitleBarHeight = 116;

std::string sixDecimals(float value) {
    // Large enough for any finite float: sign, 39 digits, point, six decimals and the terminator
    // make 48.
    char text[48];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    return text;
}

} // namespace

nlohmann::json pageHeights() {
    const float visibleHeight = engine::Director::shared()->getVisibleSize().height;
    const float safeTop = tessera::getSafeAreaRect().getMaxY();
    return {{"title_height", sixDecimals(visibleHeight - safeTop + kTitleBarHeight)},
            {"list_height", sixDecimals(safeTop - kTitleBarHeight)}};
}

nlohmann::json skinnedPageParams() {
    nlohmann::json params = activeSkinOrEmpty().getConfig();
    // update() throws on a value such as an array or a string, so anything but an object is
    // replaced first.
    if (!params.is_object()) {
        params = nlohmann::json::object();
    }
    // Applied last, so the computed heights win over skin values with the same keys.
    params.update(pageHeights());
    return params;
}

} // namespace shell_detail
