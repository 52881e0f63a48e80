#pragma once

#include "engine/text/detail/TrueTypeFont.h"

#include <string>
#include <vector>

namespace engine::detail {

/// The installed faces of a platform family, best first: the first is the family's own face, the
/// rest are fontconfig's fallbacks (CJK, Cyrillic, Arabic...). "" is the default sans-serif family;
/// a "-medium" or "-bold" suffix asks for the bold weight, "-light" for the light one. Empty when
/// fontconfig finds nothing; cached per name.
const std::vector<FaceSource>& resolveSystemFamily(const std::string& name);

} // namespace engine::detail
