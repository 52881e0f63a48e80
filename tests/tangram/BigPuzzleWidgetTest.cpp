// One picture page on its own: the block geometry, what each kind of page draws, its badges and animations
// under the manual clock, and the hand-over of a solved figure.
#include "tangram/BigPuzzleWidget.h"

#include "TangramFixtures.h"

#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

#include "framework/scene/NodeTemplates.h"

#include "tangram/PuzzlePageView.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

/// A picture outside the catalogue (id 0: every small puzzle counts as solved) of `width` square cells
/// holding one puzzle: a 2 x 1 piece at `origin`.
engine::RefPtr<TangramBigPuzzle> syntheticPicture(int width, IVec2 origin) {
    // The RefPtr takes its own reference, and the release below gives up the one from creation, so
    // the RefPtr alone keeps the object. The data and the image follow the same pattern.
    engine::RefPtr<TangramBigPuzzle> picture(new TangramBigPuzzle());
    picture->release();
    // Counted as finished: no small puzzle is asked for.
    picture->setCount(0);
    engine::RefPtr<TangramBigPuzzleData> data(new TangramBigPuzzleData());
    data->release();
    engine::RefPtr<TangramImage> image(new TangramImage(width, width));
    image->release();
    // Only the piece's first cell gets a colour. The bytes 0x33, 0x66 and 0x99 come back as the
    // red, green and blue of the block that the geometry test reads.
    image->setColor(origin, 0x336699u);
    data->setImage(image.get());
    auto puzzle = tangram_test::puzzleFromArt({"aa"});
    puzzle->setOrigin(origin);
    data->addSubPuzzle(puzzle.get());
    // The link runs both ways: the data points back at its picture, and the picture is given the
    // data directly, so a test can use it without loading anything from disk.
    data->setBigPuzzle(picture.get());
    picture->setData(data.get());
    return picture;
}

// Gives each test a running scene, a recorder for sounds and the tangram sprite frames. Time moves
// only when a test calls harness.advance, so animation states can be checked at exact moments.
class BigPuzzleWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = engine::testing::AudioRecorder::install();
        // FileUtils is shared by the whole process while SetUp runs for each test. The search
        // keeps the same folder from being appended again every time.
        const std::vector<std::string>& paths = engine::FileUtils::shared().getSearchPaths();
        if (std::find(paths.begin(), paths.end(), TESSERA_BUILD_RESOURCE_DIR "/") == paths.end()) {
            engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
        }
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/tangram.plist");
        scene = engine::Scene::create();
        harness.runScene(scene);
    }
    // Adds a page to the scene at half the picture frame's width and at height 667, the middle of
    // a 1334 point screen. A null picture gives the coming-soon page.
    BigPuzzleWidget* page(TangramBigPuzzle* picture) {
        auto* widget = tessera::make<BigPuzzleWidget>(scene, picture);
        widget->setPosition({kBigPicFrameSize / 2, 1334 / 2.0f});
        return widget;
    }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
    std::shared_ptr<engine::testing::AudioRecorder> audio;
};

// Follows one cell from grid to screen. With 63 point blocks and the corner at (3.25, 512), cell
// (6, 8) starts at (3.25 + 378, 512 + 504) = (381.25, 1016).
TEST_F(BigPuzzleWidgetTest, APictureTenCellsWideGetsSixtyThreePointBlocksDrawnLow) {
    const IVec2 origin{6, 8};
    auto picture = syntheticPicture(10, origin);
    TangramPuzzleData* puzzle = picture->getData()->getSubPuzzles().front().get();
    EXPECT_FLOAT_EQ(BigPuzzleWidget::getBlockWidth(picture->getData()->getImage()), 63);
    const engine::Vec2 corner = BigPuzzleWidget::getOrigin(nullptr);
    EXPECT_EQ(corner, engine::Vec2(3.25f, 512));
    EXPECT_EQ(BigPuzzleWidget::getDestPosition(puzzle), corner + engine::Vec2(6 * 63, 8 * 63));

    BigPuzzleWidget* widget = page(picture.get());
    widget->ensureVisible();
    ASSERT_NE(widget->getBlockBatch(), nullptr);
    ASSERT_EQ(widget->getBlockBatch()->getChildrenCount(), 2u);
    const auto* block = dynamic_cast<engine::Sprite*>(widget->getBlockBatch()->getChildren().front());
    ASSERT_NE(block, nullptr);
    EXPECT_FLOAT_EQ(block->getScale(), 0.875f);
    // A sprite is placed by its middle, hence the half block of 31.5, and it then sits 8.75 lower
    // than the cell's middle: (412.75, 1038.75) for this cell.
    EXPECT_EQ(block->getPosition(), engine::Vec2(corner.x + 6 * 63 + 31.5f, corner.y + 8 * 63 + 31.5f - 8.75f));
    // The row is subtracted from 1000, so a block in a lower row is drawn over the one above it.
    // Row 8 gets 992.
    EXPECT_EQ(block->getLocalZOrder(), 1000 - 8);
    EXPECT_EQ(block->getColor(), engine::Color3B(0x33, 0x66, 0x99));
    ASSERT_EQ(block->getChildrenCount(), 1u);
    EXPECT_EQ(block->getChildren().front()->getPosition(),
              engine::Vec2(block->getContentSize().width / 2, block->getContentSize().height / 2));
    // Drawn once: a second visibility adds nothing.
    widget->ensureVisible();
    EXPECT_EQ(widget->getBlockBatch()->getChildrenCount(), 2u);
}

// The corner rises by half of the extra height, which keeps the picture at the same distance from
// the middle of the screen: 1625 is 291 more than 1334, and 512 + 145.5 = 657.5.
TEST_F(BigPuzzleWidgetTest, TheOriginFollowsTheVisibleHeight) {
    // The director is shared by the process. Its frame, design size and policy are kept here and
    // put back at the end, so later tests start from the sizes they expect.
    engine::Director* director = engine::Director::shared();
    const engine::Size frame = director->getFrameSize();
    const engine::Size design = director->getDesignResolutionSize();
    const engine::ResolutionPolicy policy = director->getResolutionPolicy();
    struct Case {
        float height;
        float originY;
    };
    for (const Case& c : {Case{1334, 512}, Case{1625, 657.5f}}) {
        SCOPED_TRACE(c.height);
        const engine::Size tall(750, c.height);
        director->setFrameSize(tall);
        const engine::Size fit = engine::Director::designSizeForFrame(tall);
        director->setDesignResolutionSize(fit.width, fit.height, policy);
        // Checks that the chosen frame really gives the visible height the case is about;
        // otherwise the expected origin below would mean nothing.
        ASSERT_FLOAT_EQ(director->getVisibleSize().height, c.height);
        EXPECT_EQ(BigPuzzleWidget::getOrigin(nullptr), engine::Vec2(3.25f, c.originY));
    }
    director->setFrameSize(frame);
    director->setDesignResolutionSize(design.width, design.height, policy);
}

// Two ways to have no blocks. A picture whose data cannot be loaded leaves the container empty,
// while a null picture still builds a full page around an empty batch. Neither has a selected
// puzzle.
TEST_F(BigPuzzleWidgetTest, APictureThatFailsToLoadStaysEmptyAndTheComingSoonPageHasNoBlocks) {
    engine::RefPtr<TangramBigPuzzle> missing(new TangramBigPuzzle());
    missing->release();
    missing->setId(987654);
    missing->setCount(6);
    BigPuzzleWidget* empty = page(missing.get());
    {
        // The capture covers just the call that tries to load, so it ends before the checks.
        engine::testing::LogCapture log;
        empty->ensureVisible();
    }
    EXPECT_EQ(empty->getContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(empty->getSelected(), nullptr);

    BigPuzzleWidget* soon = page(nullptr);
    soon->ensureVisible();
    // Background, four frame sides, the clock and the notice; the batch holds nothing.
    EXPECT_EQ(soon->getContainer()->getChildrenCount(), 1u + 1u + 4u + 2u);
    ASSERT_NE(soon->getBlockBatch(), nullptr);
    EXPECT_EQ(soon->getBlockBatch()->getChildrenCount(), 0u);
    EXPECT_EQ(soon->getSelected(), nullptr);
}

// The synthetic picture counts as finished, so its badge shows at once. The light repeats every
// 3.1 seconds: it is 1195 points along at 0.7, back at its start at 3.1, and 1195 along again at
// 3.8.
TEST_F(BigPuzzleWidgetTest, TheFinishedBadgeAndTheLightSweepLoop) {
    auto picture = syntheticPicture(10, {0, 0});
    BigPuzzleWidget* widget = page(picture.get());
    widget->ensureVisible();
    engine::Node* badge = widget->getContainer()->getChildByName("icon_finish");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    // One above the 1000 that an inset figure gets in the same container, so the badge stays in
    // front of it.
    EXPECT_EQ(badge->getLocalZOrder(), 1001);
    engine::ClippingNode* clip = nullptr;
    for (engine::Node* child : widget->getContainer()->getChildren()) {
        // Keeps the first clipping node found; once clip is set, later children no longer replace
        // it.
        clip = clip != nullptr ? clip : dynamic_cast<engine::ClippingNode*>(child);
    }
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->getChildrenCount(), 1u);
    engine::Node* light = clip->getChildren().front();
    const float start = light->getPositionX();
    struct Step {
        float at;
        float dx;
    };
    const Step steps[] = {{0.7f, 1195}, {3.1f, 0}, {3.8f, 1195}};
    float now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // The steps hold absolute times but advance takes a duration, so the clock moves by the
        // difference: 0.7, then 2.4, then 0.7 seconds.
        harness.advance(s.at - now);
        now = s.at;
        // The wide tolerance of 25 points allows for a light that moves fast and a clock that
        // moves in steps.
        EXPECT_NEAR(light->getPositionX() - start, s.dx, 25);
    }
}

// Walks the animation along one timeline: squeezed to 0.6 at 0.67 s, swollen to 1.25 at 0.75 s,
// back to full size with the burst showing at 0.85 s, badge opaque at 1.35 s, and burst gone at
// 3.45 s.
TEST_F(BigPuzzleWidgetTest, TheFinishAnimationBouncesBurstsFadesTheBadgeInAndSounds) {
    auto picture = syntheticPicture(10, {0, 0});
    BigPuzzleWidget* widget = page(picture.get());
    widget->ensureVisible();
    engine::Node* badge = widget->getContainer()->getChildByName("icon_finish");
    ASSERT_NE(badge, nullptr);
    // Drops whatever was recorded while the page was built, so the sound found below can only come
    // from the animation.
    audio->clear();
    // The burst is a child of the widget, not of its container, so this count is the baseline for
    // seeing it appear and leave.
    const size_t before = widget->getChildrenCount();
    widget->runFinishAnim();
    const std::vector<std::string> sounds = audio->playedPaths();
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(),
                            [](const std::string& p) { return p.find("e_tangram_done") != std::string::npos; }));
    // The badge was already visible, so the animation has to make it transparent at once, before
    // any time passes, for the fade to start from nothing.
    EXPECT_EQ(badge->getOpacity(), 0);
    harness.advance(0.67f);
    EXPECT_NEAR(widget->getScale(), 0.6f, 0.02f);
    harness.advance(0.08f);
    EXPECT_NEAR(widget->getScale(), 1.25f, 0.03f);
    harness.advance(0.1f);
    EXPECT_FLOAT_EQ(widget->getScale(), 1);
    EXPECT_EQ(widget->getChildrenCount(), before + 1) << "the flower burst";
    harness.advance(0.5f);
    EXPECT_EQ(badge->getOpacity(), 255);
    harness.advance(2.1f);
    EXPECT_EQ(widget->getChildrenCount(), before) << "the burst removed itself";
}

// insetShape moves a node from the scene into the page's container. Both its position and its
// scale have to be converted, or the figure would jump at the moment it changes parent.
TEST_F(BigPuzzleWidgetTest, AnInsetFigureKeepsItsPlaceOnScreenAboveTheBlocks) {
    BigPuzzleWidget* widget = page(nullptr);
    widget->ensureVisible();
    engine::Node* figure = engine::Node::create();
    figure->setPosition({200, 700});
    figure->setScale(0.5f);
    scene->addChild(figure);
    widget->insetShape(figure);
    EXPECT_EQ(figure->getParent(), widget->getContainer());
    const engine::Vec2 onScreen = widget->getContainer()->convertToWorldSpace(figure->getPosition());
    EXPECT_NEAR(onScreen.x, 200, 1e-3);
    EXPECT_NEAR(onScreen.y, 700, 1e-3);
    // About 0.526. Under a parent scaled to 0.95 this shows at 0.5 again, the size the figure had
    // in the scene.
    EXPECT_FLOAT_EQ(figure->getScale(), 0.5f / 0.95f);
    EXPECT_EQ(figure->getLocalZOrder(), 1000);
}

// Checks the end pages as well as the middle one, on a tall phone shape and on a wider 3:4 shape,
// where the visible width differs from the page width.
TEST_F(BigPuzzleWidgetTest, TheFirstTheMiddleAndTheLastPageEachStandCentred) {
    engine::Director* director = engine::Director::shared();
    const engine::Size frame = director->getFrameSize();
    const engine::Size design = director->getDesignResolutionSize();
    const engine::ResolutionPolicy policy = director->getResolutionPolicy();
    for (const engine::Size shape : {engine::Size(750, 1334), engine::Size(1536, 2048)}) {
        SCOPED_TRACE(shape.width);
        director->setFrameSize(shape);
        const engine::Size fit = engine::Director::designSizeForFrame(shape);
        director->setDesignResolutionSize(fit.width, fit.height, policy);
        // The view is never added to a scene, so this RefPtr is what holds it while the pages are
        // checked.
        engine::RefPtr<PuzzlePageView> pages(tessera::create<PuzzlePageView>());
        ASSERT_NE(pages, nullptr);
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(tessera::make<BigPuzzleWidget>(pages.get(), static_cast<TangramBigPuzzle*>(nullptr)), nullptr);
        }
        for (ssize_t index = 0; index < 3; ++index) {
            SCOPED_TRACE(index);
            // No time is advanced between this call and the position check, so the page has to
            // stand in its place immediately, without a scroll.
            pages->setCurrentPageIndex(index);
            EXPECT_EQ(pages->getCurrentPageIndex(), index);
            auto* page = dynamic_cast<BigPuzzleWidget*>(pages->getItem(index));
            ASSERT_NE(page, nullptr);
            // Takes the middle of the page's bottom edge into world space; only x matters for
            // centring.
            const engine::Vec2 middle = page->convertToWorldSpace({page->getContentSize().width / 2, 0});
            EXPECT_NEAR(middle.x, fit.width / 2, 0.01);
        }
    }
    director->setFrameSize(frame);
    director->setDesignResolutionSize(design.width, design.height, policy);
}

// Frames of 750 and 600 points need no gap between pages. The frame of 1150 is 400 wider than 750
// and gets a margin of 100, a quarter of that.
TEST_F(BigPuzzleWidgetTest, PagesGetAMarginOnlyOnScreensWiderThanTheDesign) {
    engine::Director* director = engine::Director::shared();
    const engine::Size frame = director->getFrameSize();
    const engine::Size design = director->getDesignResolutionSize();
    const engine::ResolutionPolicy policy = director->getResolutionPolicy();
    struct Case {
        engine::Size frame;
        float margin;
    };
    for (const Case& c : {Case{{750, 1334}, 0}, Case{{600, 1334}, 0}, Case{{1150, 1334}, 100}}) {
        SCOPED_TRACE(c.frame.width);
        director->setFrameSize(c.frame);
        const engine::Size fit = engine::Director::designSizeForFrame(c.frame);
        director->setDesignResolutionSize(fit.width, fit.height, policy);
        // A new view is created for each case after the director has its new sizes, so the margin
        // read below belongs to that screen.
        auto* pages = tessera::create<PuzzlePageView>();
        ASSERT_NE(pages, nullptr);
        EXPECT_FLOAT_EQ(pages->getItemsMargin(), c.margin);
    }
    director->setFrameSize(frame);
    director->setDesignResolutionSize(design.width, design.height, policy);
}

} // namespace
