/*
 * Answers which key an event name has in two reporting channels. One answer is a plain prefix test
 * that hands back the caller's own pointer, the other a lookup in a token table. That table is
 * built once, on the first lookup with a non-null name: a JSON file is parsed, each listed event
 * with a well-formed token is kept, and the others are logged. Afterwards the table is only read,
 * so lookups take no lock of their own.
 */
#include "bridge/RoutingKeys.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

constexpr const char* kTokenFile = "config/adjust_tokens.json";

// The events that the attribution service knows; their tokens are deployment configuration.
constexpr const char* kAttributedEvents[] = {
    "Level_clear_10", "Level_clear_20", "Level_clear_30", "Level_clear_40", "Level_clear_50", "Level_clear_60",
    "Level_clear_70", "Level_clear_80", "Level_clear_90", "Level_clear_100",
    "Day_1_retention", "Day_2_retention", "Day_3_retention", "Day_4_retention", "Day_5_retention",
    "Day_6_retention", "Day_7_retention",
    "Ad_rewarded_video_click", "Ad_rewarded_video_show", "Ad_rewarded_video_showing", "Ad_rewarded_video_end",
    "Ad_total_interstitial_show",
    "Ad_game_coin_video_click", "Ad_game_coin_video_show", "Ad_game_coin_video_showing", "Ad_game_coin_video_end",
    "Ad_revive_show", "Ad_revive_video_click", "Ad_revive_video_show", "Ad_revive_video_showing",
    "Ad_revive_video_end",
    "Ad_shop_video_click", "Ad_shop_video_show", "Ad_shop_video_showing", "Ad_shop_video_end",
    "Ad_add_rotate_video_click", "Ad_add_rotate_video_show", "Ad_add_rotate_video_showing",
    "Ad_add_rotate_video_end",
    "Ad_add_exchange_video_click", "Ad_add_exchange_video_show", "Ad_add_exchange_video_showing",
    "Ad_add_exchange_video_end",
    "Ad_game_gift_coin_video_click", "Ad_game_gift_coin_video_show", "Ad_game_gift_coin_video_showing",
    "Ad_game_gift_coin_video_end",
    "Ad_game_gift_dialog_video_click", "Ad_game_gift_dialog_video_show", "Ad_game_gift_dialog_video_showing",
    "Ad_game_gift_dialog_video_end",
    "Shop_show", "Shop_get_free_coin",
    "Game_finish_1", "Game_finish_2", "Game_finish_3", "Game_finish_4", "Game_finish_5", "Game_finish_6",
    "Game_finish_7", "Game_finish_8", "Game_finish_9", "Game_finish_10", "Game_finish_15", "Game_finish_20",
    "Game_finish_25", "Game_finish_30",
    "AdLTV_OneDay_Top10Percent", "AdLTV_OneDay_Top20Percent", "AdLTV_OneDay_Top30Percent",
    "AdLTV_OneDay_Top40Percent", "AdLTV_OneDay_Top50Percent", "AdLTV_OneDay_Top60Percent",
    "Ad_Impression_Revenue", "Total_Ads_Revenue_001", "total_ads_revenue_fb", "Total_Ads_Revenue_m",
    "Total_Ads_Revenue_n",
};
// An entry lost or doubled while editing the list stops the build here, so a deliberate change to
// the list has to change this count too.
static_assert(std::size(kAttributedEvents) == 78);

// Exactly six characters, each a-z or 0-9: "abc123" passes, "ABC123" and "abc12" do not. The
// comparison by hand does not depend on the locale.
bool isToken(const std::string& text) {
    if (text.size() != 6) return false;
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// Never rehashed after loading, so the token pointers stay valid for the run.
using TokenTable = std::unordered_map<std::string_view, std::string>;

// Walks the fixed list, not the file, so other keys in the file are ignored. A missing or
// malformed token costs only its own event; the rest still load.
TokenTable loadTokens() {
    TokenTable table;
    const std::string text = engine::FileUtils::shared().getStringFromFile(kTokenFile);
    // With false as the third argument a syntax error throws nothing; it yields a discarded value,
    // which the is_object test below rejects.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        engine::logAt(engine::LogLevel::Error, "getAdjustKey: %s is missing or not a JSON object; no attribution",
                      kTokenFile);
        return table;
    }
    for (const char* name : kAttributedEvents) {
        auto it = doc.find(name);
        if (it == doc.end()) {
            engine::logAt(engine::LogLevel::Warning, "getAdjustKey: no token for %s in %s", name, kTokenFile);
            continue;
        }
        if (!it->is_string() || !isToken(it->get<std::string>())) {
            engine::logAt(engine::LogLevel::Error, "getAdjustKey: token of %s is not six lower-case letters or digits",
                          name);
            continue;
        }
        // The key is a view of the string literal in kAttributedEvents, which lives as long as the
        // program. A view of a temporary string would dangle once this function returns.
        table.emplace(name, it->get<std::string>());
    }
    return table;
}

const TokenTable& tokens() {
    static std::once_flag once;
    static TokenTable table;
    // Threads that arrive during the first load wait here until the table is complete. A file that
    // is no JSON object leaves the table empty for the run, as the load is not repeated.
    std::call_once(once, [] { table = loadTokens(); });
    return table;
}

// The comparison stops at the end of a text shorter than the prefix, which then does not match.
bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

const char* getSTesseraKey(const char* name) {
    if (!name) return nullptr;
    // Case counts: "Game_finish_1" comes back, "game_finish_1" gives null. The result is the
    // caller's pointer and lives no longer than the caller's text.
    if (startsWith(name, "Game_") || startsWith(name, "Level_") || startsWith(name, "Revive_")) return name;
    return nullptr;
}

const char* getAdjustKey(const char* name) {
    if (!name) return nullptr;
    const TokenTable& table = tokens();
    auto it = table.find(name);
    // Points into the string stored in the table, so the caller must not free it.
    return it == table.end() ? nullptr : it->second.c_str();
}
