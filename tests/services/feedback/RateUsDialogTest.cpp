// The framework's rate-us dialog on small test pages: its three pages, the in-app review, the comment's two posts
// (the API's "feedback" and the feedback service) and their faults.
#include "services/feedback/RateUsDialog.h"

#include "FeedbackFixture.h"

#include "engine/net/HttpClient.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/widgets/LoadingLayer.h"

#include "shell/BaseUrl.h"

namespace feedbacktest {
namespace {

// Takes the framework's rate-us dialog through its greeting, comment and thanks pages against two
// loopback servers. A comment is posted twice: to "/api/feedback" on the api server, whose
// outcome, good or bad, brings the thanks page, and to the fixture's feedback server, which is not
// waited for. The static flag canSendRateComment guards the second post: it is false while one is
// under way and after a success, and true again after a failure. SetUp points kBaseUrl at the
// local server and TearDown puts the old value back.
#define PAGES TESSERA_SOURCE_DIR "/tests/services/feedback/pages/"

class RateUsDialogTest : public FeedbackTest {
protected:
    void SetUp() override {
        FeedbackTest::SetUp();
        m_savedBaseUrl = kBaseUrl;
        api = std::make_unique<LoopbackServer>();
        // The URL comes from the running server, so the server has to exist before kBaseUrl is set
        // and the dialog posts.
        kBaseUrl = api->url("/api/");
        api->setReply("/api/feedback", okJson({{"code", 0}}));
    }
    void TearDown() override {
        // Replies still held are let go first, so that a test stopped early by an ASSERT leaves no
        // post waiting on this server.
        api->releaseHangs();
        kBaseUrl = m_savedBaseUrl;
        FeedbackTest::TearDown();
    }

    tessera::RateUsDialog* openRateUs() {
        tessera::RateUsDialogOption option;
        option.bgOpacity = 160;
        option.filledStarIcon = "rate/img_star.png";
        option.emptyStarIcon = "";
        option.greetLayout = PAGES "rate_greet.xml";
        option.commentLayout = PAGES "rate_comment.xml";
        option.thanksLayout = PAGES "rate_thanks.xml";
        rateUs = tessera::show<tessera::RateUsDialog>(
            static_cast<tessera::FeedbackHelperBase*>(FeedbackHelper::shared()), option, 0.0f);
        EXPECT_NE(rateUs, nullptr);
        if (rateUs != nullptr) {
            // The codes collect in results: 0 for a five-star rating, 1 for later. Opening another
            // dialog does not clear the list, so tests that loop and compare it clear it
            // themselves.
            rateUs->setCallback([this](int code) { results.push_back(code); });
        }
        settle();
        JavaSide::takeCalls();
        return rateUs.get();
    }

    /// Taps star n on the current page and lets the pages pop.
    void tapStar(int n) {
        // Page 0 is the greeting, and every other value picks the comment page, so this helper is
        // for use before the thanks.
        engine::Node* current = rateUs->page == 0 ? rateUs->greetPage : rateUs->commentPage;
        tapAndWait(current, "star_" + std::to_string(n));
        settle();
    }

    /// Types text into the comment page and submits it.
    void comment(const std::string& text) {
        auto* box = tessera::findChildById<engine::ui::EditBox>(rateUs->commentPage, "editbox");
        // A failed ASSERT ends just this helper, not the test that called it.
        ASSERT_NE(box, nullptr);
        box->setText(text);
        tapAndWait(rateUs->commentPage, "btn_submit");
    }

    bool thanked() {
        // Page 2 is the thanks page. It is waited for because it comes with the answer to a post.
        return until([&] { return rateUs->page == 2; });
    }
    bool loadingGone() {
        // The current layer is shared by everyone, so this waits for any loading layer to go, not
        // just for the dialog's own.
        return until([] { return tessera::exp::LoadingLayer::getCurrent() == nullptr; });
    }

    static json eventsOf(const json& calls) { return JavaSide::eventsIn(calls); }

    std::unique_ptr<LoopbackServer> api;
    engine::RefPtr<tessera::RateUsDialog> rateUs;

private:
    std::string m_savedBaseUrl;
};

TEST_F(RateUsDialogTest, FiveStarsOnEitherPageRateAndReviewLater) {
    for (bool viaComment : {false, true}) {
        SCOPED_TRACE(viaComment ? "comment page" : "greeting page");
        results.clear();
        openRateUs();
        if (viaComment) {
            tapStar(2);
            ASSERT_EQ(rateUs->page, 1);
            // Drops the event of the first tap, so that the next check sees the five-star tap
            // alone.
            JavaSide::takeCalls();
        }
        engine::Node* current = viaComment ? rateUs->commentPage : rateUs->greetPage;
        // A plain tap, not tapAndWait, because the calls have to be read before the 0.2 s delay of
        // the review has passed. The later advance of 0.25 s takes the clock just beyond it.
        tap(current, "star_5");
        const json soon = JavaSide::takeCalls();
        EXPECT_EQ(eventsOf(soon), json::array({json::array({"Rate_submit", {{"stars", 5}}})}));
        EXPECT_FALSE(called(soon, "rateInApp")) << "the review waits 0.2 s";
        EXPECT_EQ(results, std::vector<int>{0});
        harness.advance(0.25f);
        EXPECT_TRUE(called(JavaSide::takeCalls(), "rateInApp"));
        settle();
        EXPECT_EQ(rateUs->getParent(), nullptr);
        // The comment page does not exist until it is first shown, so a null pointer proves it was
        // skipped.
        EXPECT_EQ(rateUs->commentPage != nullptr, viaComment) << "five stars never show the comment page";
    }
}

TEST_F(RateUsDialogTest, FourStarsShowTheHighTextsAndFewerTheLowOnes) {
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        openRateUs();
        tapStar(n);
        ASSERT_EQ(rateUs->page, 1);
        // Only 4 gets the high texts here; 1 to 3 get the low ones, and 5 never reaches this page.
        const bool high = n == 4;
        EXPECT_EQ(tessera::findChildById<engine::Label>(rateUs->commentPage, "title")->getString(),
                  tessera::L_STR(high ? "MAPLE_RATE_US_V2_HIGH_STAR_TITLE" : "MAPLE_RATE_US_V2_LOW_STAR_TITLE"));
        EXPECT_EQ(tessera::findChildById<engine::ui::EditBox>(rateUs->commentPage, "editbox")->getPlaceHolder(),
                  tessera::L_STR(high ? "MAPLE_RATE_US_V2_HIGH_STAR_HOLDER" : "MAPLE_RATE_US_V2_LOW_STAR_HOLDER"));
        size_t lit = 0;
        for (const tessera::FlatButton* star : rateUs->starButtons) {
            lit += star->getIcon() != nullptr ? 1u : 0u;
        }
        // The stars chosen on the greeting must still be lit once the comment page is up.
        EXPECT_EQ(lit, static_cast<size_t>(n));
        rateUs->removeFromParent();
    }
}

TEST_F(RateUsDialogTest, ALongCommentGoesAsItsFirst2000BytesToBothServices) {
    openRateUs();
    tapStar(3);
    // The two-byte letter fills bytes 2000 and 2001, so a plain cut at 2000 would split it. The
    // cut steps back to a whole character, and 1999 bytes are sent.
    const std::string text = std::string(1999, 'a') + "\xC3\xA9" + std::string(499, 'b'); // 2500 bytes
    events();
    comment(text);
    ASSERT_TRUE(thanked());
    ASSERT_EQ(api->requests().size(), 1u);
    const json body = bodyOf(api->requests()[0]);
    EXPECT_EQ(body, json({{"content", std::string(1999, 'a')}, {"star", 3}}));
    ASSERT_TRUE(feedback->waitForRequests(1));
    const json message = bodyOf(feedback->requests()[0]);
    // The feedback service gets a shorter text than the API, 990 bytes, so the two limits are
    // separate.
    EXPECT_EQ(message["content"][0]["answer"][0].get<std::string>().size(), 990u) << "the message keeps its own cut";
    EXPECT_EQ(message["option"], json::parse(R"([{"title": "1", "answer": []}])"));
    EXPECT_EQ(message["email"], "");
    EXPECT_TRUE(loadingGone());
    EXPECT_EQ(events(), (std::vector<std::string>{"Rate_submit"}));
}

TEST_F(RateUsDialogTest, TheFeedbackServiceGetsAtMostOneCommentAndNeverAnEmptyOne) {
    struct Case {
        const char* name;
        std::string text;
        LoopbackReply reply;
        size_t sent;
        bool mayStillSend;
    };
    const std::vector<Case> kCases = {
        {"sent", "Too many ads", okJson({{"ret", 0}}), 1, false},
        {"failed", "Too many ads", LoopbackReply::make(500, ""), 1, true},
        {"empty", "", okJson({{"ret", 0}}), 0, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh server starts with no requests, which lets each case count its own. Its URL is
        // new as well, so kFeedbackUrl has to follow.
        feedback = std::make_unique<LoopbackServer>();
        tessera::kFeedbackUrl = feedback->url(kFeedbackPath);
        feedback->setReply(kFeedbackPath, c.reply);
        openRateUs();
        tapStar(2);
        comment(c.text);
        ASSERT_TRUE(thanked());
        if (c.sent > 0) {
            // The thanks can come before this post has finished, so both the count and the flag
            // are waited for. In the failed case the flag alone says too little, as it is true
            // before the post and again after the failure.
            ASSERT_TRUE(until([&] {
                return tessera::RateUsDialog::canSendRateComment == c.mayStillSend &&
                       feedback->requests().size() == c.sent;
            }));
        }
        // Every reply handled: a late one would set the flag under the next case.
        ASSERT_TRUE(until([] { return engine::HttpClient::shared().getPendingCount() == 0; }));
        EXPECT_TRUE(loadingGone());
        // Counted again now that nothing is pending, which would show a second post that came
        // after the wait.
        EXPECT_EQ(feedback->requests().size(), c.sent);
        EXPECT_EQ(tessera::RateUsDialog::canSendRateComment, c.mayStillSend);
        rateUs->removeFromParent();
    }
}

TEST_F(RateUsDialogTest, ClosingBeforeTheThanksIsLater) {
    for (bool onComment : {false, true}) {
        SCOPED_TRACE(onComment ? "comment page" : "greeting page");
        results.clear();
        openRateUs();
        if (onComment) {
            tapStar(1);
        }
        // Removes the event of the star tap, so that the close alone accounts for the list
        // compared below.
        events();
        tapAndWait(onComment ? rateUs->commentPage : rateUs->greetPage, "btn_close");
        settle();
        EXPECT_EQ(results, std::vector<int>{1});
        EXPECT_EQ(events(), std::vector<std::string>{"Rate_later"});
        EXPECT_EQ(rateUs->getParent(), nullptr);
    }
}

TEST_F(RateUsDialogTest, ATapOnAPagePoppingOutDoesNothing) {
    openRateUs();
    engine::Node* greet = rateUs->greetPage;
    tap(greet, "star_2");
    ASSERT_EQ(rateUs->page, 1);
    // Makes sure the old page is still large enough to be hit. Without this, the taps below might
    // miss it and the test would pass without proving anything.
    ASSERT_GT(greet->getScale(), 0.5f) << "still popping out";
    events();
    tap(greet, "btn_close");
    tap(greet, "star_5");
    settle();
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(rateUs->page, 1);
    // Two stars still stand, so the star_5 tap on the old page did not change the rating.
    EXPECT_EQ(rateUs->stars, 2);
}

struct Fault {
    const char* name;
    LoopbackReply reply;
    // Long, so that a hang ends only when the test cuts it off; short only where the time-out is the fault.
    double timeoutSeconds = 15;
};

// The "refused" entry needs no reply, because both tests look for that name and use a closed URL
// instead. Renaming it would turn it into an ordinary reply.
std::vector<Fault> faults() {
    return {
        {"500", LoopbackReply::make(500, "")},
        {"403", LoopbackReply::make(403, R"({"code":403})")},
        {"truncated", LoopbackReply::truncated(200, R"({"code":0,"more":"text"})", 4)},
        {"dropped", LoopbackReply::dropped()},
        {"refused", LoopbackReply()},
        {"hang cut off", LoopbackReply::hanging()},
        {"hang until the time-out", LoopbackReply::hanging(), 0.5},
    };
}

/// A hang the test ends itself: the post is held while the state during it is checked.
bool heldHang(const Fault& fault) {
    // The hang with the default 15 s is held and released by the test. The one with 0.5 s is not,
    // so it runs into its time-out.
    return fault.reply.hang && fault.timeoutSeconds > 1;
}

/// A URL on which nothing listens any more.
std::string closedUrl(const std::string& path) {
    // The server is destroyed on return, after the URL has been built from it, so connecting to
    // that address fails.
    LoopbackServer gone;
    return gone.url(path);
}

TEST_F(RateUsDialogTest, AFailedFeedbackPostStillThanksWithoutTheEvent) {
    for (const Fault& fault : faults()) {
        SCOPED_TRACE(fault.name);
        tessera::kRequestTimeoutSeconds = fault.timeoutSeconds;
        api = std::make_unique<LoopbackServer>();
        kBaseUrl = std::string(fault.name) == "refused" ? closedUrl("/api/") : api->url("/api/");
        api->setReply("/api/feedback", fault.reply);
        openRateUs();
        tapStar(3);
        events();
        comment("Kept comment");
        if (heldHang(fault)) {
            // Once the request has reached the server, the post is known to be held, and the state
            // during it can be checked without a race.
            ASSERT_TRUE(api->waitForRequests(1));
            EXPECT_NE(tessera::exp::LoadingLayer::getCurrent(), nullptr) << "the loading layer covers the dialog";
            EXPECT_EQ(rateUs->page, 1) << "no thanks before the answer";
            api->releaseHangs();
        }
        EXPECT_EQ(tessera::findChildById<engine::ui::EditBox>(rateUs->commentPage, "editbox")->getText(),
                  "Kept comment");
        ASSERT_TRUE(thanked());
        EXPECT_TRUE(loadingGone());
        const std::vector<std::string> seen = events();
        // The failure is hidden from the player but not from the event log: "Rate_submit" needs an
        // API post that succeeded.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), "Rate_submit"), seen.end());
        // After a time-out the client has given up but the server still holds its reply. It is let
        // go before the next round replaces the server.
        api->releaseHangs();
        rateUs->removeFromParent();
    }
}

TEST_F(RateUsDialogTest, AFailedFeedbackServicePostLetsTheNextCommentGo) {
    for (const Fault& fault : faults()) {
        SCOPED_TRACE(fault.name);
        tessera::kRequestTimeoutSeconds = fault.timeoutSeconds;
        feedback = std::make_unique<LoopbackServer>();
        tessera::kFeedbackUrl =
            std::string(fault.name) == "refused" ? closedUrl(kFeedbackPath) : feedback->url(kFeedbackPath);
        feedback->setReply(kFeedbackPath, fault.reply);
        openRateUs();
        tapStar(1);
        comment("Bugs");
        // The API server answers normally here, so the thanks arrive even while the feedback
        // service hangs.
        ASSERT_TRUE(thanked());
        if (heldHang(fault)) {
            ASSERT_TRUE(feedback->waitForRequests(1));
            harness.step();
            EXPECT_FALSE(tessera::RateUsDialog::canSendRateComment) << "one comment under way at a time";
            feedback->releaseHangs();
        }
        // Every fault has to set the flag again, or one bad post would block the comments after
        // it.
        ASSERT_TRUE(until([] { return tessera::RateUsDialog::canSendRateComment; }));
        EXPECT_TRUE(loadingGone());
        feedback->releaseHangs();
        rateUs->removeFromParent();
    }
}

TEST_F(RateUsDialogTest, CompletionsAfterTheDialogLeftOnlySetTheFlagAndDismissTheLayer) {
    api->setReply("/api/feedback", LoopbackReply::hanging());
    feedback->setReply(kFeedbackPath, LoopbackReply::make(500, ""));
    openRateUs();
    tapStar(2);
    comment("Gone soon");
    ASSERT_TRUE(api->waitForRequests(1));
    // The feedback service has failed and been handled while the API post still hangs, so the two
    // posts do not wait for each other.
    ASSERT_TRUE(until([] { return tessera::RateUsDialog::canSendRateComment; }));
    rateUs->removeFromParent();
    events();
    api->releaseHangs();
    // A count of 1 means that only the test's own reference is left. The pending post had kept the
    // dialog alive, so this shows its completion has run.
    ASSERT_TRUE(until([&] { return rateUs->getReferenceCount() == 1; }));
    EXPECT_TRUE(loadingGone());
    EXPECT_EQ(rateUs->page, 1) << "no thank-you page for a dialog that left";
    EXPECT_TRUE(events().empty());
}

// The feedback service can answer long after the thanks, when the loading layer is somebody else's.
TEST_F(RateUsDialogTest, ALateFeedbackServiceAnswerLeavesALaterLoadingLayerAlone) {
    feedback->setReply(kFeedbackPath, LoopbackReply::hanging());
    openRateUs();
    tapStar(2);
    comment("Slow service");
    ASSERT_TRUE(thanked());
    ASSERT_TRUE(loadingGone());
    ASSERT_TRUE(feedback->waitForRequests(1));
    rateUs->removeFromParent();
    settle();
    // This layer belongs to the test and not to the dialog. An answer that dismissed whatever
    // layer is current would take it away.
    tessera::exp::LoadingLayer::show(0);
    ASSERT_NE(tessera::exp::LoadingLayer::getCurrent(), nullptr);
    feedback->releaseHangs();
    // The flag turns true when the late answer is handled, so the check below is made after it and
    // not too early.
    ASSERT_TRUE(until([] { return tessera::RateUsDialog::canSendRateComment; })) << "the late answer was handled";
    settle();
    EXPECT_NE(tessera::exp::LoadingLayer::getCurrent(), nullptr);
    // The layer is shared state, so it is removed here and does not reach the next test.
    tessera::exp::LoadingLayer::dismiss();
    EXPECT_TRUE(loadingGone());
}

} // namespace
} // namespace feedbacktest
