/*
 * Checks the resources home is built from: its two layouts, two pictures and the scene
 * transitions. Home looks its nodes up by id and expects a certain type, so renaming an id in a
 * layout breaks the scene without breaking the build, and the first test catches that. The second
 * swaps in a poorer layout through the search paths and expects the scene to build and log what is
 * absent. The third plays each transition and reads the log for signs that it did not run from its
 * own document.
 */
#include "HomeFixture.h"

#include "engine/io/FileUtils.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/testing/LogCapture.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/widgets/FlatButton.h"

#include "economy/CoinHud.h"

#include <fstream>
#include <functional>

namespace hometest {
namespace {

// Pairs an id with a type test, so that nodes of different classes can be checked in one loop.
struct Expected {
    const char* id;
    std::function<bool(engine::Node*)> isKind;
};

// A null node gives false, since dynamic_cast of a null pointer is null.
template <typename T> bool is(engine::Node* node) {
    return dynamic_cast<T*>(node) != nullptr;
}

TEST_F(HomeTest, LayoutsHoldEveryNodeTheSceneLooksUp) {
    // The layouts take values from the skin, so they are built with the active skin's
    // configuration.
    const nlohmann::json params = SkinManager::shared()->getActiveSkin()->getConfig();
    engine::RefPtr<engine::Node> sceneRoot(tessera::makeNodeWithXml(nullptr, "layout/home/home_scene.xml", params));
    ASSERT_NE(sceneRoot, nullptr);
    const Expected kScene[] = {{"content", is<engine::Node>},
                               {"particle_shine", is<engine::ParticleSystem>},
                               {"particle_leaf", is<engine::ParticleSystem>},
                               {"particle_bottom", is<engine::ParticleSystem>},
                               {"particle_top", is<engine::ParticleSystem>}};
    for (const Expected& e : kScene) {
        SCOPED_TRACE(e.id);
        engine::Node* found = tessera::findChildById<engine::Node>(sceneRoot.get(), e.id);
        // Stops the whole test, not just this id, because isKind below is meant for a node that
        // was found.
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(e.isKind(found));
    }

    engine::RefPtr<engine::Node> content(tessera::makeNodeWithXml(nullptr, "layout/home/home_content.xml", params));
    ASSERT_NE(content, nullptr);
    std::vector<Expected> kContent;
    for (const char* id : {"btn_classic", "btn_tangram", "btn_tetris", "btn_shop", "btn_fb", "btn_ins", "btn_settings",
                           "btn_record", "btn_rank", "btn_more_game", "btn_sign"}) {
        kContent.push_back({id, is<tessera::FlatButton>});
    }
    for (const char* id : {"version", "label_level", "label_best", "label_high"}) {
        kContent.push_back({id, is<engine::Label>});
    }
    kContent.push_back({"ic_free", is<engine::Scale9Sprite>});
    kContent.push_back({"coinHud", is<HomeCoinHud>});
    for (const Expected& e : kContent) {
        SCOPED_TRACE(e.id);
        engine::Node* found = tessera::findChildById<engine::Node>(content.get(), e.id);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(e.isKind(found));
    }
    // Looked up inside the badge and not from the root, so the label has to be nested there.
    EXPECT_NE(tessera::findChildById<engine::Label>(tessera::findChildById<engine::Node>(content.get(), "ic_free"),
                                                    "label_free"),
              nullptr);
    auto* tangram = tessera::findChildById<tessera::FlatButton>(content.get(), "btn_tangram");
    // Home shifts the icon and the label to make room for the lock, so the button needs both.
    EXPECT_NE(tangram->getIcon(), nullptr);
    EXPECT_NE(tangram->getLabel(), nullptr);
    // Both buttons use the same id for their lock, so each search has to start at its own button.
    for (const char* button : {"btn_tangram", "btn_tetris"}) {
        SCOPED_TRACE(button);
        EXPECT_NE(
            tessera::findChildById<engine::Node>(tessera::findChildById<engine::Node>(content.get(), button), "lock"),
            nullptr);
    }
}

TEST_F(HomeTest, AHomeLayoutWithoutANodeStillBuildsAndSaysWhich) {
    // The content layout is swapped for one without its buttons: the scene still builds and names them.
    const std::string folder = engine::FileUtils::shared().getWritablePath() + "partial/";
    engine::FileUtils::shared().createDirectory(folder + "layout/home");
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // and closed before home reads it.
    std::ofstream(folder + "layout/home/home_content.xml")
        << R"(<Container size="-1,-1" position="0,0"><Label id="label_level" text=" " textSize="30"/></Container>)";
    std::vector<std::string> paths = engine::FileUtils::shared().getSearchPaths();
    // Put first so that this copy is found before the regular layout; other files are still found
    // through the paths behind it.
    paths.insert(paths.begin(), folder);
    engine::FileUtils::shared().setSearchPaths(paths);
    // Has to exist before home is built, because the messages are logged during the build.
    engine::testing::LogCapture log;
    buildHome();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(log.contains("no 'btn_classic'"));
    EXPECT_TRUE(log.contains("no 'version'"));
    // The one node that is present is still filled in: its text in the file is a single space.
    EXPECT_EQ(node<engine::Label>(home, "label_level")->getString(), "Level 1");
}

TEST_F(HomeTest, PicturesAndTransitionsTheHomeUsesAreThere) {
    for (const char* frame : {"common/red_dot.png", "dialog/bg.png"}) {
        SCOPED_TRACE(frame);
        EXPECT_NE(engine::SpriteFrameCache::shared().getSpriteFrameByName(frame), nullptr);
    }
    // Each document ends the scene change by its own "finish", not by the fallback.
    for (const char* transition :
         {"trans/home_game", "trans/home_to_settings", "trans/fade_in", "trans/big_pic_to_tangram"}) {
        SCOPED_TRACE(transition);
        // A new capture per transition, so a message from one cannot fail the next.
        engine::testing::LogCapture log;
        tessera::detail::replaceWithTransition(engine::Scene::create(), transition);
        // Long enough for the transition to finish, so a fallback would have been logged by the
        // time of the checks.
        harness.advance(2.0f);
        EXPECT_FALSE(log.contains("TransitionCustom"));
        EXPECT_FALSE(log.contains("no transition"));
    }
}

} // namespace
} // namespace hometest
