// The end-of-game documents on their own: both dialog layouts built with the parameters their dialogs pass (ids
// and kinds), and the three action documents played with the code's parameters, so that an edit that drops an
// id, a callback or a parameter fails here.

#include "GameOverFixture.h"

#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/SpineAnimation.h"
#include "framework/anim/XmlAction.h"
#include "framework/layout/CustomNodeMaker.h"

#include "classic/LevelProgress.h"

namespace {

using classictest::GameOverTest;
using nlohmann::json;

// Gives the caller its own json object, so a test can add keys without touching the skin's config.
// The fallback to an empty object matters because writing a string key into, say, a json array
// throws.
json skinParams() {
    json params = SkinManager::shared()->getActiveSkin()->getConfig();
    return params.is_object() ? params : json::object();
}

using ClassicDialogDocumentsTest = GameOverTest;

TEST_F(ClassicDialogDocumentsTest, TheContinueLayoutHasItsButtonsAndTheDrawer) {
    json params = skinParams();
    params["price"] = "60";
    // The tree has no parent in this test, so the RefPtr is what holds it while its children are
    // looked up.
    engine::RefPtr<engine::Node> root(tessera::makeNodeWithXml(nullptr, "layout/game/continue_dialog.xml", params));
    ASSERT_NE(root, nullptr);
    for (const char* id : {"btn_close", "btn_coin", "btn_ad"}) {
        EXPECT_NE(button(root.get(), id), nullptr) << id;
    }
    EXPECT_NE(tessera::findChildById<engine::Node>(root.get(), "drawer"), nullptr);
    EXPECT_EQ(root->getName(), "board") << "the frame that the entrance pops in";
    const tessera::FlatButton* coin = button(root.get(), "btn_coin");
    ASSERT_NE(coin, nullptr);
    const engine::Label* price = coin->getLabel();
    ASSERT_NE(price, nullptr);
    // The text passed as "price" has to come out on the coin button's own label, which ties the
    // parameter's name to the place where the layout uses it.
    EXPECT_EQ(price->getString(), "60");
}

TEST_F(ClassicDialogDocumentsTest, TheDoneLayoutHasItsBarParticleSkeletonsAndLabels) {
    // The four label texts set below all differ ("T", "N", "2000", "2500"), so a layout that swaps
    // two parameters fails the label checks.
    json params = skinParams();
    params["spine"] = "spine/done/done_best_all";
    params["title"] = "T";
    params["next_label"] = "N";
    params["plant_spine"] = "spine/done/done_plant";
    params["next_score"] = "2000";
    params["score"] = "2500";
    engine::RefPtr<engine::Node> root(tessera::makeNodeWithXml(nullptr, "layout/game/done_dialog.xml", params));
    ASSERT_NE(root, nullptr);
    auto* bar = tessera::findChildById<LevelProgress>(root.get(), "level_progress");
    ASSERT_NE(bar, nullptr);
    // The search starts from the bar and not from the root, so a particle placed elsewhere in the
    // dialog does not count.
    EXPECT_NE(tessera::findChildById<engine::ParticleSystem>(bar, "particle"), nullptr);
    for (const char* id : {"btn_new", "btn_leaderboard"}) {
        EXPECT_NE(button(root.get(), id), nullptr) << id;
    }
    for (const char* id : {"spine_plant", "spine_banner"}) {
        auto* spine = tessera::findChildById<tessera::SpineAnimation>(root.get(), id);
        ASSERT_NE(spine, nullptr) << id;
        // Both skeletons must be hidden as built, before any action has run.
        EXPECT_FALSE(spine->isVisible()) << id;
    }
    const std::pair<const char*, const char*> kLabels[] = {
        {"label_next", "N"}, {"label_score", "2500"}, {"title", "T"}, {"next_score", "2000"}};
    for (const auto& [id, shown] : kLabels) {
        auto* label = tessera::findChildById<engine::Label>(root.get(), id);
        ASSERT_NE(label, nullptr) << id;
        EXPECT_EQ(label->getString(), shown) << id;
    }
}

TEST_F(ClassicDialogDocumentsTest, TheContinueEntranceShowsTheAdThenTheCoinButton) {
    // The dialog's layer with the layout, as the dialog runs it.
    engine::RefPtr<engine::ColorLayer> layer(engine::ColorLayer::create(engine::Color4B(0, 0, 0, 102)));
    json params = skinParams();
    params["price"] = "60";
    layer->addChild(tessera::makeNodeWithXml(nullptr, "layout/game/continue_dialog.xml", params));
    scene->addChild(layer.get());
    // Stays at -1 if "coin_show" never fires, which fails the timing check after the loop.
    float coinShown = -1;
    // Serves as the test's clock. The callback captures it by reference and so records the time of
    // the frame in which it fires; it has to be declared before the action starts.
    float t = 0;
    tessera::runActionWithXml(layer.get(), "anim/continue_dialog_enter",
                              {{"delay", "0.300000"},
                               {"bgOpacity", "178"},
                               {"delay_ad1", "0.500000"},
                               {"delay_ad2", "1.400000"},
                               {"delay_coin", "2.400000"}},
                              {{"coin_show", [&] { coinShown = t; }}});
    const engine::Node* ad = button(layer.get(), "btn_ad");
    const engine::Node* coin = button(layer.get(), "btn_coin");
    EXPECT_FALSE(ad->isVisible());
    EXPECT_FALSE(coin->isVisible());
    // The loop runs to 3.0 s, past the last delay of 2.4 s. The checks inside use short windows
    // because t moves in whole frames and may never equal a given time: 0.4 to 0.45 lies before
    // delay_ad1 (0.5), and 1.5 to 1.55 lies between delay_ad2 (1.4) and delay_coin (2.4).
    for (; t < 3.0f; t += engine::testing::Harness::kFrame) {
        harness.step();
        if (t > 0.4f && t < 0.45f) {
            EXPECT_FALSE(ad->isVisible());
        }
        if (t > 1.5f && t < 1.55f) {
            EXPECT_TRUE(ad->isVisible());
            EXPECT_FALSE(coin->isVisible());
        }
    }
    // The expected time is delay_coin plus 0.2 s, 2.4 + 0.2 = 2.6, with a tolerance for frame
    // steps.
    EXPECT_NEAR(coinShown, 2.6f, 0.05f) << "after the coin button's fade";
    EXPECT_TRUE(coin->isVisible());
    EXPECT_EQ(layer->getOpacity(), 178);
    layer->removeFromParent();
}

TEST_F(ClassicDialogDocumentsTest, TheDoneAndExitDocumentsCallTheirStepsInOrder) {
    struct Case {
        const char* document;
        json params;
        // Used twice: as the names to register callbacks for, and as the exact order in which they
        // must fire.
        std::vector<std::string> calls;
    };
    const Case kCases[] = {
        {"anim/done_dialog_anim", nullptr, {"exp", "btn_particle", "finish"}},
        {"anim/game_done",
         {{"origin", "375.000000, 1400.000000"}, {"end", "375.000000, 700.000000"}},
         {"effect_frame", "effect_board_down", "clear", "effect_board_up", "finish"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.document);
        // Plain named nodes stand in for the dialog's layout, and one set of children serves both
        // documents.
        engine::RefPtr<engine::Node> root(engine::Node::create());
        for (const char* id :
             {"frame", "frame_shadow_b", "frame_shadow_c", "frame_board", "btn_new", "btn_leaderboard"}) {
            engine::Node* child = engine::Node::create();
            child->setName(id);
            root->addChild(child);
        }
        scene->addChild(root.get());
        std::vector<std::string> calls;
        tessera::ActionCallbacks callbacks;
        for (const std::string& name : c.calls) {
            // The name is copied into the lambda, while the list is shared by reference, so the
            // entries line up in the order of firing.
            callbacks[name] = [&calls, name] { calls.push_back(name); };
        }
        tessera::runActionWithXml(root.get(), c.document, c.params, callbacks);
        const engine::Node* board = root->getChildByName("frame_board");
        // The board ends where it began, so its final position cannot show that it ever moved
        // down. The lowest y over all frames does: from 1400 it has to reach 700.
        float lowest = 1e9f;
        for (int frame = 0; frame < 300; ++frame) {
            harness.step();
            lowest = std::min(lowest, board->getPosition().y);
        }
        // Comparing whole lists catches a missing, repeated or misplaced call, including one that
        // has not fired within the 300 frames.
        EXPECT_EQ(calls, c.calls);
        // The case with null parameters passes no origin or end, so there is no board movement to
        // check for it.
        if (!c.params.is_null()) {
            EXPECT_NEAR(lowest, 700, 0.5f) << "the board reaches its end";
            EXPECT_EQ(board->getPosition(), engine::Vec2(375, 1400)) << "and goes back to its origin";
        }
        // Takes this case's nodes off the shared scene before the next case adds its own.
        root->removeFromParent();
    }
}

} // namespace
