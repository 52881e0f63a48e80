// Each frame check on the smallest screen that shows its fault, next to the same screen without it.
#include "engine/testing/FrameChecks.h"

#include "engine/action/ActionInterval.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

/// A 200 x 200 frame whose pixels are world points, cleared to magenta, with a fresh scene per case.
class FrameChecksTest : public ::testing::Test {
protected:
    // Leaves the test skipped when there is no GL context, since the checks need a captured frame.
    void SetUp() override {
        if (harness.renderer() == nullptr) {
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
        // The search paths live in a shared object that outlasts this test, so they are kept here
        // and put back in TearDown().
        m_paths = FileUtils::shared().getSearchPaths();
        FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
        // Design size and frame size are both 200 x 200, which makes one world point one pixel.
        harness.director()->setDesignResolutionSize(200, 200, ResolutionPolicy::ExactFit);
        // Magenta is used by no panel or text in these tests, so where it shows, nothing was
        // drawn. The uncovered() test passes the same colour as bytes.
        harness.renderer()->setClearColor({1, 0, 1, 1});
    }
    // GoogleTest also runs this after a skip. The guard matters then: m_paths was not filled, and
    // restoring it would wipe the shared search paths.
    void TearDown() override {
        if (harness.renderer() != nullptr) {
            // Puts an empty scene in place of the one the test ran.
            harness.runScene(Scene::create());
            FileUtils::shared().setSearchPaths(m_paths);
        }
    }

    /// A fresh scene built by `build` and drawn once.
    FrameInspector& draw(const std::function<void(Scene*)>& build) {
        // m_scene holds the scene for as long as the inspector may look at it. The next draw()
        // replaces both, so a returned reference is good until then.
        m_scene = Scene::create();
        build(m_scene.get());
        harness.runScene(m_scene.get());
        // The frame has to be drawn before captureFrame() reads it back.
        harness.step();
        m_inspector = std::make_unique<FrameInspector>(m_scene.get(), harness.captureFrame(),
                                                       harness.director()->getWorldToFrameTransform(),
                                                       Rect(0, 0, 200, 200));
        return *m_inspector;
    }

    // The font is found through the search path added in SetUp(), so labels can be made once that
    // has run.
    static Label* label(const std::string& text, Vec2 at, Color4B colour = Color4B::white(), float size = 20) {
        Label* l = Label::createWithTTF(text, "fonts/Roboto-Bold.ttf", size);
        l->setTextColor(colour);
        l->setPosition(at);
        return l;
    }

    // `area` is in world points with its origin at the bottom left, so {0, 0, 200, 180} leaves the
    // top 20 rows free.
    static ColorLayer* panel(Color4B colour, Rect area) {
        ColorLayer* layer = ColorLayer::create(colour, area.size.width, area.size.height);
        layer->setPosition(area.origin);
        return layer;
    }

    /// A picture written to the temporary folder: `opaque(x, y)` (pixels from the top left) is white, the rest clear.
    std::string picture(const std::string& name, int w, int h, const std::function<bool(int, int)>& opaque) {
        // Starting from zeroes makes each pixel clear until `opaque` claims it.
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (opaque(x, y)) {
                    // Rows follow each other from the top with 4 bytes a pixel: in a 40 wide
                    // picture, (2, 1) starts at byte (40 + 2) * 4 = 168.
                    uint8_t* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
                    p[0] = p[1] = p[2] = p[3] = 255;
                }
            }
        }
        Image image;
        EXPECT_TRUE(image.initWithRawData(rgba.data(), rgba.size(), w, h, PixelFormat::RGBA8888));
        // A name used twice writes to the same file again, so pictures that differ within a test
        // need different names.
        const std::string path = m_folder.file(name);
        EXPECT_TRUE(image.saveToFile(path));
        return path;
    }

    // Flattens findings to "check:node;" in the order reported. Comparing this one string checks
    // count, order and names together, and an empty list becomes an empty string.
    static std::string checks(const std::vector<FrameFinding>& findings) {
        std::string out;
        for (const FrameFinding& f : findings) {
            out += f.check + ":" + f.node + ";";
        }
        return out;
    }

    // Declared before the scene and inspector members, so it is destroyed after them and the GL
    // context is still there when they go.
    Harness harness{{200, 200}, Harness::Backend::OffscreenGL};
    TempDir m_folder{false};

private:
    RefPtr<Scene> m_scene;
    std::unique_ptr<FrameInspector> m_inspector;
    std::vector<std::string> m_paths;
};

TEST_F(FrameChecksTest, ALabelLeavingTheScreenOrItsButtonIsClipped) {
    struct Case {
        const char* name;
        Vec2 at;
        // 0 means no button: the label then goes straight onto the scene.
        float buttonWidth;
        bool clipped;
    };
    const Case kCases[] = {
        {"inside its button", {100, 100}, 160, false},
        {"wider than its button", {100, 100}, 40, true},
        {"off the right edge", {195, 40}, 0, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FrameInspector& frame = draw([&](Scene* scene) {
            scene->addChild(panel({0, 0, 0, 255}, {0, 0, 200, 200}));
            Label* text = label("Collect", c.at);
            text->setName("title");
            if (c.buttonWidth > 0) {
                // Fully opaque, so the button's whole rectangle counts as its visible shape.
                Scale9Sprite* button = Scale9Sprite::create(picture("button.png", 16, 16, [](int, int) { return true; }));
                // Inside the lambda a failed ASSERT leaves the lambda alone; draw() still goes on
                // to show and capture the scene.
                ASSERT_NE(button, nullptr);
                button->setContentSize({c.buttonWidth, 40});
                button->setPosition(c.at);
                // As a child the label is placed in the button's own coordinates; half the width
                // and half of the 40 height put it in the middle.
                text->setPosition(c.buttonWidth / 2, 20);
                button->addChild(text);
                scene->addChild(button);
            } else {
                scene->addChild(text);
            }
        });
        const std::vector<FrameFinding> found = frame.clipped();
        EXPECT_EQ(checks(found), c.clipped ? "clipped:title;" : "");
        // Guards front(), which must not be called on an empty list.
        if (!found.empty()) {
            EXPECT_EQ(found.front().text, "Collect");
        }
    }
}

// Being a child of a picture does not by itself make the picture a container: a label set beside
// its parent icon is left alone, and one lying over it has to fit.
TEST_F(FrameChecksTest, AnAmountBesideItsIconIsNotClippedByIt) {
    const std::string coin = picture("coin.png", 40, 40, [](int, int) { return true; });
    struct Case {
        const char* name;
        Vec2 at; // the amount's place in the icon
        bool clipped;
    };
    // The icon is 40 x 40 with (0, 0) at its lower left. (20, -20) is 20 points under its lower
    // edge, while (20, 20) is its centre, where the text sticks out on both sides.
    const Case kCases[] = {{"below the icon", {20, -20}, false}, {"over the icon, wider than it", {20, 20}, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FrameInspector& frame = draw([&](Scene* scene) {
            Sprite* icon = Sprite::create(coin);
            ASSERT_NE(icon, nullptr);
            icon->setPosition(100, 100);
            Label* amount = label("+1000", c.at);
            amount->setName("amount");
            icon->addChild(amount);
            scene->addChild(icon);
        });
        EXPECT_EQ(checks(frame.clipped()), c.clipped ? "clipped:amount;" : "");
    }
}

TEST_F(FrameChecksTest, LabelsMeetingOrUnderAnOpaquePictureOverlap) {
    // A 40 x 40 picture whose left half alone is opaque.
    const std::string halfOpaque = picture("half.png", 40, 40, [](int x, int) { return x < 20; });
    // A place is left out by keeping its x at 0, since the code below tests x > 0.
    struct Case {
        const char* name;
        Vec2 second;    // where a second label goes, or none at (0, 0)
        Vec2 lock;      // where the picture goes over the first label, or none at (0, 0)
        int lockZ;      // below 0: drawn before the label
        Vec2 button;    // where a nine-slice button goes over it, or none at (0, 0)
        bool sweeping;  // the picture moves on (a glint passing)
        const char* want;
    };
    // The label is centred at x 100. The picture at x 60 is opaque over 40..60 and clear over
    // 60..80, so only clear pixels reach the text; at x 110 its opaque half covers 90..110. At x
    // 135 the opaque part is 115..135, which meets the end of the text.
    const Case kCases[] = {
        {"apart", {100, 40}, {}, 0, {}, false, ""},
        {"two labels meeting", {110, 150}, {}, 0, {}, false, "overlap:first & second;"},
        {"the picture's clear half over the text", {}, {60, 150}, 0, {}, false, ""},
        {"the picture's opaque half over the text", {}, {110, 150}, 0, {}, false, "covered:first;"},
        {"a glint sweeping over the text", {}, {110, 150}, 0, {}, true, ""},
        {"an icon under the text's end", {}, {135, 150}, -1, {}, false, "covered:first;"},
        {"a button over the text's end", {}, {}, 0, {150, 150}, false, "covered:first;"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FrameInspector& frame = draw([&](Scene* scene) {
            scene->addChild(panel({0, 0, 0, 255}, {0, 0, 200, 200}));
            Label* first = label("Falling", {100, 150});
            first->setName("first");
            scene->addChild(first);
            if (c.second.x > 0) {
                Label* second = label("Blocks", c.second);
                second->setName("second");
                scene->addChild(second);
            }
            if (c.lock.x > 0) {
                Sprite* lock = Sprite::create(halfOpaque);
                ASSERT_NE(lock, nullptr);
                lock->setName("lock");
                lock->setPosition(c.lock);
                scene->addChild(lock, c.lockZ);
                if (c.sweeping) {
                    // The running action is what sets this case apart: the place is the same as in
                    // the opaque case, and after one step the picture has hardly moved.
                    lock->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})));
                }
            }
            if (c.button.x > 0) {
                // The insets stretch columns 0 to 10, which are opaque, and keep the other 30. At
                // width 80 the middle becomes 50 wide, so 50 + 10 = 60 points are opaque: x 110 to
                // 170, over the text's end.
                Scale9Sprite* button = Scale9Sprite::create(halfOpaque, Rect(0, 10, 10, 20));
                ASSERT_NE(button, nullptr);
                button->setContentSize({80, 40});
                button->setPosition(c.button);
                scene->addChild(button);
            }
        });
        EXPECT_EQ(checks(frame.overlapping()), c.want);
    }
}

TEST_F(FrameChecksTest, TextTooCloseToWhatIsAroundItIsUnreadable) {
    struct Case {
        const char* name;
        Color4B text;
        Color4B outline; // alpha 0: none
        Color4B under;
        bool hinted; // a dimming layer drawn over everything, as a hint steps the rest back
        bool unreadable;
    };
    const Case kCases[] = {
        {"white on white", {255, 255, 255, 255}, {0, 0, 0, 0}, {255, 255, 255, 255}, false, true},
        {"pale grey on white", {220, 220, 220, 255}, {0, 0, 0, 0}, {255, 255, 255, 255}, false, true},
        {"black on white", {0, 0, 0, 255}, {0, 0, 0, 0}, {255, 255, 255, 255}, false, false},
        {"white outlined in brown on white", {255, 255, 255, 255}, {90, 50, 20, 255}, {255, 255, 255, 255}, false,
         false},
        {"white on a dark panel", {255, 255, 255, 255}, {0, 0, 0, 0}, {40, 40, 60, 255}, false, false},
        {"black on white, dimmed by a hint over it", {0, 0, 0, 255}, {0, 0, 0, 0}, {255, 255, 255, 255}, true, false},
    };
    // And a caption of a disabled button, faint on purpose.
    {
        // The caption is 230 grey on white, fainter than the 220 grey that is reported below. The
        // disabled widget above it is what excuses it.
        FrameInspector& frame = draw([&](Scene* scene) {
            scene->addChild(panel({255, 255, 255, 255}, {0, 0, 200, 200}));
            ui::Widget* button = ui::Widget::create();
            button->setContentSize({160, 60});
            button->setPosition({20, 70});
            button->setEnabled(false);
            Label* text = label("Rate", {80, 30}, {230, 230, 230, 255}, 30);
            text->setName("rate");
            button->addChild(text);
            scene->addChild(button);
        });
        EXPECT_EQ(checks(frame.unreadable()), "");
    }
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FrameInspector& frame = draw([&](Scene* scene) {
            scene->addChild(panel(c.under, {0, 0, 200, 200}));
            Label* text = label("Best", {100, 100}, c.text, 30);
            text->setName("best");
            // Without an outline the text's own colour is what has to stand out; with one, white
            // text on white passes thanks to the brown edge.
            if (c.outline.a > 0) {
                text->enableOutline(c.outline, 3);
            }
            scene->addChild(text);
            if (c.hinted) {
                // Alpha 200 takes the white panel down to 255 * 55 / 255 = 55, so black text on it
                // is dim in the captured frame. Because the dim lies over the text, no finding is
                // expected.
                scene->addChild(panel({0, 0, 0, 200}, {0, 0, 200, 200}));
            }
        });
        EXPECT_EQ(checks(frame.unreadable()), c.unreadable ? "contrast:best;" : "");
    }
}

// A hint opened over the dialog being checked is a sibling drawn after it: its dim steps the dialog's texts
// back only once the inspector is told what the scene draws above the dialog.
TEST_F(FrameChecksTest, ADimOpenedOverTheCheckedDialogStepsItsTextsBack) {
    // This test does not go through draw(), since the inspector must look at the dialog and not at
    // the whole scene. The reference keeps the scene alive for both rounds.
    RefPtr<Scene> scene = Scene::create();
    Node* dialog = Node::create();
    dialog->addChild(panel({255, 255, 255, 255}, {0, 0, 200, 200}));
    Label* text = label("Retry", {100, 100}, {0, 0, 0, 255}, 30);
    text->setName("retry");
    dialog->addChild(text);
    scene->addChild(dialog);
    scene->addChild(panel({0, 0, 0, 200}, {0, 0, 200, 200}));
    harness.runScene(scene.get());
    harness.step();
    // The scene is drawn once and is the same in both rounds, so the different result comes from
    // drawnAbove() alone.
    for (const bool told : {false, true}) {
        SCOPED_TRACE(told ? "told of the hint" : "looking at the dialog alone");
        FrameInspector frame(dialog, harness.captureFrame(), harness.director()->getWorldToFrameTransform(),
                             Rect(0, 0, 200, 200));
        if (told) {
            // Has to come before unreadable(), which uses what it was told here.
            frame.drawnAbove(scene.get());
        }
        EXPECT_EQ(checks(frame.unreadable()), told ? "" : "contrast:retry;");
    }
}

TEST_F(FrameChecksTest, AStretchedBandInsideARoundedEndSteps) {
    // A 64 x 32 pill: rounded ends of radius 16, a straight body from x 16 to 48.
    const std::string pill = picture("pill.png", 64, 32, [](int x, int y) {
        // Measures from the pixel's centre to the nearest end circle's centre, at x 16 or 48. In
        // the straight body dx is 0, so each column there is equally tall.
        const float px = static_cast<float>(x) + 0.5f;
        const float dx = px < 16 ? px - 16 : (px > 48 ? px - 48 : 0);
        const float dy = static_cast<float>(y) + 0.5f - 16;
        // 256 is the radius 16 squared. Pixel (0, 0) gives 15.5² + 15.5² = 480.5 and stays clear;
        // (0, 15) gives 240.25 + 0.25 = 240.5 and is opaque.
        return dx * dx + dy * dy <= 256;
    });
    struct Case {
        const char* name;
        Rect insets;
        Size size;
        bool stepped;
    };
    // Insets from x 20 to 44 stretch equal columns, which leaves no mark. Those from 4 to 12 lie
    // in the curve: at width 180 the fixed parts take 4 + 52 = 56, so 8 columns of different
    // height spread over 124 points, 15.5 each, and the edge turns into stairs. At width 64 they
    // keep their size.
    const Case kCases[] = {
        {"band in the straight body", {20, 8, 24, 16}, {180, 32}, false},
        {"band inside the left end", {4, 8, 8, 16}, {180, 32}, true},
        {"band inside the left end, not stretched", {4, 8, 8, 16}, {64, 32}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FrameInspector& frame = draw([&](Scene* scene) {
            Scale9Sprite* button = Scale9Sprite::create(pill, c.insets);
            ASSERT_NE(button, nullptr);
            button->setName("btn_collect");
            button->setContentSize(c.size);
            button->setPosition(100, 100);
            scene->addChild(button);
        });
        EXPECT_EQ(checks(frame.steppedNineSlices()), c.stepped ? "nine-slice:btn_collect;" : "");
    }
}

TEST_F(FrameChecksTest, TheClearColourShowingIsUncovered) {
    struct Case {
        const char* name;
        Rect background;
        bool dimmed;
        bool uncovered;
    };
    // Under the dimming layer the band is no longer pure magenta: alpha 150 leaves 255 * 105 / 255
    // = 105, so about (105, 0, 105). The check has to know the clear colour in that darker state
    // too.
    const Case kCases[] = {
        {"covered", {0, 0, 200, 200}, false, false},
        {"a band left at the top", {0, 0, 200, 180}, false, true},
        {"a band left at the side, under a dimming layer", {10, 0, 190, 200}, true, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FrameInspector& frame = draw([&](Scene* scene) {
            scene->addChild(panel({30, 120, 60, 255}, c.background));
            if (c.dimmed) {
                scene->addChild(panel({0, 0, 0, 150}, {0, 0, 200, 200}));
            }
        });
        // The finding names the frame, as a gap belongs to no node.
        EXPECT_EQ(checks(frame.uncovered({255, 0, 255})), c.uncovered ? "uncovered:(frame);" : "");
    }
}

TEST_F(FrameChecksTest, NodesMeetingAnAreaOrLeavingIt) {
    // The labels need a drawn scene, though the two checks below are static and take a node list
    // instead of an inspector.
    FrameInspector& frame = draw([&](Scene* scene) {
        Label* score = label("1280", {100, 185});
        score->setName("score");
        scene->addChild(score);
        Label* best = label("300", {100, 160});
        best->setName("best");
        scene->addChild(best);
    });
    (void)frame;
    // Reaches from y 20 to 170: the score, centred at y 185, lies above it and the best, centred
    // at y 160, lies within.
    const Rect board(20, 20, 160, 150);
    std::vector<Node*> hud;
    // The fixture's scene member is private, so the drawn scene is reached through the director.
    for (Node* child : Director::shared()->getRunningScene()->getChildren()) {
        hud.push_back(child);
    }
    // The last argument becomes the check name in the finding. The two calls are opposites here:
    // one reports the label that touches the area, the other the label that is not inside it.
    EXPECT_EQ(checks(FrameInspector::meeting(hud, board, "hud")), "hud:best;");
    EXPECT_EQ(checks(FrameInspector::outside(hud, board, "cell")), "cell:score;");
}

} // namespace
} // namespace engine::testing
