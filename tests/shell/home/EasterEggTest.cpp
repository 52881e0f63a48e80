/*
 * Checks the hidden greeting behind repeated taps on home's version label. Home starts a detector
 * on the label, the detector counts hits against a threshold, and reaching it opens a dialog and
 * reports an event. The detector and its threshold are static state, so the tests also cover who
 * may start one, when it ends and what a second start leaves alone. The last test asks the
 * detector directly which points count as hits.
 */
#include "bridge/EasterEgg.h"

#include "HomeFixture.h"

#include "engine/event/Touch.h"
#include "engine/scene/Sprite.h"

namespace hometest {
namespace {

using tessera::EasterEggDetector;
using tessera::EasterEggDialog;
using tessera::EasterEggTrigger;

class EasterEggTest : public HomeTest {
protected:
    void tapTimes(const engine::Node* target, int times) {
        for (int i = 0; i < times; ++i) {
            harness.tapNode(target);
            harness.step();
        }
    }
};

TEST_F(EasterEggTest, TwentyTapsOnTheVersionOpenTheGreeting) {
    buildHome();
    auto* version = node<engine::Node>(home, "version");
    JavaSide::takeCalls();

    // One tap short of the threshold first, then a single tap, so that opening too early fails as
    // well as opening too late.
    tapTimes(version, 19);
    EXPECT_TRUE(dialogsOf<EasterEggDialog>().empty());
    tapTimes(version, 1);
    ASSERT_EQ(openCount<EasterEggDialog>(), 1u);
    EXPECT_EQ(eventNames(JavaSide::takeEvents()), std::vector<std::string>{"Easter_egg_shown"});

    tap(dialogsOf<EasterEggDialog>().front(), "btn_back");
    EXPECT_EQ(openCount<EasterEggDialog>(), 0u) << "BACK closes it";

    // The count began again at the opening; a touch beside the label starts it again too.
    tapTimes(version, 10);
    // A point 200 to the left of the label's own origin, well outside the area that counts.
    harness.tap(version->convertToWorldSpace(engine::Vec2(0, 0)) + engine::Vec2(-200, 0));
    harness.step();
    // With the ten taps before the miss this makes 29, so a count that had survived would have
    // opened the dialog already.
    tapTimes(version, 19);
    EXPECT_TRUE(dialogsOf<EasterEggDialog>().empty());
    tapTimes(version, 1);
    EXPECT_EQ(openCount<EasterEggDialog>(), 1u);
}

TEST_F(EasterEggTest, OneDetectorAtATimeEndingWithItsTarget) {
    buildHome();
    EasterEggDetector* first = EasterEggDetector::current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTarget(), tessera::findChildById<engine::Node>(home, "version"));
    EXPECT_EQ(EasterEggDetector::threshold, HomeScene::kEasterEggTaps);

    auto* other = engine::Sprite::create();
    home->addChild(other);
    // While a detector is running a second start changes nothing: neither the target nor the
    // threshold of 3 is taken over.
    EasterEggTrigger::startTrigger(other, 3);
    EXPECT_EQ(EasterEggDetector::current(), first);
    EXPECT_EQ(first->getTarget(), tessera::findChildById<engine::Node>(home, "version"));
    EXPECT_EQ(EasterEggDetector::threshold, HomeScene::kEasterEggTaps);

    // Running another scene takes the version label off the stage, which is what ends the
    // detector.
    harness.runScene(engine::Scene::create());
    harness.step();
    EXPECT_EQ(EasterEggDetector::current(), nullptr) << "the detector ends when its target leaves";
    buildHome();
    EXPECT_NE(EasterEggDetector::current(), nullptr) << "a new home starts a new one";
}

TEST_F(EasterEggTest, SmallTargetIsHitInABoxAroundItsCentre) {
    auto* target = engine::Node::create();
    target->setContentSize(engine::Size(40, 40));
    target->setPosition(300, 500);
    scene->addChild(target);
    EasterEggTrigger::startTrigger(target, 2);
    EasterEggDetector* detector = EasterEggDetector::current();
    ASSERT_NE(detector, nullptr);

    struct Case {
        const char* name;
        engine::Vec2 at;
        bool hit;
    };
    const engine::Vec2 centre(320, 520);
    // The box reaches 50 to each side and 40 up and down, although the target is only 40 x 40.
    // Around (320, 520) that is x from 270 to 370 and y from 480 to 560, edges included: x = 270
    // hits, while 371 misses.
    const Case kCases[] = {{"centre", centre, true},
                           {"left edge of the box", centre + engine::Vec2(-50, 0), true},
                           {"right edge of the box", centre + engine::Vec2(50, 0), true},
                           {"top edge of the box", centre + engine::Vec2(0, 40), true},
                           {"corner", centre + engine::Vec2(-49, -39), true},
                           {"beside the box", centre + engine::Vec2(51, 0), false},
                           {"below the box", centre + engine::Vec2(0, -41), false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detector->detectTarget(engine::Touch::create(0, c.at)), c.hit);
    }
    // The threshold is static and was set to 2 by the start above, so it would outlive this test.
    EasterEggDetector::threshold = 10;
}

} // namespace
} // namespace hometest
