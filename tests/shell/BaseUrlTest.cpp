#include "shell/BaseUrl.h"

#include "services/net/Url.h"

#include <gtest/gtest.h>

// Paths are appended without a separator of their own.
TEST(BaseUrlTest, IsAnHttpsApiRootThatTakesPathsDirectly) {
    Url url(kBaseUrl + "user/register");
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_FALSE(url.host().empty());
    EXPECT_EQ(url.path(), "/api/user/register");
}
