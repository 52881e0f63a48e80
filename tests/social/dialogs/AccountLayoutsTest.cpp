// The account dialogs' layouts as their code looks them up: every id exists with the kind the code expects,
// framed by the popup frame, and every picture they name is there.
#include "AccountDialogsFixture.h"

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/widgets/FlatButton.h"

#include "shell/MaskDialog.h"

#include <functional>

namespace {

using namespace dialogstest;

class AccountLayoutsTest : public AccountDialogsTest {};

// A fatal failure inside the loop ends the whole test, so one layout that fails to build or lacks
// an id leaves the layouts after it unchecked.
TEST_F(AccountLayoutsTest, EveryAccountDialogLayoutHasTheNodesItsCodeFinds) {
    using Kind = std::function<bool(engine::Node*)>;
    // The predicates dereference or cast a node that the loop below has already checked for null.
    // A node of another class makes dynamic_cast give null, so the check fails instead of
    // crashing.
    const Kind button = [](engine::Node* n) { return dynamic_cast<tessera::FlatButton*>(n) != nullptr; };
    const Kind label = [](engine::Node* n) { return dynamic_cast<engine::Label*>(n) != nullptr; };
    // Zero in either direction fails, so a node that exists but came out empty is still caught.
    const Kind sized = [](engine::Node* n) { return n->getContentSize().width > 0 && n->getContentSize().height > 0; };
    // Captures sized by copy, so the stored std::function does not depend on the lifetime of the
    // local one.
    const Kind sprite = [sized](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n) != nullptr && sized(n); };
    const Kind scale9 = [sized](engine::Node* n) {
        return dynamic_cast<engine::Scale9Sprite*>(n) != nullptr && sized(n);
    };
    struct Case {
        const char* path;
        json extra;
        std::vector<std::pair<const char*, Kind>> ids;
    };
    // The second member holds parameters laid over the skin's, with numbers written as strings,
    // such as height "885". An empty object adds nothing, because the loop over its items runs
    // zero times.
    const Case kCases[] = {
        {"layout/sign/sign_in_dialog.xml",
         {{"height", "885"}},
         {{"btn_close", button},
          {"btn_sign_fb", button},
          {"btn_sign_google", button},
          {"btn_sign_apple", button},
          {"label_desc", label},
          {"node_icon", sprite}}},
        {"layout/sign/sign_out_dialog.xml",
         json::object(),
         {{"btn_close", button},
          {"btn_later", button},
          {"btn_sign_out", button},
          {"label_desc", label},
          {"node_icon", sprite}}},
        {"layout/sign/sign_error_dialog.xml", json::object(), {{"btn_close", button}, {"btn_ok", button}}},
        {"layout/sign/sign_succ_dialog.xml", json::object(), {{"btn_ok", button}}},
        {"layout/sign/login_guide_dialog.xml",
         {{"height", "656"}},
         {{"text", label},
          {"btn_close", button},
          {"btn_sign_fb", button},
          {"btn_sign_google", button},
          {"btn_sign_apple", button}}},
        {"layout/leaderboard/user_profile_dialog.xml",
         json::object(),
         {{"btn_close", button},
          {"btn_confirm", button},
          {"label_name", label},
          {"label_avatar", label},
          {"bg_input", scale9}}},
        {"layout/common/sns_reward_dialog.xml", {{"desc", "Thanks!"}}, {{"btn_claim", button}, {"bg_coins", sized}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        // A copy of the skin's configuration, made afresh for each layout: the height given to one
        // case must not reach the next. Where both have a key, the case's value replaces the
        // skin's.
        json params = SkinManager::shared()->getActiveSkin()->getConfig();
        for (const auto& [key, value] : c.extra.items()) {
            params[key] = value;
        }
        // Has to exist before the layout is built, since the picture messages checked below are
        // logged during the build.
        engine::testing::LogCapture log;
        engine::Node* root = tessera::makeNodeWithXml(home, c.path, params);
        ASSERT_NE(root, nullptr);
        EXPECT_NE(dynamic_cast<MaskDialog*>(root), nullptr) << "framed by the popup frame";
        for (const auto& [id, isKind] : c.ids) {
            SCOPED_TRACE(id);
            // Looked up as a plain Node, so that a missing id and an id of the wrong kind fail on
            // different lines.
            engine::Node* found = tessera::findChildById<engine::Node>(root, id);
            ASSERT_NE(found, nullptr);
            EXPECT_TRUE(isKind(found));
        }
        EXPECT_FALSE(log.contains("no image file") || log.contains("does not load") || log.contains("no sprite frame"))
            << "every picture it names loads";
        // The root was built into home; taking it out lets the next layout start without it.
        root->removeFromParent();
    }
    // Built once more with the skin's parameters alone, to pin the exact size of the frame, which
    // the loop above does not check.
    engine::Node* profile = tessera::makeNodeWithXml(home, "layout/leaderboard/user_profile_dialog.xml",
                                                     SkinManager::shared()->getActiveSkin()->getConfig());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getContentSize(), engine::Size(726, 1026));
}

} // namespace
