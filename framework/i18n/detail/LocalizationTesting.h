#pragma once

namespace tessera::detail {

/// Tests only: forgets the cached language, the tables, the extra directory and the listeners, and restores
/// the default supported list, as at library load.
void resetLocalizationForTesting();

} // namespace tessera::detail
