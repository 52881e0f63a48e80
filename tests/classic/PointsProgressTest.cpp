/*
 * Checks the bar that shows the points level through its fill, its round text and its multiplier
 * bubble. The bar joins the shared points manager's listener list when it is built and leaves it
 * when it is destroyed. A test therefore changes level and experience in the manager, notifies,
 * and reads the bar's nodes. Time moves in steps of the harness, so the pop of the bubble is
 * looked for a moment after the change that causes it.
 */
#include "classic/PointsProgress.h"

#include "ClassicNodeFixture.h"
#include "support/Relaunch.h"

#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"

#include "classic/PointsManager.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

/// The text runs of the rich text, joined.
std::string textOf(const engine::RichText* rich) {
    std::string out;
    for (const engine::RichText::Element& e : rich->getElements()) {
        if (e.kind == engine::RichText::Element::Kind::Text) {
            out += e.text;
        }
    }
    return out;
}

class PointsProgressTest : public classictest::ClassicNodeTest {
protected:
    void SetUp() override {
        const std::vector<std::string>& paths = engine::FileUtils::shared().getSearchPaths();
        // The search paths belong to the whole process, so the directory is added only if an
        // earlier test has not done so.
        if (std::find(paths.begin(), paths.end(), TESSERA_BUILD_RESOURCE_DIR "/") == paths.end()) {
            engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
        }
        // The round text comes from the string table, which therefore has to be loaded before the
        // bar is built.
        tessera::loadStrings();
        classictest::ClassicNodeTest::SetUp();
        m_points->pointLevel = 1;
        m_points->pointExp = 0;
        m_points->levelDuration = 0;
        // Entries left by other tests would disturb the listener counts, so the list is emptied
        // before the bar joins it.
        m_points->listeners.clear();
        bar = tessera::make<PointsProgress>(scene.get(), engine::Size(300, 34));
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override {
        m_points->pointLevel = 1;
        m_points->pointExp = 0;
        classictest::ClassicNodeTest::TearDown();
    }

    // The two fields are plain members, so the bar learns of a change through the notification.
    void setLevel(int level, int exp) {
        m_points->pointLevel = level;
        m_points->pointExp = exp;
        m_points->notifyExperience();
    }

    [[nodiscard]] float fillShare() const {
        return bar->getFill()->getContentSize().width / bar->getContentSize().width;
    }

    PointsManager* m_points = PointsManager::shared();
    PointsProgress* bar = nullptr;
};

TEST_F(PointsProgressTest, ListensFromConstructionToDestruction) {
    const auto count = [&](const PointsProgress* p) {
        return std::count(m_points->listeners.begin(), m_points->listeners.end(), p);
    };
    EXPECT_EQ(count(bar), 1) << "made and added to a scene";
    engine::RefPtr<PointsProgress> detached(tessera::create<PointsProgress>(engine::Size(200, 30)));
    EXPECT_EQ(count(detached.get()), 1) << "off stage too";
    // The raw pointer serves only as a value to search the list for and is not dereferenced once
    // the object is gone.
    const PointsProgress* gone = detached.get();
    // Dropping this reference is not enough: the autorelease pool holds its own until the next
    // step.
    detached = nullptr;
    harness.step(); // the autorelease pool lets go
    EXPECT_EQ(count(gone), 0);
}

TEST_F(PointsProgressTest, FollowsTheLevelWithTheFillTheRoundAndTheBubble) {
    struct Case {
        int level;
        int exp;
        float share;
        const char* round;
        const char* multiplier;
        bool pops;
    };
    // The rows build on one another: a pop is due only where the multiplier differs from the row
    // before. Level 13 keeps the x10 of level 12 and must stay still, so the order of the rows
    // matters.
    const Case kCases[] = {
        {1, 0, 0.01f, "ROUND 1", "x1", false},   // never below 1 %
        {1, 75, 0.5f, "ROUND 1", "x1", false},   // the same multiplier: no pop
        {2, 250, 0.5f, "ROUND 2", "x2", true},   // level 2 needs 500
        {2, 900, 1.0f, "ROUND 2", "x2", false},  // never beyond the bar
        {12, 0, 0.01f, "ROUND 12", "x10", true}, // the multiplier stops at 10
        {13, 0, 0.01f, "ROUND 13", "x10", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.round);
        harness.advance(1.0f); // any pop has settled
        setLevel(c.level, c.exp);
        EXPECT_NEAR(fillShare(), c.share, 1e-4);
        EXPECT_EQ(textOf(bar->getRoundText()), c.round);
        EXPECT_EQ(bar->getMultiplierLabel()->getString(), c.multiplier);
        // This short wait lands inside the pop, while the bubble is still larger than its resting
        // scale of 1.
        harness.advance(0.07f);
        EXPECT_EQ(bar->getBubble()->getScale() > 1.01f, c.pops);
    }
    harness.advance(1.0f);
    EXPECT_FLOAT_EQ(bar->getBubble()->getScale(), 1.0f);
}

TEST_F(PointsProgressTest, BubbleFitsTheMultiplier) {
    // Level 10 gives x10, the longest text the multiplier reaches, so the width has to follow the
    // label.
    setLevel(10, 0);
    const engine::Label* label = bar->getMultiplierLabel();
    EXPECT_FLOAT_EQ(bar->getBubble()->getContentSize().width, label->getContentSize().width + 22);
    EXPECT_FLOAT_EQ(bar->getBubble()->getContentSize().height, 34);
}

TEST_F(PointsProgressTest, TheLayoutElementMakesABarOfItsSize) {
    engine::Node* made = tessera::makeNodeWithXmlData(
        scene.get(), R"(<Container><PointsProgress id="bar" size="240,30"/></Container>)", nullptr);
    ASSERT_NE(made, nullptr);
    auto* element = tessera::findChildById<PointsProgress>(made, "bar");
    ASSERT_NE(element, nullptr);
    // The size attribute has to reach the background too, not just the bar's own node.
    EXPECT_EQ(element->getContentSize(), engine::Size(240, 30));
    EXPECT_EQ(element->getBackground()->getContentSize(), engine::Size(240, 30));
}

TEST_F(PointsProgressTest, ARefusedTranslationShowsTheEnglishRound) {
    // A refused text is logged once per run.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    engine::testing::TempDir extra(false);
    ASSERT_TRUE(engine::FileUtils::shared().createDirectory(extra.file("i18n")));
    // The German table does have a text for the key, but one with the placeholder %n. It is
    // refused, and the bar has to fall back to the English text.
    std::ofstream(extra.file("i18n/de.json")) << R"({"GAME_ROUND_PROGRESS":"RUNDE %n"})";
    tessera::setExtraStringTableDir(extra.path());
    tessera::setLang(engine::LanguageType::German);
    {
        // The capture covers just the update of the bar, so messages from switching the language
        // above cannot satisfy the check.
        engine::testing::LogCapture log;
        bar->setRoundLevel(4);
        EXPECT_EQ(textOf(bar->getRoundText()), "ROUND 4");
        EXPECT_TRUE(log.contains("GAME_ROUND_PROGRESS"));
    }
    // Language and table directory are global settings, so both are put back, and the strings are
    // loaded again last, when both are in place.
    tessera::setLang(engine::LanguageType::English);
    tessera::setExtraStringTableDir("");
    tessera::loadStrings();
}

} // namespace
