/*
 * Checks that a progress timer passes a parent's opacity on to its sprite, and that creating one
 * without a sprite gives null.
 */
#include "framework/anim/TesseraProgressTimer.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

#include "framework/fixtures/Pictures.h"

#include <gtest/gtest.h>

namespace {

TEST(TesseraProgressTimerTest, CascadedOpacityReachesItsSprite) {
    engine::testing::Harness harness;
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    fixtures::FramePicture picture("bar.png", 8, 8);
    EXPECT_EQ(tessera::TesseraProgressTimer::create(nullptr), nullptr);
    auto* timer = tessera::TesseraProgressTimer::create(engine::Sprite::createWithFrameOrFile("bar.png"));
    ASSERT_NE(timer, nullptr);
    engine::Node* holder = engine::Node::create();
    holder->setCascadeOpacityEnabled(true);
    scene->addChild(holder);
    holder->addChild(timer);
    holder->setOpacity(64);
    // The timer keeps its own full opacity, so the holder's 64 arrives unchanged. A break in the
    // cascade would leave the sprite at 255.
    EXPECT_EQ(timer->getSprite()->getDisplayedOpacity(), 64);
}

} // namespace
