// The About page: its rows, its animations and the deletion of the player's data against a loopback server.
#include "shell/AboutDialog.h"

#include "SettingsFixture.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/util/LegalLinks.h"
#include "framework/widgets/FlatButton.h"

#include "economy/CoinManager.h"
#include "shell/DeleteDataDialog.h"
#include "shell/MoreGameProduct.h"
#include "shell/SplashScene.h"

namespace {

using namespace settingstest;
using engine::testing::LoopbackReply;

// The page is kept in a counted reference, so a test can still ask `about` for its parent, opacity
// or position after the dialog has taken itself out of the scene.
class AboutDialogTest : public SettingsTest {
protected:
    // Returns a value, so it can only use EXPECT here: an ASSERT needs a void function. The page
    // has settled when this returns, which is why the animation test calls show() itself.
    AboutDialog* open() {
        about = tessera::show<AboutDialog>();
        EXPECT_NE(about, nullptr);
        settle();
        return about;
    }

    // The list's parent is the node that slides in and out. The dialog node around it only fades,
    // so positions are measured here and opacity on `about`.
    engine::Node* page() const { return tessera::findChildById<engine::Node>(about, "list_view")->getParent(); }

    // Both halves count: the page still has a parent, and the running scene itself holds an
    // AboutDialog. After a restart the running scene is another one and the second half turns
    // false.
    bool aboutOpen() const { return about->getParent() != nullptr && !dialogsOf<AboutDialog>().empty(); }

    /// Taps "btn_yes" or "btn_cancel" on the top page of the deletion question.
    void answer(const char* id) {
        // The confirmation is a second DeleteDataDialog added after the first, so the last one
        // found is the page on top. A failed ASSERT here leaves only this helper, not the calling
        // test.
        const auto pages = dialogsOf<DeleteDataDialog>();
        ASSERT_FALSE(pages.empty());
        tapRow(pages.back(), id);
        settle();
    }

    engine::RefPtr<AboutDialog> about;
};

TEST_F(AboutDialogTest, TheConsentRowAndItsSeparatorAreOnlyForPlayersUnderGdpr) {
    for (const bool gdpr : {false, true}) {
        SCOPED_TRACE(gdpr ? "under GDPR" : "outside GDPR");
        // Set before open(), since the page is built there and the rows are looked up on the
        // finished page.
        JavaSide::set("subjectToGDPR", gdpr);
        open();
        EXPECT_EQ(tessera::findChildById<engine::Node>(about, "btn_gdpr") != nullptr, gdpr);
        EXPECT_EQ(tessera::findChildById<engine::Node>(about, "trems_line") != nullptr, gdpr);
        if (gdpr) {
            // Drops what opening the page recorded, so the list below holds only what the tap
            // caused.
            JavaSide::takeCalls();
            tapRowAndWait(about, "btn_gdpr");
            std::vector<std::string> order;
            // Calls are walked in the order they were recorded and other methods are skipped, so
            // comparing the whole vector also proves that the event goes out before the dialog is
            // asked for.
            for (const json& call : JavaSide::takeCalls()) {
                const std::string method = call.value("method", "");
                if (method == "onFirebaseEvent") {
                    order.push_back("event " + call["args"][0].get<std::string>());
                } else if (method == "showGdprDialog") {
                    // dump() writes the JSON boolean as the text true, which lets the argument be
                    // compared as part of the string.
                    order.push_back("showGdprDialog " + call["args"][0].dump());
                }
            }
            EXPECT_EQ(order, (std::vector<std::string>{"event GDPR_personalized_settings_dialog_show",
                                                       "showGdprDialog true"}));
        }
        about->removeFromParent();
    }
}

TEST_F(AboutDialogTest, ProductRowsReportAndOpenTheirStorePageAndThePageStays) {
    // Emptied before open() and not after it, because the show event is reported while the page
    // opens.
    JavaSide::takeCalls();
    open();
    EXPECT_EQ(eventNames(JavaSide::takeCalls()), std::vector<std::string>{"Recommend_setting_show"});
    const ProductLook* falling = getMoreGameProductLook(6);
    ASSERT_NE(falling, nullptr);
    const engine::Sprite* icon = node<tessera::FlatButton>(about, falling->buttonId)->getIcon();
    const engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(falling->androidIcon);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(frame, nullptr);
    // Frames packed in one sheet share a texture, so the texture alone would also match a
    // neighbouring icon. The rectangle tells them apart.
    EXPECT_EQ(icon->getTexture(), frame->getTexture());
    EXPECT_EQ(icon->getTextureRect(), frame->getRect());

    for (const int key : {6, 0, 5, 2, 4, 1}) {
        const ProductLook* look = getMoreGameProductLook(key);
        SCOPED_TRACE(look->buttonId);
        tapRowAndWait(about, look->buttonId);
        const json calls = JavaSide::takeCalls();
        // Exactly one event per tap: the fixed prefix followed by the product's own word from the
        // catalogue.
        EXPECT_EQ(eventNames(calls), std::vector<std::string>{"Recommend_setting_click_" + look->eventWord});
        // The inner braces build a JSON array, so this expects a single openLink call whose
        // argument list is [url].
        EXPECT_EQ(callsOf(calls, "openLink"), std::vector<json>{{getMoreGameProductUrl(key, "quillset_setting")}});
        EXPECT_TRUE(aboutOpen());
    }
}

TEST_F(AboutDialogTest, TheLegalRowsOpenTheirLinksAndTheVersionIsShown) {
    open();
    // 1.2.3 is the getVersion fact scripted by the fixture. The comparison is exact, so the build
    // number 45 must not show up in the label.
    EXPECT_EQ(node<engine::Label>(about, "info_version")->getString(), tessera::L_STR("Version ") + "1.2.3");
    const std::pair<const char*, const char*> kCases[] = {{"btn_policy", tessera::kPrivacyUrl},
                                                          {"btn_terms", tessera::kTermsUrl}};
    for (const auto& [row, url] : kCases) {
        SCOPED_TRACE(row);
        JavaSide::takeCalls();
        tapRowAndWait(about, row);
        EXPECT_EQ(callsOf(JavaSide::takeCalls(), "openLink"), std::vector<json>{{url}});
        EXPECT_TRUE(aboutOpen());
    }
}

TEST_F(AboutDialogTest, ThePageSlidesInFromTheRightAndBackOut) {
    // Shown without open(), which would let the frames run and leave no starting position to
    // measure.
    about = tessera::show<AboutDialog>();
    ASSERT_NE(about, nullptr);
    engine::Node* content = page();
    const engine::Vec2 place(0, 0);
    EXPECT_FLOAT_EQ(content->getPositionX(), place.x + AboutDialog::kSlideDistance);
    EXPECT_EQ(about->getOpacity(), 0);
    harness.advance(AboutDialog::kBackdropSeconds);
    EXPECT_NEAR(about->getOpacity(), 178, 2);
    // The backdrop time has already passed, so only the remainder up to half the slide is
    // advanced. At that point 1 - 0.5^3 = 0.875 of the distance is covered and an eighth is left.
    harness.advance(AboutDialog::kEnterSeconds / 2 - AboutDialog::kBackdropSeconds);
    // Cubic ease-out: seven eighths of the way at half the time.
    EXPECT_NEAR(content->getPositionX(), place.x + AboutDialog::kSlideDistance / 8, 20);
    harness.advance(AboutDialog::kEnterSeconds / 2);
    EXPECT_FLOAT_EQ(content->getPositionX(), place.x);
    EXPECT_EQ(content->getPositionY(), place.y);

    // tapRow and not tapRowAndWait: the extra 0.6 seconds would use up time in which the exit is
    // to be watched. tapRow still steps a few frames, so the position below is checked between
    // bounds and not against one value.
    tapRow(about, "btn_back");
    harness.advance(AboutDialog::kExitSeconds / 2);
    EXPECT_GT(content->getPositionX(), place.x + AboutDialog::kSlideDistance / 4) << "on its way out";
    EXPECT_LT(content->getPositionX(), place.x + AboutDialog::kSlideDistance);
    EXPECT_TRUE(aboutOpen());
    harness.advance(AboutDialog::kExitSeconds);
    EXPECT_EQ(about->getParent(), nullptr) << "removed after its exit";
}

TEST_F(AboutDialogTest, CancellingTheDeletionOnEitherPageChangesNothing) {
    signIn("tok-keep");
    // The number of yes taps picks the page that gets cancelled: 0 cancels the first question, 1
    // accepts it and cancels the second.
    for (const int yesTaps : {0, 1}) {
        SCOPED_TRACE(yesTaps == 0 ? "cancelled on the warning" : "cancelled on the confirmation");
        open();
        tapRowAndWait(about, "btn_delete_data");
        for (int i = 0; i < yesTaps; ++i) {
            answer("btn_yes");
        }
        answer("btn_cancel");
        // Cancelling on the second page has to take the first one away too, so no question may be
        // left.
        EXPECT_TRUE(dialogsOf<DeleteDataDialog>().empty());
        EXPECT_TRUE(aboutOpen());
        EXPECT_FALSE(overlayShown());
        // The server is new for each test, so an empty list means that neither pass sent anything
        // at all.
        EXPECT_TRUE(server->requests().empty());
        EXPECT_EQ(AccountStore::shared()->getToken(), "tok-keep");
        about->removeFromParent();
    }
}

TEST_F(AboutDialogTest, DeletingWipesEverythingOnlyWhenTheServerSaysSo) {
    struct Case {
        const char* name;
        // Run at the start of each pass to set the reply or to point the base URL elsewhere.
        std::function<void()> script;
        bool deleted;
        bool answered; // by the loopback server once the test has seen the overlay waiting
    };
    // The server lives through all the cases and its request list keeps growing, so each case
    // looks only from its own starting index. Filtering by method leaves out guest registrations
    // that arrive in between.
    const auto deletesSince = [this](size_t from) {
        std::vector<engine::testing::RecordedRequest> found;
        const std::vector<engine::testing::RecordedRequest> all = server->requests();
        for (size_t i = from; i < all.size(); ++i) {
            if (all[i].method == "DELETE") {
                found.push_back(all[i]);
            }
        }
        return found;
    };
    // The reply is held back until releaseHangs(), which gives the test time to see the overlay
    // while the request is still open.
    const auto reply = [this](int status, const char* body) {
        server->setReply("/api/user", LoopbackReply::heldUntilRelease(LoopbackReply::make(status, body)));
    };
    // The status alone does not decide: 200 with an empty body counts as deleted, while 200 with
    // HTML does not and must leave everything in place.
    const Case kCases[] = {
        {"200", [&] { reply(200, "{}"); }, true, true},
        {"200 without a body", [&] { reply(200, ""); }, true, true},
        {"500, not JSON", [&] { reply(500, "<html>"); }, false, true},
        {"200 from a portal, not JSON", [&] { reply(200, "<html>sign in</html>"); }, false, true},
        {"connection refused", [] { kBaseUrl = "http://127.0.0.1:1/api/"; }, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (engine::Director::shared()->getRunningScene() != home) { // a deletion restarted the game
            home = harness.runScene(tessera::create<StandInHome>(static_cast<tessera::SceneState*>(nullptr)));
            harness.step();
        }
        // Restored in each pass before the script runs, because the refused case overwrites the
        // global URL.
        kBaseUrl = server->url("/api/");
        c.script();
        // A deletion that succeeded in an earlier pass has emptied the token, so each pass signs
        // in again.
        signIn("tok-del");
        // Sound is stored as off so that a wipe can be seen: the later read passes true as its
        // default and gets true only if the stored value is gone.
        Settings::set(Settings::kSoundOn, false);
        // Read before the 50 are added. Starting from 100, a refused deletion must leave 150, and
        // any other count means that the coins were touched.
        const int coins = CoinManager::shared()->getCount(kCoins);
        CoinManager::shared()->add(kCoins, 50, 0);
        // A new capture for each case, so a restart logged by the previous case cannot count for
        // this one.
        engine::testing::LogCapture log;
        const size_t before = server->requests().size();
        open();
        JavaSide::takeCalls();

        tapRowAndWait(about, "btn_delete_data");
        answer("btn_yes");
        // Tapped directly and not through answer(), whose settle() would run more frames before
        // the overlay is looked at.
        tapRow(dialogsOf<DeleteDataDialog>().back(), "btn_yes");
        if (c.answered) {
            // The previous case's splash may still be registering its guest: wait for the deletion itself.
            for (size_t n = before + 1; deletesSince(before).empty() && server->waitForRequests(n); ++n) {
            }
            ASSERT_EQ(deletesSince(before).size(), 1u);
            EXPECT_TRUE(overlayShown()) << "the overlay waits with the player";
            server->releaseHangs();
        }
        runUntil([] { return !overlayShown(); });

        const json calls = JavaSide::takeCalls();
        EXPECT_EQ(AccountStore::shared()->getToken().empty(), c.deleted);
        EXPECT_EQ(Settings::getBool(Settings::kSoundOn, true), c.deleted) << "the settings wiped";
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins) == coins + 50, !c.deleted);
        EXPECT_EQ(startedOverAtTheSplash(log), c.deleted) << "the game starts over at the splash";
        // signIn() makes a Facebook account, so a completed deletion must sign out of that
        // platform once and a failed one not at all.
        EXPECT_EQ(callsOf(calls, "signOutFacebook").size(), c.deleted ? 1u : 0u) << "out of the bound platform";
        if (!c.deleted) {
            EXPECT_TRUE(aboutOpen()) << "the player may try again";
            EXPECT_TRUE(log.contains("did not delete the account"));
        }
        if (c.answered) {
            // A splash (the previous case's or this one's) registers guests beside it: only the deletion is ours.
            const std::vector<engine::testing::RecordedRequest> deletes = deletesSince(before);
            ASSERT_EQ(deletes.size(), 1u) << "one deletion, sent once";
            const engine::testing::RecordedRequest& request = deletes.front();
            EXPECT_EQ(request.path, "/api/user");
            EXPECT_EQ(request.header("X-MTB-SESSION-TOKEN"), "tok-del");
        }
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find("tok-del"), std::string::npos) << "a log line holds the token: " << line;
        }
        // After a restart the page has already lost its parent, and it is removed by hand only
        // where the failed deletion left it open.
        if (about->getParent() != nullptr) {
            about->removeFromParent();
        }
        settle();
    }
}

} // namespace
