// The tangram scene's documents as its code uses them: both layouts with every id the code looks up, and the
// finish's two action documents played with the values the finish passes.
#include "TangramFixtures.h"

#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/anim/XmlAction.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/FlatButton.h"

#include "economy/SkinManager.h"
#include "shell/MaskDialog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

// Gives each test a running scene with the sprite sheets and the skin that the documents draw on.
// The sheets are loaded again for every test because they do not outlive the harness of the test
// before.
class TangramDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<std::string>& paths = engine::FileUtils::shared().getSearchPaths();
        // The search path list is shared by the whole process and outlives a test, so the
        // directory is added only when it is not there yet. It goes in before the sheets, whose
        // names are relative.
        if (std::find(paths.begin(), paths.end(), TESSERA_BUILD_RESOURCE_DIR "/") == paths.end()) {
            engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
        }
        for (const char* sheet : {"res/main.plist", "res/tangram.plist", "res/shop.plist"}) {
            engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
        }
        SkinManager::shared()->setActive(SkinManager::shared()->getDefaultSkin());
        // A skin made active by an earlier test keeps its place, but the harness dropped its sheets.
        SkinManager::shared()->getActiveSkin()->loadRes();
        scene = harness.runScene(engine::Scene::create());
    }

    // As a member, the harness is built before SetUp runs and torn down after the test body, so
    // the raw scene pointer can be used throughout a test.
    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
};

TEST_F(TangramDocumentsTest, BothLayoutsHaveEveryIdOfItsKind) {
    // A dynamic_cast of null gives null, so these checks are false for a missing node as well as
    // for one of another kind. "any" is for ids that only have to exist.
    const auto button = [](engine::Node* n) { return dynamic_cast<tessera::FlatButton*>(n) != nullptr; };
    const auto label = [](engine::Node* n) { return dynamic_cast<engine::Label*>(n) != nullptr; };
    const auto sprite = [](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n) != nullptr; };
    const auto any = [](engine::Node* n) { return n != nullptr; };
    const auto scale9 = [](engine::Node* n) { return dynamic_cast<engine::Scale9Sprite*>(n) != nullptr; };
    struct Id {
        const char* id;
        std::function<bool(engine::Node*)> isKind;
    };
    struct Case {
        const char* path;
        // True when the root of the layout has to be a MaskDialog, false when it must not be one.
        bool framed;
        std::vector<Id> ids;
    };
    const Case kCases[] = {
        {"layout/tangram/tangram_game_scene.xml",
         false,
         {{"content", any},
          {"shape_container", any},
          {"drawer", any},
          {"btn_back", button},
          {"btn_restart", button},
          {"btn_bg", any},
          {"btn_label", label},
          {"btn_addcoin", button},
          {"btn_hint", button},
          {"hint_num", label},
          {"coinHud", button}}},
        {"layout/tangram/challenge_menu_dialog.xml",
         true,
         {{"btn_close", button},
          {"btn_music", button},
          {"btn_sound", button},
          {"btn_lang", button},
          {"btn_back", button}}},
        {"layout/tangram/big_pic_scene.xml",
         false,
         {{"content", any},
          {"info", any},
          {"label_big", label},
          {"label_level", label},
          {"label_name", label},
          {"brackets", scale9},
          {"btn_play", button},
          {"btn_price", label},
          {"btn_back", button}}},
        {"layout/tangram/big_pic_reward_dialog.xml",
         true,
         {{"btn_collect", button}, {"btn_ad", button}, {"bg_coins", any}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        // A new capture for every layout ties each logged line to the path in the trace. At the
        // end of the pass every captured line counts as a failure, so a layout has to load without
        // logging anything.
        engine::testing::LogCapture log;
        // The layout is filled in from the active skin's settings plus the reward text, which the
        // check on "btn_ad" expects to read back as "+300".
        nlohmann::json values = SkinManager::shared()->getActiveSkin()->getConfig();
        values["ad_coins"] = "+300";
        engine::Node* root = tessera::makeNodeWithXml(scene, c.path, values);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(dynamic_cast<MaskDialog*>(root) != nullptr, c.framed);
        for (const Id& id : c.ids) {
            SCOPED_TRACE(id.id);
            engine::Node* found = tessera::findChildById<engine::Node>(root, id.id);
            ASSERT_NE(found, nullptr);
            EXPECT_TRUE(id.isKind(found));
        }
        // From here on the ids exist in only some of the layouts, so a missing one is skipped.
        // Once the button is there, a missing "dot" does fail, because sprite is false for null.
        for (const char* id : {"btn_music", "btn_sound"}) {
            if (auto* knobbed = tessera::findChildById<engine::Node>(root, id)) {
                EXPECT_TRUE(sprite(tessera::findChildById<engine::Node>(knobbed, "dot"))) << id;
            }
        }
        // The hint and coin buttons show their pictures.
        for (const char* id : {"btn_hint", "btn_addcoin"}) {
            if (auto* b = tessera::findChildById<tessera::FlatButton>(root, id)) {
                EXPECT_NE(b->getIcon(), nullptr) << id;
            }
        }
        // "btn_price" rides on the play button; the ad button shows its reward.
        if (auto* play = tessera::findChildById<engine::Node>(root, "btn_play")) {
            EXPECT_NE(tessera::findChildById<engine::Node>(play, "btn_price"), nullptr);
        }
        if (auto* ad = tessera::findChildById<tessera::FlatButton>(root, "btn_ad")) {
            // An ASSERT and not an EXPECT, since the next line uses the label.
            ASSERT_NE(ad->getLabel(), nullptr);
            EXPECT_EQ(ad->getLabel()->getString(), "+300");
        }
        for (const std::string& line : log.lines()) {
            ADD_FAILURE() << line;
        }
        // Takes the layout out again, so the scene holds one at a time.
        root->removeFromParent();
    }
}

TEST_F(TangramDocumentsTest, TheFinishDocumentsRecolourThenAskThenFlyTheFigureAndFinish) {
    engine::Node* result = engine::Node::create();
    result->setName("result");
    // The documents are run on the scene, while the checks follow this node. It starts well away
    // from dest, at (375, 900) against (318.25, 612.5), so arriving there proves that the flight
    // took place.
    result->setPosition({375, 900});
    scene->addChild(result);
    const engine::Vec2 dest(318.25f, 612.5f);
    const float ratio = 0.35f;
    // Collects the callbacks in the order they fire. The lambdas hold references to locals of this
    // test, which works because they fire during the advance calls below, before the function
    // returns.
    std::vector<std::string> calls;
    tessera::ActionCallbacks callbacks;
    callbacks["changeColor"] = [&] { calls.push_back("changeColor"); };
    callbacks["ad"] = [&] {
        calls.push_back("ad");
        tessera::ActionCallbacks last;
        // The second document is started from inside the first one's "ad" callback, so "finish"
        // cannot come before "ad". The position and scale are checked at that very moment, not
        // after a later frame.
        last["finish"] = [&] {
            calls.push_back("finish");
            EXPECT_NEAR(result->getPositionX(), dest.x, 1e-3);
            EXPECT_NEAR(result->getPositionY(), dest.y, 1e-3);
            EXPECT_NEAR(result->getScale(), ratio, 1e-4);
        };
        // The values travel as text with six decimals, for example "318.250000, 612.500000", which
        // is why the checks above allow a small difference.
        tessera::runActionWithXml(scene, "anim/tangram_done_move",
                                  nlohmann::json{{"destPos", tessera::to_string("%f, %f", static_cast<double>(dest.x),
                                                                                static_cast<double>(dest.y))},
                                                 {"destScale", tessera::to_string("%f", static_cast<double>(ratio))}},
                                  last);
    };
    tessera::runActionWithXml(scene, "anim/tangram_done",
                              nlohmann::json{{"gravityCenter", tessera::to_string("%f, %f", 0.0, 0.0)}}, callbacks);
    // The colours change at once nearly, the flight starts once they have settled and lasts under a second.
    harness.advance(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"changeColor"}));
    // This reaches 1.7 seconds, by which time "ad" has to have fired. Comparing the whole list
    // also catches a callback that fires twice or too early.
    harness.advance(1.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"changeColor", "ad"}));
    harness.advance(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"changeColor", "ad", "finish"}));
    EXPECT_EQ(scene->getPosition(), engine::Vec2(0, 0)) << "the scene settles back where it was";
}

} // namespace
