#pragma once

#include <string>

/// Where the game's API lives: "https://" + host + "/api/", so that a path is appended directly
/// (kBaseUrl + "user/register"). The build sets it (TESSERA_API_BASE_URL); the runner or a test (a loopback
/// server) may replace it before the first request, and nothing changes it afterwards. Main thread.
extern std::string kBaseUrl;
