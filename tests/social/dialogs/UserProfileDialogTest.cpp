/*
 * Tests the profile editor from the tap to the HTTP request. A registered guest's dialog is
 * opened, edited through its own edit box or avatar grid and confirmed, and the request is read
 * from the log of a loopback server. The reply set on that server decides the outcome: success
 * closes the dialog with result 1 and stores the new name, failure keeps both the dialog and its
 * text. The reply has to be in place before the confirm tap. The account record, the request log
 * and the time-out outlive a single dialog, so looped cases count requests from a starting figure
 * and put back what they changed.
 */
#include "social/UserProfileDialog.h"

#include "AccountDialogsFixture.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/EditBox.h"

#include "framework/layout/Align.h"
#include "framework/widgets/TableView.h"
#include "framework/widgets/TableViewRow.h"

#include "shell/LoadingLayer.h"
#include "social/PrefabAvatar.h"

#include <functional>

namespace {

using namespace dialogstest;

class UserProfileDialogTest : public AccountDialogsTest {
protected:
    void SetUp() override {
        AccountDialogsTest::SetUp();
        registerGuest("tok-guest");
        // The whole record is read, changed in one field and stored back, so the token from the
        // registration stays in it. "Ann" is the name expected wherever a test types nothing.
        AccountInfo info = AccountStore::shared()->getAccount();
        info.name = "Ann";
        setAccountRecordForTesting(info);
    }

    /// A guest whose record holds this avatar.
    static void useAvatar(const std::string& avatar) {
        AccountInfo info = AccountStore::shared()->getAccount();
        info.avatar = avatar;
        setAccountRecordForTesting(info);
    }

    UserProfileDialog* open(std::vector<int>* results = nullptr) {
        JavaSide::takeCalls();
        auto* dialog = tessera::show<UserProfileDialog>();
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr && results != nullptr) {
            // The callback keeps a bare pointer to the vector, so the caller's vector has to
            // outlive the dialog.
            dialog->setCallback([results](int code) { results->push_back(code); });
        }
        settle();
        return dialog;
    }

    static engine::ui::EditBox* field(const engine::Node* dialog) {
        return tessera::findChildById<engine::ui::EditBox>(dialog, "edit_name");
    }
    static tessera::TableView* grid(const engine::Node* dialog) {
        return tessera::findChildById<tessera::TableView>(dialog, "avatar_grid");
    }

    /// The selection frame: the one nine-slice in the grid's inner container.
    static engine::Node* selectionFrame(const engine::Node* dialog) {
        tessera::TableView* table = grid(dialog);
        if (table == nullptr) {
            return nullptr;
        }
        for (engine::Node* child : table->getInnerContainer()->getChildren()) {
            if (dynamic_cast<engine::Scale9Sprite*>(child) != nullptr) {
                return child;
            }
        }
        // Null is a real answer here: the tests read it as no avatar being marked.
        return nullptr;
    }

    // The grid is one section of rows with four avatars each. Index 8, for example, is row 8 / 4 =
    // 2 at position 8 % 4 = 0. The result is null when the cell is not a TableViewRow or the
    // widget is not a PrefabAvatar.
    static PrefabAvatar* avatarAt(const engine::Node* dialog, int index) {
        auto* row = dynamic_cast<tessera::TableViewRow*>(grid(dialog)->getCell(0, index / 4));
        return row != nullptr ? dynamic_cast<PrefabAvatar*>(row->getWidgets().at(static_cast<size_t>(index % 4)))
                              : nullptr;
    }

    // The frame and the avatars hang under different parents, so their own positions cannot be
    // compared; world space gives both the same origin.
    static engine::Vec2 worldCentre(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    /// Starts editing with a tap, types through the text-input entry, and ends editing.
    void type(UserProfileDialog* dialog, const std::string& text, bool clear = true) {
        engine::ui::EditBox* box = field(dialog);
        ASSERT_NE(box, nullptr);
        harness.tapNode(box);
        harness.step(engine::testing::Harness::kFrame, 3);
        ASSERT_TRUE(box->isEditing());
        // insertText() adds to what the box holds, so the old name has to be deleted first or the
        // new text would follow it.
        if (clear) {
            while (!box->getText().empty()) {
                box->deleteBackward();
            }
        }
        box->insertText(text);
        // Ending the edit also brings the full layout back, so a later tap on btn_confirm finds
        // the button in its usual place.
        box->closeKeyboard();
        harness.step();
    }

    // The order of the log is kept: front() is the first update of the test and back() the latest.
    // The log grows over the whole test, so loops compare sizes instead of expecting one entry.
    static std::vector<engine::testing::RecordedRequest> updates(const engine::testing::LoopbackServer& s) {
        std::vector<engine::testing::RecordedRequest> out;
        for (const auto& r : s.requests()) {
            if (r.path == "/api/user/update") {
                out.push_back(r);
            }
        }
        return out;
    }
};

TEST_F(UserProfileDialogTest, TheOwnDefaultAvatarIsMarkedAfterAMomentAndATapMovesTheFrame) {
    const std::vector<std::string>& defaults = AccountStore::shared()->defaultAvatars;
    ASSERT_EQ(defaults.size(), 16u);
    useAvatar(defaults[4]);
    JavaSide::takeCalls();
    // Shown directly and not through open(), which would settle before the first look. The clock
    // is moved by hand instead: at 0.25 s there is no frame yet, at 0.35 s there is one.
    auto* dialog = tessera::show<UserProfileDialog>();
    ASSERT_NE(dialog, nullptr);
    harness.advance(0.25f);
    EXPECT_EQ(selectionFrame(dialog), nullptr) << "not before 0.3 s";
    harness.advance(0.1f);
    engine::Node* frame = selectionFrame(dialog);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), engine::Size(124, 124));
    PrefabAvatar* fifth = avatarAt(dialog, 4);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->getTag(), 4);
    EXPECT_EQ(avatarAt(dialog, 4)->getAvatar(), defaults[4]) << "row 1, position 0";
    EXPECT_LT(worldCentre(frame).distance(worldCentre(fifth)), 0.5f);
    EXPECT_EQ(JavaSide::eventsIn(JavaSide::takeCalls()), json::array({json::array({"Leaderboard_picture_select"})}));

    settle();
    PrefabAvatar* ninth = avatarAt(dialog, 8);
    ASSERT_NE(ninth, nullptr);
    // Index 8 is in row 2, which is scrolled into view first so that the tap can land on it.
    grid(dialog)->jumpToItem(0, 2);
    harness.step();
    harness.tapNode(ninth);
    harness.step(engine::testing::Harness::kFrame, 3);
    // The same frame node as before is measured, so this also shows that the frame was moved and
    // not replaced by another.
    EXPECT_LT(worldCentre(frame).distance(worldCentre(ninth)), 0.5f);

    server->setReply("/api/user/update", LoopbackReply::make(200, json{{"user", {{"name", "Ann"}}}}.dump()));
    tap(dialog, "btn_confirm");
    ASSERT_NO_FATAL_FAILURE(runUntil([&] { return !updates(*server).empty(); }));
    EXPECT_EQ(json::parse(updates(*server).front().body)["avatar"], defaults[8]);
}

TEST_F(UserProfileDialogTest, APlatformAvatarMarksNothingAndIsSentUnchanged) {
    useAvatar("https://platform.example/me.png");
    auto* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // The address is not one of the default avatars, so no cell of the grid matches it and there
    // is nothing to frame.
    EXPECT_EQ(selectionFrame(dialog), nullptr);
    server->setReply("/api/user/update", LoopbackReply::make(200, json{{"user", {{"name", "Ann"}}}}.dump()));
    tap(dialog, "btn_confirm");
    ASSERT_NO_FATAL_FAILURE(runUntil([&] { return !updates(*server).empty(); }));
    const json body = json::parse(updates(*server).front().body);
    // With no avatar tapped, confirming sends the avatar of the record, not a default from the
    // grid.
    EXPECT_EQ(body["avatar"], "https://platform.example/me.png");
    EXPECT_EQ(body["name"], "Ann");
    EXPECT_EQ(updates(*server).front().header("X-MTB-SESSION-TOKEN"), "tok-guest");
}

TEST_F(UserProfileDialogTest, TheNameFieldChecksEmptinessAndKeepsFortyCharacters) {
    struct Case {
        const char* name;
        std::string typed;
        bool sent;
        std::string sentName;
    };
    // Thirty-five one-byte letters and ten two-byte ones: 45 characters in 55 bytes. The limit
    // counts characters, so 40 of them remain, which are 35 + 5 letters or 35 + 5 * 2 = 45 bytes.
    // A cut at 40 bytes would lose more letters and could split one.
    const std::string longName =
        std::string(35, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    const Case kCases[] = {
        {"empty", "", false, ""},
        {"spaces", "   ", true, "   "},
        {"45 characters, some of two bytes", longName, true, longName.substr(0, 35 + 5 * 2)},
    };
    // A failing reply keeps the dialog open and the stored name unchanged, so the cases that send
    // do not affect each other. Each case removes its dialog itself.
    server->setReply("/api/user/update", LoopbackReply::make(500, ""));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto* dialog = open();
        ASSERT_NE(dialog, nullptr);
        type(dialog, c.typed);
        const size_t before = updates(*server).size();
        engine::testing::LogCapture log;
        tap(dialog, "btn_confirm");
        if (c.sent) {
            // The failure's overlay must be gone, or it takes the next case's tap.
            runUntil([&] { return updates(*server).size() > before && !overlayShown(); });
            harness.advance(LoadingLayer::kFadeSeconds + 0.1f);
            EXPECT_EQ(json::parse(updates(*server).back().body)["name"], c.sentName);
        } else {
            // Nothing will arrive to wait for, so the dialog is given time to settle before the
            // count is compared.
            settle();
            EXPECT_EQ(updates(*server).size(), before) << "nothing sent";
        }
        dialog->removeFromParent();
        harness.step();
    }
}

TEST_F(UserProfileDialogTest, EditingTakesTheCompactLayoutAndGivesItBack) {
    auto* dialog = open();
    ASSERT_NE(dialog, nullptr);
    engine::Node* content = grid(dialog)->getParent();
    // Positions refer to a node's anchor, so the bottom edge is worked out as y minus anchor times
    // height. That keeps the expected figures independent of the anchors chosen in the layout.
    const auto check = [&](float height, float gridHeight, float gridBottom, float confirmBottom) {
        EXPECT_EQ(content->getContentSize().height, height);
        tessera::TableView* table = grid(dialog);
        EXPECT_EQ(table->getContentSize(), engine::Size(594, gridHeight));
        EXPECT_NEAR(table->getPositionY() - table->getAnchorPoint().y * gridHeight, gridBottom, 0.01f);
        const engine::Node* confirm = tessera::findChildById<engine::Node>(dialog, "btn_confirm");
        EXPECT_NEAR(confirm->getPositionY() - confirm->getAnchorPoint().y * confirm->getContentSize().height,
                    confirmBottom, 0.01f);
        // These five keep their distance from the top edge whatever the height of the content, so
        // one table of margins serves both layouts.
        for (const auto& [id, margin] : {std::pair<const char*, float>{"btn_close", 14},
                                         {"label_name", 134},
                                         {"bg_input", 195},
                                         {"edit_name", 200},
                                         {"label_avatar", 282}}) {
            SCOPED_TRACE(id);
            const engine::Node* n = tessera::findChildById<engine::Node>(dialog, id);
            ASSERT_NE(n, nullptr);
            // The top edge is the anchor position plus the part of the height above the anchor;
            // the margin is what is left up to the content's top.
            const float top = n->getPositionY() + (1 - n->getAnchorPoint().y) * n->getContentSize().height;
            EXPECT_NEAR(height - top, margin, 0.01f);
        }
    };
    {
        SCOPED_TRACE("full");
        check(1026, 468, 236, 62);
    }
    harness.tapNode(field(dialog));
    harness.step(engine::testing::Harness::kFrame, 3);
    {
        SCOPED_TRACE("compact");
        // The space above the grid is the same in both layouts: 1026 - (236 + 468) = 322 in full,
        // 656 - (180 + 154) = 322 in compact. The content loses 370, of which the grid gives 314
        // and the space under it 56.
        check(656, 154, 180, 30);
    }
    EXPECT_TRUE(contains(callNames(JavaSide::takeCalls()), "event Leaderboard_nickname_enter"));
    field(dialog)->closeKeyboard();
    harness.step();
    {
        SCOPED_TRACE("full again");
        check(1026, 468, 236, 62);
    }
}

TEST_F(UserProfileDialogTest, TheUpdateClosesWithResultOneOrKeepsTheInputOnFailure) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool ok;
        // Long, so that a hang ends only when the test cuts it off; short only where the time-out is the fault.
        double timeoutSeconds = 15;
    };
    // Both hanging replies leave the request unanswered, but they end differently: one when the
    // test releases the connection, the other when the half-second time-out runs out.
    const Case kCases[] = {
        {"accepted", LoopbackReply::make(200, json{{"user", {{"name", "Bea"}}}}.dump()), true},
        {"server error", LoopbackReply::make(500, ""), false},
        {"a hang cut off", LoopbackReply::hanging(), false},
        {"no answer in time", LoopbackReply::hanging(), false, 0.5},
        {"reply not JSON", LoopbackReply::make(200, "{nope"), false},
        {"connection dropped", LoopbackReply::dropped(), false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A global of the request code, so it has to be set before the confirm tap sends anything.
        tessera::kRequestTimeoutSeconds = c.timeoutSeconds;
        server->setReply("/api/user/update", c.reply);
        std::vector<int> results;
        auto* dialog = open(&results);
        ASSERT_NE(dialog, nullptr);
        type(dialog, "Bea");
        engine::testing::LogCapture log;
        const size_t before = updates(*server).size();
        tap(dialog, "btn_confirm");
        // Only the hang with the long time-out stops here. Its request is sure to be still
        // waiting, so the overlay can be looked at before the release; with 0.5 s the time-out
        // could win.
        if (c.reply.hang && c.timeoutSeconds > 1) {
            runUntil([&] { return updates(*server).size() > before; });
            harness.step();
            EXPECT_TRUE(overlayShown()) << "the overlay waits with the request";
            EXPECT_TRUE(showing<UserProfileDialog>());
            server->releaseHangs();
        }
        // Both conditions are needed. A hidden overlay alone could also mean that the request has
        // not gone out yet.
        runUntil([&] { return updates(*server).size() > before && !overlayShown(); });
        harness.advance(LoadingLayer::kFadeSeconds + 0.1f);
        EXPECT_FALSE(overlayShown());
        EXPECT_EQ(results, c.ok ? std::vector<int>{1} : std::vector<int>{});
        // An assertion and not an expectation, because the failure branch below uses the dialog
        // pointer, which is good only while the dialog is still showing.
        ASSERT_EQ(showing<UserProfileDialog>(), !c.ok);
        EXPECT_EQ(AccountStore::shared()->getAccount().name, c.ok ? "Bea" : "Ann");
        if (!c.ok) {
            EXPECT_EQ(field(dialog)->getText(), "Bea") << "the input is kept";
            dialog->removeFromParent();
            harness.step();
        }
        // After the time-out case the server may still hold its connection; it is let go before
        // the next case starts.
        server->releaseHangs();
        // The accepted case stored "Bea". The failing cases expect to find "Ann" unchanged, so the
        // name is put back after every round.
        setAccountRecordForTesting([] {
            AccountInfo info = AccountStore::shared()->getAccount();
            info.name = "Ann";
            return info;
        }());
    }
    // Later tests in the same process read this value too.
    tessera::kRequestTimeoutSeconds = 15;
}

TEST_F(UserProfileDialogTest, ARefusedGuestTokenLeavesTheEditorUsableOnTheNewAccount) {
    if (!refusalRun()) {
        GTEST_SKIP() << "runs in a process of its own: the store registers again once per run";
    }
    // The refusal of the old token leads to a new registration, whose reply carries "tok-new". The
    // test waits for that token in the store, then checks that the editor is still there.
    server->setReply("/api/user/update", LoopbackReply::make(403, "{}"));
    server->setReply("/api/user/register",
                     LoopbackReply::make(200, json{{"token", "tok-new"}, {"id", 8}, {"name", "Cid"}}.dump()));
    auto* dialog = open();
    ASSERT_NE(dialog, nullptr);
    tap(dialog, "btn_confirm");
    ASSERT_NO_FATAL_FAILURE(runUntil([&] { return AccountStore::shared()->getToken() == "tok-new"; }));
    settle();
    EXPECT_TRUE(showing<UserProfileDialog>());
    // The reply must change before the second tap, or the new token would be refused as well.
    server->setReply("/api/user/update", LoopbackReply::make(200, json{{"user", {{"name", "Ann"}}}}.dump()));
    const size_t before = updates(*server).size();
    tap(dialog, "btn_confirm");
    ASSERT_NO_FATAL_FAILURE(runUntil([&] { return updates(*server).size() > before; }));
    EXPECT_EQ(updates(*server).back().header("X-MTB-SESSION-TOKEN"), "tok-new");
}

TEST_F(UserProfileDialogTest, AReplyAfterTheSceneWasReplacedDoesNothing) {
    server->setReply("/api/user/update", LoopbackReply::hanging());
    std::vector<int> results;
    auto* dialog = open(&results);
    ASSERT_NE(dialog, nullptr);
    tap(dialog, "btn_confirm");
    ASSERT_NO_FATAL_FAILURE(runUntil([&] { return !updates(*server).empty(); }));
    // The dialog goes with the old scene while its request is still held, so the dialog pointer is
    // not used from here on.
    harness.runScene(engine::Scene::create());
    harness.step(engine::testing::Harness::kFrame, 3);
    // Set before the release, so that a request sent from now on would get an answer and not hang
    // in its turn.
    server->setReply("/api/user/update", LoopbackReply::make(500, ""));
    engine::testing::LogCapture log;
    server->releaseHangs();
    // The held connection closes unanswered: the failure lands on the new scene.
    ASSERT_TRUE(engine::testing::runMainThreadUntilHttpIdle());
    settle();
    EXPECT_TRUE(results.empty());
    // The scene was created empty, so any child would be something the late failure had put there.
    EXPECT_EQ(engine::Director::shared()->getRunningScene()->getChildren().size(), 0u) << "no toast, no layer";
}

} // namespace
