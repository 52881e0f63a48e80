// The cross-promotion catalogue, the more-games dialog and the strip: the links they open and the events
// they send, and what happens when the catalogue file is missing or a row is incomplete.
#include "../ShellDialogFixture.h"
#include "tests/support/JavaSide.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TempDir.h"

#include "framework/widgets/FlatButton.h"

#include "classic/GameScene.h"
#include "shell/InterpolatingGame.h"
#include "shell/MoreGameDialog.h"
#include "shell/MoreGameProduct.h"
#include "shell/detail/MoreGameCatalogueTesting.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing_jni::JavaSide;

// The value is percent-encoded, with %3D for "=" and %26 for "&", so the store receives all three
// utm fields as one referrer parameter. Unencoded, each "&" would end it early. The campaign is
// appended directly after the last %3D.
const std::string kReferrer = "&referrer=utm_source%3Dappacross%26utm_medium%3Drecommend%26utm_campaign%3D";

/// The events and the links, in order, as "event:<name>" and "link:<url>".
std::vector<std::string> takeCalls() {
    // Events and links share one list so that their order can be checked; calls of other methods
    // are dropped. Reading empties the record.
    std::vector<std::string> calls;
    for (const json& call : JavaSide::takeCalls()) {
        const std::string method = call.value("method", "");
        if (method == "onFirebaseEvent") {
            calls.push_back("event:" + call["args"].at(0).get<std::string>());
        } else if (method == "openLink") {
            calls.push_back("link:" + call["args"].at(0).get<std::string>());
        }
    }
    return calls;
}

bool shows(const engine::Sprite* sprite, const std::string& name) {
    const engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
    // Both texture and rectangle are compared, as frames of one atlas differ only in the
    // rectangle.
    return sprite != nullptr && frame != nullptr && sprite->getTexture() == frame->getTexture() &&
           sprite->getTextureRect() == frame->getRect();
}

// The catalogue is read once and then kept for the whole process, so it is reset on both sides of
// every test. Without the reset after a test, a catalogue written by one would still answer in the
// next.
class MoreGameTest : public shelltest::SheetsDialogTest {
protected:
    void SetUp() override {
        SheetsDialogTest::SetUp();
        resetMoreGameCatalogueForTesting();
        takeCalls();
    }
    void TearDown() override {
        resetMoreGameCatalogueForTesting();
        SheetsDialogTest::TearDown();
    }

    /// A catalogue file of the test's own, read at the next use.
    void useCatalogue(const json& doc) {
        // The name is joined on without a separator, so dir.path() has to end in one.
        const std::string path = dir.path() + "more_games.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the catalogue can be read from it.
        std::ofstream(path) << doc.dump();
        resetMoreGameCatalogueForTesting(path);
    }

    static json packagedCatalogue() {
        return json::parse(engine::FileUtils::shared().getStringFromFile("config/more_games.json"));
    }

    // The look is used without a null check, so the key must be one that has a look.
    static std::string word(int key) { return getMoreGameProductLook(key)->eventWord; }
    // Puts the expected address together from its parts rather than asking
    // getMoreGameProductUrl(), so the two can disagree. An unknown key would give an empty package
    // name after "id=".
    static std::string link(int key, const std::string& campaign) {
        return kMoreGameStoreUrl + "id=" + getProductPackageName(key) + kReferrer + campaign;
    }

    engine::testing::TempDir dir;
};

TEST_F(MoreGameTest, TheCatalogueHoldsEightProductsWithTheirReferrer) {
    const auto& products = getMoreGameProducts();
    ASSERT_EQ(products.size(), 8u);
    for (const auto& [key, product] : products) {
        SCOPED_TRACE(key);
        EXPECT_EQ(product.productType, key);
        EXPECT_FALSE(product.packageName.empty());
        // With a start position of 0, rfind can match only at the beginning, so this checks that
        // the scheme starts with "fb".
        EXPECT_EQ(product.socialScheme.rfind("fb", 0), 0u);
        EXPECT_EQ(getFbInfoByPackageName(product.packageName), product.socialScheme);
    }
    // "id=" follows directly as the first parameter, so the store address itself has to bring the
    // question mark.
    ASSERT_EQ(kMoreGameStoreUrl.back(), '?');
    for (const char* campaign : {"quillset_play", "quillset_moregame", "quillset_result"}) {
        SCOPED_TRACE(campaign);
        // The referrer is written out here, so this check does not depend on kReferrer.
        EXPECT_EQ(getMoreGameProductUrl(6, campaign), kMoreGameStoreUrl + "id=" + products.at(6).packageName +
                                                          "&referrer=utm_source%3Dappacross%26utm_medium%3Drecommend"
                                                          "%26utm_campaign%3D" +
                                                          campaign);
    }
    // Keys below and above the known ones give empty strings, not errors, and callers can test the
    // address for emptiness.
    for (const int key : {-1, 8, 100}) {
        EXPECT_EQ(getProductPackageName(key), "") << key;
        EXPECT_EQ(getMoreGameProductUrl(key, "quillset_play"), "") << key;
    }
    EXPECT_EQ(getFbInfoByPackageName("com.example.not.ours"), "");
    EXPECT_EQ(getFbInfoByPackageName(""), "");
}

TEST_F(MoreGameTest, TheCatalogueFileIsReadOnceOnFirstUse) {
    json doc = packagedCatalogue();
    useCatalogue(doc);
    const std::string first = getProductPackageName(0);
    doc["products"][0]["packageName"] = "com.vexlo.stessera.promo.changed";
    // The file changes but no reset follows, so the value kept from the first read must still be
    // returned.
    std::ofstream(dir.path() + "more_games.json") << doc.dump();
    EXPECT_EQ(getProductPackageName(0), first);
}

TEST_F(MoreGameTest, TheDialogsEventsAndCampaignFollowWhereItWasOpened) {
    struct Case {
        const char* name;
        bool inGame;
        const char* show;
        const char* prefix;
        const char* campaign;
    };
    // The click prefix does not repeat the wording of the show event. From home, More_game_show is
    // followed by Recommend_play_click_falling for key 6; in a classic game the two wordings are
    // the other way round.
    const Case kCases[] = {
        {"from home", false, "More_game_show", "Recommend_play_click_", "quillset_moregame"},
        {"from a classic game", true, "Recommend_play_show", "More_game_click_", "quillset_play"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A current GameScene is what separates the two cases, so its presence or absence is
        // asserted before the dialog opens.
        if (c.inGame) {
            ASSERT_NE(harness.runScene(tessera::create<GameScene>()), nullptr);
            ASSERT_NE(GameScene::getCurrent(), nullptr);
        } else {
            ASSERT_EQ(GameScene::getCurrent(), nullptr);
        }
        // Drops whatever starting the scene sent, so the show event must be the first call
        // recorded.
        takeCalls();
        engine::RefPtr<MoreGameDialog> dialog(tessera::show<MoreGameDialog>());
        ASSERT_NE(dialog, nullptr);
        settle();
        EXPECT_EQ(takeCalls(), std::vector<std::string>{std::string("event:") + c.show});

        // The binding order is the keys 6, 0, 5, 2, 4, 1; each tap leaves the dialog open.
        std::vector<std::string> expected;
        for (const int key : {6, 0, 5, 2, 4, 1}) {
            tap(dialog.get(), getMoreGameProductLook(key)->buttonId);
            // Waits out the guard against double taps, so every button in the row counts.
            harness.advance(0.6f);
            expected.push_back(std::string("event:") + c.prefix + word(key));
            expected.push_back("link:" + link(key, c.campaign));
        }
        EXPECT_EQ(takeCalls(), expected);
        EXPECT_NE(dialog->getParent(), nullptr);

        auto* falling = node<tessera::FlatButton>(dialog.get(), getMoreGameProductLook(6)->buttonId);
        EXPECT_TRUE(shows(falling->getIcon(), getMoreGameProductLook(6)->androidIcon));
        tap(dialog.get(), "btn_close");
        settle();
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_TRUE(takeCalls().empty());
        // An empty scene replaces the game before the next round, and the fixture's pointer has to
        // follow because later code uses it as the running scene.
        harness.runScene(engine::Scene::create());
        scene = engine::Director::shared()->getRunningScene();
    }
}

TEST_F(MoreGameTest, TheStripOpensEachOfItsFourGamesWithTheResultCampaign) {
    auto* strip = tessera::make<InterpolatingGame>(scene);
    ASSERT_NE(strip, nullptr);
    strip->setPosition(375, 900);
    harness.step();
    std::vector<std::string> expected;
    // The strip has its own order and its own campaign, but each tap still sends the event before
    // the link. It also uses stripIcon where the dialog uses androidIcon.
    for (const int key : {0, 6, 5, 2}) {
        tap(strip, getMoreGameProductLook(key)->buttonId);
        harness.advance(0.6f);
        expected.push_back("event:Recommend_result_click_" + word(key));
        expected.push_back("link:" + link(key, "quillset_result"));
    }
    EXPECT_EQ(takeCalls(), expected);
    EXPECT_EQ(strip->getParent(), scene);
    auto* falling = node<tessera::FlatButton>(strip, getMoreGameProductLook(6)->buttonId);
    EXPECT_TRUE(shows(falling->getIcon(), getMoreGameProductLook(6)->stripIcon));
}

TEST_F(MoreGameTest, ABrokenCatalogueLogsOnceAndItsButtonsOpenNothing) {
    json noPackage = packagedCatalogue();
    // Only the package name of product 6 is removed; the row stays, so the product is known but
    // has no address.
    for (json& row : noPackage["products"]) {
        if (row["key"] == 6) {
            row.erase("packageName");
        }
    }
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* logged;
        std::vector<std::string> tapCalls; // the first button's
    };
    // Without any catalogue the tap does nothing at all. With the incomplete row the event is
    // still sent, but no link follows because the address is empty.
    const Case kCases[] = {
        {"file missing", [this] { resetMoreGameCatalogueForTesting(dir.path() + "absent.json"); }, "is missing", {}},
        {"not a catalogue",
         [this] {
             useCatalogue(json::array({1, 2}));
         },
         "has no \"products\" list",
         {}},
        {"a row without its package",
         [this, &noPackage] { useCatalogue(noPackage); },
         "product 6 has no package name",
         {"event:Recommend_play_click_falling"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        std::vector<std::string> lines;
        // Installed after prepare() and before the first lookup. The file is read only on use, so
        // the error is logged while this sink is listening.
        const engine::LogSink previous = engine::setLogSink([&lines](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Error) {
                lines.push_back(line);
            }
        });
        EXPECT_EQ(getMoreGameProductUrl(6, "quillset_play"), "");
        // A second lookup, the dialog and the strip all need the catalogue again, which gives a
        // repeated read several chances to log twice.
        EXPECT_EQ(getMoreGameProductUrl(6, "quillset_moregame"), "");
        engine::RefPtr<MoreGameDialog> dialog(tessera::show<MoreGameDialog>());
        auto* strip = tessera::make<InterpolatingGame>(scene);
        settle();
        // Drops the dialog's show event so that only the tap's own calls are compared.
        takeCalls();
        tap(dialog.get(), "btn_game_falling");
        harness.advance(0.6f);
        // Put back before the first ASSERT, which may leave the test while the sink still refers
        // to the local list of lines.
        engine::setLogSink(previous);

        EXPECT_EQ(takeCalls(), c.tapCalls);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find(c.logged), std::string::npos) << lines.front();
        int catalogueLines = 0;
        for (const std::string& line : lines) {
            // The comparison adds 1 for a matching line and 0 otherwise, so other errors do not
            // disturb the count.
            catalogueLines += line.find(c.logged) != std::string::npos;
        }
        EXPECT_EQ(catalogueLines, 1) << "the file is read once";
        EXPECT_NE(dialog->getParent(), nullptr);
        dialog->removeFromParent();
        strip->removeFromParent();
    }
}

} // namespace
