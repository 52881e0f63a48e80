// The signed message and the bare requests the feedback form sends, as the loopback services receive them.
#include "FeedbackFixture.h"

#include "framework/i18n/Localization.h"
#include "framework/util/Md5.h"
#include "services/feedback/detail/FeedbackReplies.h"

#include "social/AccountStore.h"

namespace feedbacktest {
namespace {

class FeedbackMessageTest : public FeedbackTest {
protected:
    // The parameters are taken by value because the generator changes its text argument in place;
    // callers can pass temporaries and do not see the cut.
    json message(std::vector<std::string> options, std::string content, std::string email) {
        return tessera::FeedbackDialog::generateFeedbackMessage(FeedbackHelper::shared(), options, content, email);
    }
};

TEST_F(FeedbackMessageTest, CarriesTheEighteenMembersOfTheirKinds) {
    const json m = message({"About Ads", "Others"}, "Hello", "a@b.co");
    // The kinds are compared exactly. The library keeps signed and unsigned integers apart, so a
    // time built from an unsigned value would fail although its digits are the same.
    const std::vector<std::pair<const char*, json::value_t>> kMembers = {
        {"package", json::value_t::string},        {"uid", json::value_t::string},
        {"option", json::value_t::array},          {"appversion", json::value_t::string},
        {"installversion", json::value_t::string}, {"device", json::value_t::string},
        {"sysversion", json::value_t::string},     {"language", json::value_t::string},
        {"networktype", json::value_t::string},    {"email", json::value_t::string},
        {"content", json::value_t::array},         {"country", json::value_t::string},
        {"other_infor", json::value_t::string},    {"value", json::value_t::string},
        {"status", json::value_t::string},         {"time_user", json::value_t::string},
        {"time", json::value_t::number_integer},   {"signature", json::value_t::string},
    };
    // Equal size together with the contains() check on each key makes the set exact: an additional
    // member fails here, a missing one in the loop.
    EXPECT_EQ(m.size(), kMembers.size());
    for (const auto& [key, kind] : kMembers) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(m.contains(key));
        EXPECT_EQ(m.at(key).type(), kind);
    }
    // All chosen topics share one entry's answer list; they do not get an entry each. The text is
    // wrapped in the same shape with a single answer.
    EXPECT_EQ(m["option"], json::parse(R"([{"title": "1", "answer": ["About Ads", "Others"]}])"));
    EXPECT_EQ(m["content"], json::parse(R"([{"title": "1", "answer": ["Hello"]}])"));
    // Package and uid are the facts that SetUp gave the Java side.
    EXPECT_EQ(m["package"], "com.example.blocks");
    EXPECT_EQ(m["uid"], "app-instance-1");
    EXPECT_EQ(m["installversion"], "") << "no first-install version stored";
}

TEST_F(FeedbackMessageTest, SignatureIsTheMd5OfTheWallClockAndTheKey) {
    // Two instants show that the time is read anew for each message. 1767225600000 ms is sent as
    // 1767225600, and 61000 ms later as 1767225661; the signature hashes those same digits
    // followed by the key.
    for (int64_t ms : {int64_t{1767225600000}, int64_t{1767225600000} + 61000}) {
        engine::wallclock::setForTesting(ms);
        const json m = message({"Others"}, "x", "a@b.co");
        const std::string time = std::to_string(ms / 1000);
        EXPECT_EQ(m["time"], ms / 1000);
        EXPECT_EQ(m["signature"], tessera::computeMD5Hex(time + tessera::kMd5Key));
    }
    // The fixed time is global, so it is lifted again for the tests that follow.
    engine::wallclock::setForTesting(std::nullopt);
}

TEST_F(FeedbackMessageTest, StatusNamesTheAccountAndTheSecondAnalyticsIdOnlyWhenThere) {
    const std::string properties = FeedbackHelper::shared()->getStatusProperties();
    JavaSide::set("facts.getThinkingDistinctId", "");
    // An empty id drops the whole "TA:" part, its separator included, so the account is followed
    // directly by the helper's properties.
    EXPECT_EQ(message({"Others"}, "", "")["status"], "userId:0;" + properties);
    JavaSide::set("facts.getThinkingDistinctId", "ta-9");
    EXPECT_EQ(message({"Others"}, "", "")["status"], "userId:0;TA:ta-9;" + properties);
    // SetUp does not reset this fact, so the test clears it itself to keep "TA:ta-9;" out of later
    // messages.
    JavaSide::set("facts.getThinkingDistinctId", "");
}

TEST_F(FeedbackMessageTest, LanguageGoesInCapitals) {
    const struct {
        engine::LanguageType language;
        const char* sent;
    } kCases[] = {{engine::LanguageType::ChineseSimplified, "ZH"},
                  {engine::LanguageType::English, "EN"},
                  {engine::LanguageType::French, "FR"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.sent);
        tessera::setLang(c.language);
        EXPECT_EQ(message({"Others"}, "", "")["language"], c.sent);
    }
    // The language is set for the whole process; English is put back for the tests after this one.
    tessera::setLang(engine::LanguageType::English);
}

TEST_F(FeedbackMessageTest, LongTextIsCutAtAWholeCharacterAndStaysValidJson) {
    const std::string twoByte = "\xC3\xA9"; // é
    const struct {
        const char* name;
        std::string text;
        // Length in bytes, not characters; the limit is 990.
        size_t sent;
    } kCases[] = {
        {"990 ASCII bytes go whole", std::string(990, 'a'), 990},
        {"991 ASCII bytes go as 990", std::string(991, 'a'), 990},
        {"a character across the cut goes back to 989", std::string(989, 'a') + twoByte + "b", 989},
        {"a character ending at 990 stays", std::string(988, 'a') + twoByte + "b", 990},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> options = {"Others"};
        std::string text = c.text;
        std::string email = "a@b.co";
        // Called directly instead of through message(), whose copy would hide that the caller's
        // own string is shortened.
        const json m = tessera::FeedbackDialog::generateFeedbackMessage(FeedbackHelper::shared(), options, text, email);
        EXPECT_EQ(text.size(), c.sent) << "cut in place";
        // Strict dumping throws on invalid UTF-8, so half a character left by the cut would fail
        // the test here.
        const std::string wire = m.dump(-1, ' ', false, json::error_handler_t::strict);
        EXPECT_EQ(json::parse(wire, nullptr, false)["content"][0]["answer"][0].get<std::string>().size(), c.sent);
    }
}

TEST_F(FeedbackMessageTest, TheRatingFormSendsNoTopicAndNoAddress) {
    const json m = message({}, "Too many ads", "");
    // Without topics the entry itself remains, with an empty answer list. The generator also takes
    // the empty address as it is, without checking it.
    EXPECT_EQ(m["option"], json::parse(R"([{"title": "1", "answer": []}])"));
    EXPECT_EQ(m["email"], "");
}

TEST_F(FeedbackMessageTest, PostCarriesOnlyItsLengthAndTypeLines) {
    bool done = false;
    tessera::FeedbackDialog::POST(tessera::kFeedbackUrl, {{"k", "v"}}, [&](bool ok, const std::string&) {
        EXPECT_TRUE(ok);
        done = true;
    });
    // until() steps frames and the main thread so that the callback can run. Stopping on a timeout
    // matters because at(0) throws when no request arrived.
    ASSERT_TRUE(until([&] { return done; }));
    const RecordedRequest request = posts().at(0);
    std::vector<std::string> lines;
    for (const std::string& line : request.headerLines) {
        // The Host line depends on the loopback server's address, so it is left out of the exact
        // comparison.
        if (line.rfind("Host:", 0) != 0) {
            lines.push_back(line);
        }
    }
    // Comparing the whole list fixes the order, the missing blank after the colon and the absence
    // of further headers. For {"k":"v"} the length is 9.
    EXPECT_EQ(lines, (std::vector<std::string>{"Content-Length:" + std::to_string(request.body.size()),
                                               "Content-Type:application/json"}));
    EXPECT_EQ(request.body, R"({"k":"v"})");
}

TEST_F(FeedbackMessageTest, AnEmptyPostHasNoBodyAndNoLines) {
    bool done = false;
    // A content type is passed on purpose: with an empty body it must not reach the server.
    // Whether the reply succeeded does not matter here, so the callback ignores it.
    tessera::FeedbackDialog::rawPost(tessera::kFeedbackUrl, {"Content-Type:application/json"}, "",
                                     [&](bool, const std::string&) { done = true; });
    ASSERT_TRUE(until([&] { return done; }));
    const RecordedRequest request = posts().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "");
    EXPECT_EQ(request.header("Content-Type"), "");
}

TEST(FeedbackRepliesTest, RepliesOfEveryKindAreReadWithoutThrowing) {
    using tessera::detail::PreUploadOutcome;
    using Next = PreUploadOutcome::Next;
    // The body decides before the transport flag does. An integer ret of 0 with a non-empty string
    // url means stored, 41104 means upload, and another integer such as 3 means fail. Whatever
    // cannot be read that way, such as an empty body, 1.5 or a url of 7, falls back to uploading.
    const struct {
        const char* body;
        bool ok;
        Next next;
        const char* url;
    } kCases[] = {
        {R"({"ret":41104})", true, Next::Upload, ""},
        {R"({"ret":41104})", false, Next::Upload, ""},
        {R"({"ret":0,"data":{"url":"u1"}})", true, Next::Stored, "u1"},
        {R"({"ret":0,"data":{"url":""}})", true, Next::Upload, ""},
        {R"({"ret":0,"data":"x"})", true, Next::Upload, ""},
        {R"({"ret":0,"data":{"url":7}})", true, Next::Upload, ""},
        {R"({"ret":"x"})", true, Next::Upload, ""},
        {R"({"ret":1.5})", false, Next::Upload, ""},
        {R"({"ret":3})", false, Next::Fail, ""},
        {"", false, Next::Upload, ""},
        {"not json", true, Next::Upload, ""},
        {"[1,2]", true, Next::Upload, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body);
        const PreUploadOutcome outcome = tessera::detail::readPreUpload(c.ok, c.body);
        EXPECT_EQ(outcome.next, c.next);
        EXPECT_EQ(outcome.url, c.url);
    }
    EXPECT_EQ(tessera::detail::readUploadToken(R"({"data":{"token":"t"}})"), "t");
    // Both readers get the same bad bodies. The last one has a token, but outside "data", so it
    // does not count.
    for (const char* bad : {R"({"data":{"token":5}})", R"({"data":"x"})", "{", "null", R"({"token":"t"})"}) {
        EXPECT_EQ(tessera::detail::readUploadToken(bad), std::nullopt) << bad;
        EXPECT_EQ(tessera::detail::readUploadUrl(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(tessera::detail::readUploadUrl(R"({"data":{"url":"u"}})"), "u");
    // An empty url counts as none, just as in the pre-upload row with ret 0 and an empty url.
    EXPECT_EQ(tessera::detail::readUploadUrl(R"({"data":{"url":""}})"), std::nullopt);
}

TEST(FeedbackEmailTest, AddressesAreCheckedForLengthThenPattern) {
    const std::string domain = "@example.com";
    const struct {
        const char* name;
        std::string email;
        bool accepted;
    } kCases[] = {
        {"100 bytes matching", std::string(100 - domain.size(), 'a') + domain, true},
        {"101 bytes", std::string(101 - domain.size(), 'a') + domain, false},
        {"empty", "", false},
        {"a domain without a dot", "player@localhost", false},
        {"a dotted local part and three labels", "first.last@mail.example.co", true},
        {"no at sign", "player.example.com", false},
        {"a blank inside", "pla yer@example.com", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tessera::detail::isValidFeedbackEmail(c.email), c.accepted);
    }
}

} // namespace
} // namespace feedbacktest
