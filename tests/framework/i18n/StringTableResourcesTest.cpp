/*
 * Reads the string tables in the source tree's resources folder and checks that the English ones
 * parse as objects and that the framework's has a non-empty text for each listed key.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

namespace {

nlohmann::json readTable(const std::string& relative) {
    std::ifstream file(std::string(TESSERA_SOURCE_DIR) + "/resources/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    // The last argument turns exceptions off: a missing, empty or malformed file gives a discarded
    // value, which is not an object and fails the assertion in the caller.
    return nlohmann::json::parse(text.str(), nullptr, false);
}

TEST(StringTableResourcesTest, PackagedEnglishTablesHoldTheKeysTheFrameworkLooksUp) {
    const nlohmann::json app = readTable("i18n/en.json");
    ASSERT_TRUE(app.is_object()) << "resources/i18n/en.json must be a JSON object";

    const nlohmann::json maple = readTable("maple/i18n/en.json");
    ASSERT_TRUE(maple.is_object()) << "resources/maple/i18n/en.json must be a JSON object";
    // "May" appears once because its full and short forms are the same key.
    const char* const kKeys[] = {
        "%ds",  "%1$dm %2$ds", "%1$dh %2$dm", "%1$dd %2$dh", "January", "February", "March",    "April", "May",
        "June", "July",        "August",      "September",   "October", "November", "December", "Jan",   "Feb",
        "Mar",  "Apr",         "Jun",         "Jul",         "Aug",     "Sep",      "Oct",      "Nov",   "Dec"};
    for (const char* key : kKeys) {
        SCOPED_TRACE(key);
        // Must come before the indexing below, which requires an existing key on a const object.
        ASSERT_TRUE(maple.contains(key));
        EXPECT_TRUE(maple[key].is_string() && !maple[key].get<std::string>().empty());
    }
}

} // namespace
