#pragma once

#include <nlohmann/json.hpp>

namespace shell_detail {

/// The title bar's height ("title_height": visible height - top of the safe area + 116) and the list's height
/// under it ("list_height": top of the safe area - 116), as layout parameters in points with six decimals, so
/// the bar grows by the display cut-out and the list fills the rest. Main thread.
nlohmann::json pageHeights();

/// The skin's layout values with pageHeights() over them.
nlohmann::json skinnedPageParams();

} // namespace shell_detail
