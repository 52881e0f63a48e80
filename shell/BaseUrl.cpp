#include "shell/BaseUrl.h"

#ifndef TESSERA_API_BASE_URL
#error "TESSERA_API_BASE_URL comes from shell/CMakeLists.txt"
#endif

std::string kBaseUrl = TESSERA_API_BASE_URL;
