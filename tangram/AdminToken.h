#pragma once

#include <string>

/// The content API's admin token, sent as "X-MTB-ADMIN-TOKEN" by the remote loaders: a secret, configuration
/// (TESSERA_TANGRAM_ADMIN_TOKEN), never source. Empty turns the loaders off (they send nothing and call back
/// false). Assignable before first use, like kBaseUrl. Main thread.
extern std::string kTangramAdminToken;
