// Every offered language's string tables against the English ones: the same keys, no empty text, the same
// printf arguments in the same meaning, and markup that still opens and closes as in English.
#include "framework/i18n/Localization.h"
#include "framework/i18n/TextFormat.h"

#include "shell/GameApplication.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The file the game loads for `relative`: as the loader does, a Japanese table may be named "jp" for "ja".
std::optional<json> readTable(const std::string& relative) {
    // An absolute path under the source folder, so the result does not depend on the directory the
    // test is started from.
    std::string path = std::string(TESSERA_SOURCE_DIR) + "/resources/" + relative;
    const std::string japanese = "/ja.json";
    // Only an unreadable path ending in "/ja.json" gets the second name: ".../i18n/ja.json"
    // becomes ".../i18n/jp.json". The length is compared first because the subtraction is unsigned
    // and would wrap on a shorter path.
    if (!std::ifstream(path) && path.size() > japanese.size() &&
        path.compare(path.size() - japanese.size(), japanese.size(), japanese) == 0) {
        path.replace(path.size() - japanese.size(), japanese.size(), "/jp.json");
    }
    std::ifstream file(path);
    if (!file) {
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value instead of a throw. Such
    // a value is not an object, so the callers' is_object() checks report it, while nullopt is
    // kept for a file that cannot be read.
    return json::parse(text.str(), nullptr, false);
}

// What a text does with up to three arguments, seen only through checkedFormat: for each assignment of kinds
// to the arguments, whether it is accepted and how often each argument shows in the result. Two texts that
// agree here take the same arguments in the same meaning, whatever order or form they write them in.
std::vector<std::string> argumentUse(const std::string& text) {
    // Marker values that ordinary text is unlikely to contain. None is part of another, so finding
    // one in the result tells which argument was printed there.
    static const std::array<const char*, 3> kTexts = {"{text a}", "{text b}", "{text c}"};
    static const std::array<int, 3> kIntegers = {-7001, -7002, -7003};
    std::vector<std::string> use;
    // Counts 0 to 3 with every mix of kinds give 1 + 2 + 4 + 8 = 15 rows, in a fixed order, so two
    // texts can be compared by comparing their vectors.
    for (int count = 0; count <= 3; ++count) {
        for (int kinds = 0; kinds < (1 << count); ++kinds) {
            std::vector<tessera::FormatArg> args;
            std::vector<std::string> shown;
            for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
                // Bit i of kinds makes argument i an integer. Row "2/1" therefore passes an
                // integer first and a text second, and row "2/2" the reverse.
                const bool integer = ((kinds >> i) & 1) != 0;
                args.emplace_back(integer ? tessera::FormatArg(kIntegers[i]) : tessera::FormatArg(kTexts[i]));
                shown.push_back(integer ? std::to_string(kIntegers[i]) : kTexts[i]);
            }
            std::optional<std::string> out;
            // A braced argument list has its length fixed in the source, so each count needs a
            // call of its own.
            switch (count) {
            case 0:
                out = tessera::checkedFormat(text, {});
                break;
            case 1:
                out = tessera::checkedFormat(text, {args[0]});
                break;
            case 2:
                out = tessera::checkedFormat(text, {args[0], args[1]});
                break;
            default:
                out = tessera::checkedFormat(text, {args[0], args[1], args[2]});
                break;
            }
            // A row reads count/kinds and then one number per argument. "%d left" shows its
            // integer once and gives "1/1: 1", while "%1$d (%1$d)" gives "1/1: 2", which is how a
            // doubled argument is told from a single one.
            std::string row = std::to_string(count) + "/" + std::to_string(kinds) + ":";
            if (!out) {
                row += " refused";
            } else {
                for (const std::string& value : shown) {
                    size_t times = 0;
                    for (size_t at = out->find(value); at != std::string::npos; at = out->find(value, at + 1)) {
                        ++times;
                    }
                    row += " " + std::to_string(times);
                }
            }
            use.push_back(row);
        }
    }
    return use;
}

// The markup tags of a text, each "<name attributes>" or "</name>" as written; empty when they do not nest
// (a close without its open, or a tag left open).
std::optional<std::vector<std::string>> balancedTags(const std::string& text) {
    std::vector<std::string> tags;
    std::vector<std::string> open;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const size_t end = text.find('>', at);
        // A '<' with no '>' after it is refused like a tag left open, so a bare less-than sign in
        // a text fails too. A lone '>' is ignored.
        if (end == std::string::npos) {
            return std::nullopt;
        }
        const std::string tag = text.substr(at, end - at + 1);
        tags.push_back(tag);
        // The closing form is recognised by the second character, as in "</B>", and the
        // self-closing form by the last but one, as in "<br/>". A self-closing tag is listed but
        // never waits for a partner.
        const bool closing = tag.size() > 1 && tag[1] == '/';
        const bool selfClosing = tag.size() > 2 && tag[tag.size() - 2] == '/';
        const size_t nameStart = closing ? 2 : 1;
        // The name stops at the first space, slash or '>', so "<font color='#000000'>" is opened
        // as "font" and matches "</font>". The search cannot come back empty, because the tag text
        // ends in '>'.
        const std::string name = tag.substr(nameStart, tag.find_first_of(" />", nameStart) - nameStart);
        if (closing) {
            // Only the innermost open tag may be closed. In "<B><u>x</B></u>" the stack top is "u"
            // when "</B>" arrives, so the text is refused.
            if (open.empty() || open.back() != name) {
                return std::nullopt;
            }
            open.pop_back();
        } else if (!selfClosing) {
            open.push_back(name);
        }
        // The next search starts behind this tag, so a '<' inside an attribute is not taken for a
        // new tag.
        at = end;
    }
    if (!open.empty()) {
        return std::nullopt;
    }
    // Sorting drops the order, since a translation may put the <A2> link before the <A1> link.
    // Attributes and repeated tags still count, because the whole tag text is kept once per
    // occurrence.
    std::sort(tags.begin(), tags.end());
    return tags;
}

// One set of tables. The name appears only in failure messages; the prefix selects the folder, so
// "maple/" leads to files such as "maple/i18n/ja.json".
struct Folder {
    const char* name;
    const char* prefix; // before getLanguageResFile's "i18n/<code>.json"
};
constexpr Folder kFolders[] = {{"game", ""}, {"framework", "maple/"}};

// A string is shown as it stands, without the escapes dump() would add. Other kinds, such as null
// or a number, are dumped so that the message shows what was found.
std::string describe(const json& value) {
    return value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump();
}

// Needs two JSON objects, and only strings as English values, because get<std::string>() throws on
// other kinds; the calling test asserts this first. The checks are non-fatal, so one run lists the
// faults of all keys.
void checkAgainstEnglish(const json& english, const json& table) {
    for (const auto& [key, text] : english.items()) {
        SCOPED_TRACE("key \"" + key + "\"");
        if (!table.contains(key)) {
            ADD_FAILURE() << "missing";
            continue;
        }
        const json& translated = table[key];
        if (!translated.is_string() || translated.get<std::string>().empty()) {
            ADD_FAILURE() << "not a text: " << describe(translated);
            continue;
        }
        const std::string source = text.get<std::string>();
        const std::string value = translated.get<std::string>();
        EXPECT_EQ(argumentUse(value), argumentUse(source))
            << "the arguments differ from the English " << describe(text) << ": " << describe(translated);
        const auto sourceTags = balancedTags(source);
        const auto tags = balancedTags(value);
        EXPECT_TRUE(tags.has_value()) << "markup does not open and close in turn: " << describe(translated);
        // Tags are compared only when both texts are balanced, so a translation with broken markup
        // is reported once and no empty optional is read.
        if (sourceTags && tags) {
            EXPECT_EQ(*tags, *sourceTags)
                << "markup differs from the English " << describe(text) << ": " << describe(translated);
        }
    }
    // The first loop cannot see keys that exist only in the translation, so the table is walked
    // the other way as well.
    for (const auto& [key, value] : table.items()) {
        EXPECT_TRUE(english.contains(key)) << "stray key \"" << key << "\"";
    }
}

TEST(StringTablesTest, EveryOfferedLanguageHasEveryEnglishKeyWithTheSameArgumentsAndMarkup) {
    for (const Folder& folder : kFolders) {
        const std::string englishFile =
            std::string(folder.prefix) + tessera::getLanguageResFile(engine::LanguageType::English);
        const std::optional<json> english = readTable(englishFile);
        ASSERT_TRUE(english && english->is_object()) << englishFile << " must be a JSON object";
        // The English table is validated before it serves as the yardstick. These assertions end
        // the whole test, since comparing against a faulty source would blame the translations.
        for (const auto& [key, text] : english->items()) {
            ASSERT_TRUE(text.is_string() && !text.get<std::string>().empty()) << englishFile << ": " << key;
            ASSERT_TRUE(balancedTags(text.get<std::string>())) << englishFile << ": " << key;
        }
        for (const engine::LanguageType lang : GameApplication::offeredLanguages()) {
            if (lang == engine::LanguageType::English) {
                continue;
            }
            const std::string file = std::string(folder.prefix) + tessera::getLanguageResFile(lang);
            SCOPED_TRACE(std::string(folder.name) + " table " + file + " (" + tessera::getLangName(lang) + ")");
            // A language that fell back to the English file name would be compared with itself and
            // pass.
            ASSERT_NE(file, englishFile) << "an offered language without a file code of its own";
            const std::optional<json> table = readTable(file);
            // From here on a bad table is recorded and skipped, so the remaining languages are
            // still checked.
            if (!table) {
                ADD_FAILURE() << "missing";
                continue;
            }
            if (!table->is_object()) {
                ADD_FAILURE() << "not a JSON object";
                continue;
            }
            checkAgainstEnglish(*english, *table);
        }
    }
}

// The checks above must see the faults a translator makes, or a table that passes proves nothing.
TEST(StringTablesTest, TheChecksCatchTheUsualMistakes) {
    struct Case {
        const char* name;
        const char* english;
        const char* translated;
        bool arguments; // the same arguments in the same meaning
        bool markup;    // balanced, and the same tags
    };
    // The two flags are independent: a row may break the arguments and keep the markup, or the
    // reverse. In "100 % gratis" printf syntax reads "% g" as a conversion with a space flag,
    // whereas "%%" is a literal sign and takes no argument.
    const Case kCases[] = {
        {"plain text", "Shop", "Laden", true, true},
        {"the positional form of one conversion", "Level %d", "Niveau %1$d", true, true},
        {"a reordered pair kept in meaning", "%1$dm %2$ds", "%2$ds %1$dm", true, true},
        {"sequential rewritten as positional", "%s %d", "%1$s %2$d", true, true},
        {"the kinds swapped by a sequential reorder", "%s %d", "%d %s", false, true},
        {"one of a pair lost", "%1$dm %2$ds", "%1$dm %1$ds", false, true},
        {"a text conversion where a number was", "Level %d", "Niveau %s", false, true},
        {"a conversion dropped", "Score %d points", "Punkte sammeln", false, true},
        {"a conversion added", "Claim", "%d holen", false, true},
        {"a stray percent sign", "Free", "100 % gratis", false, true},
        {"a literal percent kept", "100%% off", "-100%%", true, true},
        {"a conversion shown twice", "%d left", "%1$d (%1$d) übrig", false, true},
        {"markup kept, text moved", "Read <A1>Terms</A1> and <A2>Privacy</A2>", "<A2>Datenschutz</A2>, <A1>AGB</A1>",
         true, true},
        {"markup left open", "The <B>theme</B> is here", "Das <B>Thema ist da", true, false},
        {"markup crossed", "<B><u>x</u></B>", "<B><u>x</B></u>", true, false},
        {"a tag dropped", "Read <A1>Terms</A1>", "Lies die AGB", true, false},
        {"an attribute changed", "<font color='#D0742C'>x</font>", "<font color='#000000'>x</font>", true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both sides are reduced to a bool, so a row passes when the check sees a difference
        // exactly where one is expected.
        EXPECT_EQ(argumentUse(c.translated) == argumentUse(c.english), c.arguments);
        const auto english = balancedTags(c.english);
        ASSERT_TRUE(english.has_value());
        const auto translated = balancedTags(c.translated);
        // Broken markup and differing tags both count as a markup fault; has_value() comes first
        // so that an empty result is never dereferenced.
        EXPECT_EQ(translated.has_value() && *translated == *english, c.markup);
    }
}

} // namespace
