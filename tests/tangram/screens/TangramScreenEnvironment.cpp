#include "tests/support/SharedStoreEnvironment.h"

namespace {
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new testsupport::SharedStoreEnvironment());
} // namespace
