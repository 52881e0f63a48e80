/*
 * Turns a skill level into a display name by using it as the index of a localisation key.
 */
#include "tangram/detail/SkillNames.h"

#include "framework/i18n/Localization.h"

#include <array>

namespace tangram_detail {

std::string skillLevelName(int level) {
    // Localisation keys; the string tables map them to display names.
    static const std::array<const char*, 5> kKeys = {"tangram_level_easy", "tangram_level_normal",
                                                     "tangram_level_hard", "tangram_level_expert",
                                                     "tangram_level_master"};
    // Checked before the cast, where -1 would become a huge index.
    if (level < 0 || level >= static_cast<int>(kKeys.size())) {
        return {};
    }
    return tessera::L_STR(kKeys[static_cast<size_t>(level)]);
}

} // namespace tangram_detail
