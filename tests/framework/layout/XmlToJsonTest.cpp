#include "framework/layout/XmlToJson.h"

#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include "framework/layout/detail/ParamReplace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

namespace {

using nlohmann::json;

json parse(const char* text) {
    return json::parse(text, nullptr, false);
}

TEST(XmlToJsonTest, ConvertsElementsAttributesAndParameters) {
    struct Case {
        const char* name;
        const char* xml;
        const char* params;
        const char* expected;
    };
    const Case kCases[] = {
        {"placeholder in an attribute", R"(<Sprite src="bg_${theme}.png" z="2"/>)", R"({"theme":"dark"})",
         R"({"src":"bg_dark.png","type":"Sprite","z":"2"})"},
        {"whole-value reference to a number", R"(<Label v="$count"/>)", R"({"count":3})", R"({"type":"Label","v":3})"},
        {"whole-value reference to a string", R"(<Label v="$count"/>)", R"({"count":"3"})",
         R"({"type":"Label","v":"3"})"},
        {"whole-value reference to a missing name", R"(<Label v="$count"/>)", R"({})",
         R"({"type":"Label","v":"$count"})"},
        {"whole-value reference to an object", R"(<Label v="$o"/>)", R"({"o":{"a":[1,2]}})",
         R"({"type":"Label","v":{"a":[1,2]}})"},
        {"placeholder takes only strings", R"(<Label v="${count}"/>)", R"({"count":3})", R"({"type":"Label","v":""})"},
        {"two placeholders", R"(<Label v="${a}-${b}"/>)", R"({"a":"1","b":"2"})", R"({"type":"Label","v":"1-2"})"},
        {"nested placeholder", R"(<Label v="${a}"/>)", R"({"a":"${b}","b":"x"})", R"({"type":"Label","v":"x"})"},
        {"placeholder giving a whole-value reference", R"(<Label v="${a}"/>)", R"({"a":"$n","n":7})",
         R"({"type":"Label","v":7})"},
        {"empty braces stay", R"(<Label v="${}"/>)", R"({"a":"1"})", R"({"type":"Label","v":"${}"})"},
        {"null parameters", R"(<Label a="x${a}y" b="$b"/>)", "null", R"({"a":"xy","b":"$b","type":"Label"})"},
        {"an array substitutes nothing", R"(<Label a="${0}" b="$0"/>)", R"(["zero"])",
         R"({"a":"","b":"$0","type":"Label"})"},
        {"type attribute wins over the tag", R"(<Node type="Label" text="t"/>)", "null",
         R"({"text":"t","type":"Label"})"},
        {"entities decoded", R"(<Label text="a &amp; &lt;b&gt;"/>)", "null", R"({"text":"a & <b>","type":"Label"})"},
        {"children in document order, text kept as is", R"(<Row><Label id="1"/>Hi<Label id="2"/></Row>)",
         R"({"Hi":"no"})",
         R"({"children":[{"id":"1","type":"Label"},{"text":"Hi","type":"Text"},{"id":"2","type":"Label"}],)"
         R"("type":"Row"})"},
        {"text is not substituted", R"(<Label>${a}</Label>)", R"({"a":"x"})",
         R"({"children":[{"text":"${a}","type":"Text"}],"type":"Label"})"},
        {"nesting", R"(<A><B><C/></B><D/></A>)", "null",
         R"({"children":[{"children":[{"type":"C"}],"type":"B"},{"type":"D"}],"type":"A"})"},
        {"children attribute gives way to child elements", R"(<A children="x"><B/></A>)", "null",
         R"({"children":[{"type":"B"}],"type":"A"})"},
        {"children attribute alone stays", R"(<A children="x"/>)", "null", R"({"children":"x","type":"A"})"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tessera::xmlDataToJson(c.xml, parse(c.params)).dump(), c.expected);
    }
}

TEST(XmlToJsonTest, BrokenDocumentsGiveNullNeverAPartialTree) {
    engine::testing::LogCapture quiet;
    const char* kDocuments[] = {"", "   ", "<A>", "<A><B></A>", "<A/><B/>", "not xml", "<A x=\"1\"><B/>"};
    for (const char* xml : kDocuments) {
        SCOPED_TRACE(xml);
        EXPECT_TRUE(tessera::xmlDataToJson(xml, nullptr).is_null());
    }
}

TEST(XmlToJsonTest, ReadsFilesAndGivesNullForMissingEmptyOrUnclosedOnes) {
    engine::testing::TempDir dir;
    auto write = [&](const char* name, const char* text) {
        std::ofstream(dir.file(name)) << text;
        return dir.file(name);
    };
    const std::string good = write("good.xml", "<Node id=\"${id}\"><Sprite/></Node>\n");
    EXPECT_EQ(tessera::xmlToJson(good, parse(R"({"id":"root"})")).dump(),
              R"({"children":[{"type":"Sprite"}],"id":"root","type":"Node"})");

    engine::testing::LogCapture log;
    EXPECT_TRUE(tessera::xmlToJson(dir.file("missing.xml"), nullptr).is_null());
    EXPECT_TRUE(log.lines().empty()) << "a missing document is not worth a line";
    EXPECT_TRUE(tessera::xmlToJson(write("empty.xml", ""), nullptr).is_null());
    EXPECT_TRUE(tessera::xmlToJson(write("unclosed.xml", "<Node><Sprite/>"), nullptr).is_null());
}

TEST(ParamReplaceTest, SelfReferencesStopAndLogOnce) {
    struct Case {
        const char* name;
        const char* text;
        const char* params;
        std::string expected;
    };
    const Case kCases[] = {
        {"direct", "${a}", R"({"a":"${a}"})", "${a}"},
        {"through another parameter", "<${a}>", R"({"a":"${b}","b":"${a}"})", "<${b}>"},
        {"cycle after a plain step", "${a}", R"({"a":"${b}","b":"${c}","c":"${b}"})", "${c}"},
        // Never repeats, so only the substitution bound stops it.
        {"growing", "${a}", R"({"a":"x${a}"})", std::string(tessera::detail::kMaxSubstitutions, 'x') + "${a}"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::testing::LogCapture log;
        EXPECT_EQ(tessera::paramReplace(c.text, parse(c.params)), c.expected);
        EXPECT_EQ(log.count("paramReplace"), 1u);
    }
}

TEST(ParamReplaceTest, LongButFiniteExpansionIsNotCutShort) {
    // A chain of 999 steps ends before the bound and logs nothing.
    json params = json::object();
    for (int i = 0; i < 999; ++i) {
        params["p" + std::to_string(i)] = "${p" + std::to_string(i + 1) + "}";
    }
    params["p999"] = "end";
    engine::testing::LogCapture log;
    EXPECT_EQ(tessera::paramReplace("${p0}", params), "end");
    EXPECT_TRUE(log.lines().empty());
}

TEST(ParamReplaceTest, ScanAgreesWithTheRegularExpression) {
    const json params = parse(R"({"a":"A","b":"${a}","br":"{a}","d":"$","n":5,"x y":"sp","}":"brace","é":"e"})");
    const char* kTexts[] = {"",        "plain", "${a}",     "${",      "${a",      "$a}",          "${}",
                            "${}${a}", "$${a}", "$${br}",   "${d}{a}", "${${a}}",  "${a}${b}${n}", "{${a}}",
                            "${x y}",  "${é}",  "a${}b${a", "${\n}",   "$$${{a}}}"};
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(tessera::paramReplace(text, params),
                  tessera::detail::expandPlaceholders(text, params, &tessera::detail::findPlaceholderRegex));
    }
    // Random texts over the characters that matter.
    std::mt19937 random(7);
    const std::string alphabet = "${}ab";
    for (int i = 0; i < 2000; ++i) {
        std::string text(random() % 12, ' ');
        for (char& ch : text) {
            ch = alphabet[random() % alphabet.size()];
        }
        SCOPED_TRACE(text);
        ASSERT_EQ(tessera::paramReplace(text, params),
                  tessera::detail::expandPlaceholders(text, params, &tessera::detail::findPlaceholderRegex));
    }
}

} // namespace
