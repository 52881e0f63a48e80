// Drawing by global order: what a player sees (offscreen GL), what it costs (null backend), and that
// touches reach what is drawn on top.
#include "engine/scene/DrawOrder.h"

#include "RenderFixtures.h"
#include "support/OffscreenPixelTest.h"

#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/testing/Harness.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace fixtures;
using engine::Node;
using engine::Vec2;

// Opaque black doubles as the colour of an untouched frame, so a probe that wants it means that
// nothing was drawn at that point.
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kYellow{255, 255, 0, 255};

// Position is the lower-left corner: a layer of size 40 at 20, 20 covers 20 to 60 on both axes.
// Alpha is fixed at 255, so a pixel shows the topmost layer's exact colour and never a blend of
// several.
engine::ColorLayer* layer(Node* parent, Rgba colour, float x, float y, float size, float order = 0) {
    auto* node = engine::ColorLayer::create({colour.r, colour.g, colour.b, 255}, size, size);
    node->setPosition(x, y);
    node->setGlobalZOrder(order);
    parent->addChild(node);
    return node;
}

/// The whole 200 x 200 frame, in a parent at the origin.
engine::ColorLayer* full(Node* parent, Rgba colour, float order = 0) {
    return layer(parent, colour, 0, 0, 200, order);
}

/// A clip of the square x, y .. x + size, y + size (world space when the clip sits at the origin).
engine::ClippingNode* clip(Node* parent, float x, float y, float size, bool inverted = false) {
    auto* stencil = engine::DrawNode::create();
    // Only the shape of this square matters. Its white fill doesn't appear in the frame, which is
    // why a probe inside an inverted clip can expect black.
    stencil->drawSolidRect({x, y}, {x + size, y + size}, engine::Color4F(1, 1, 1, 1));
    auto* node = engine::ClippingNode::create(stencil);
    node->setInverted(inverted);
    parent->addChild(node);
    return node;
}

// Plain white makes a tint come out exactly as given, since the tint multiplies the texel. Sprites
// that use this one texture can also share a draw call, which the batch tests below count on.
engine::Texture* whiteTexture() {
    engine::RefPtr<engine::Image> image = makeImage(8, 8, [](int, int) { return kWhite; });
    return engine::TextureCache::shared().addImage(image.get(), "draw-order/white");
}

// The point is in world coordinates with y upward, and serves both as the pixel to read and as the
// place to tap. The text only labels a failure.
struct Probe {
    const char* what;
    Vec2 at;
    Rgba want;
};

// One tree with its probes, used by both the pixel test and the touch test. Colour is the only way
// the touch test tells nodes apart, so nodes that overlap at a probed point need different
// colours.
struct TreeCase {
    const char* name;
    std::function<void(Node* root)> build;
    std::vector<Probe> probes;
};

std::vector<TreeCase> treeCases() {
    return {
        {"a raised node added before a full-screen layer",
         [](Node* root) {
             // Covers 20 to 60, so 40, 40 lies under the full layer in tree order. Only the order
             // of 11 brings the green out on top.
             layer(root, kGreen, 20, 20, 40, 11);
             full(root, kRed);
         },
         {{"raised", {40, 40}, kGreen}, {"the layer", {150, 150}, kRed}}},
        {"a child at -1 draws under its parent's colour",
         [](Node* root) {
             engine::ColorLayer* parent = layer(root, kRed, 0, 0, 100);
             // At -1 the child sorts before its own parent, which sits at 0, and the parent's red
             // then paints over it. The blue child at 0 keeps tree order and stays above the
             // parent.
             layer(parent, kGreen, 0, 0, 50, -1);
             layer(parent, kBlue, 50, 50, 50);
         },
         {{"lowered child", {25, 25}, kRed}, {"child at 0", {75, 75}, kBlue}}},
        {"equal orders keep local z, then arrival",
         [](Node* root) {
             // All three share order 5, so local z decides between them: green has 1 and draws
             // last although it was added first. At 75, 75 green (0 to 100) and blue (50 to 150)
             // overlap, and green wins. Local z changes after the node has joined its parent, so
             // the siblings have to be sorted again.
             layer(root, kGreen, 0, 0, 100, 5)->setLocalZOrder(1);
             layer(root, kRed, 0, 0, 100, 5);
             layer(root, kBlue, 50, 50, 100, 5);
         },
         {{"higher local z", {25, 25}, kGreen}, {"later arrival", {75, 75}, kGreen}, {"alone", {125, 125}, kBlue}}},
        {"an order set back to 0 brings tree order back",
         [](Node* root) {
             // The order goes to 11 and back before any frame is drawn. The layer must then behave
             // like one that was never raised, and the red added after it covers it.
             layer(root, kGreen, 20, 20, 40, 11)->setGlobalZOrder(0);
             full(root, kRed);
         },
         {{"covered again", {40, 40}, kRed}}},
        {"a raised child of a clipping node stays inside the stencil",
         [](Node* root) {
             // A clip forms a group: orders inside it are compared only with each other, and the
             // group as a whole takes its place by the clip node's own order. The point 55, 55
             // lies inside both the stencil (50 to 150) and the red sibling (0 to 60). Red wins
             // there although the green has order 10, because the whole group was drawn before it.
             engine::ClippingNode* c = clip(root, 50, 50, 100);
             full(c, kGreen, 10);
             full(c, kBlue);
             layer(root, kRed, 0, 0, 60); // a later sibling of the clip, at 0
         },
         {{"above its clipped sibling", {100, 100}, kGreen},
          {"outside the stencil", {170, 170}, kBlack},
          {"under the clip's later sibling", {55, 55}, kRed}}},
        {"a raised child of a clipping scroll view stays inside the view",
         [](Node* root) {
             auto* view = engine::ui::ScrollView::create();
             view->setContentSize({100, 100});
             view->setPosition(50, 50);
             // Inner container and view have the same size, so there is nothing to scroll and the
             // children keep fixed places. At -50, -50 in the view they start at the world origin
             // and would fill the frame if the view didn't clip them.
             view->setInnerContainerSize({100, 100});
             view->setScrollBarEnabled(false);
             root->addChild(view);
             layer(view, kGreen, -50, -50, 200, 10);
             layer(view, kBlue, -50, -50, 200);
             layer(root, kRed, 0, 0, 60);
         },
         {{"above its clipped sibling", {100, 100}, kGreen},
          {"outside the view", {170, 170}, kBlack},
          {"under the view's later sibling", {55, 55}, kRed}}},
        {"an inverted clip keeps a raised child outside the stencil",
         [](Node* root) {
             engine::ClippingNode* c = clip(root, 50, 50, 100, true);
             // Inversion changes where the group may paint but not how it sorts: green at 10 still
             // ends above the blue added after it.
             full(c, kGreen, 10);
             full(c, kBlue);
         },
         {{"inside the stencil", {100, 100}, kBlack}, {"outside", {20, 20}, kGreen}}},
        {"nested clips nest the groups",
         [](Node* root) {
             engine::ClippingNode* outer = clip(root, 0, 0, 120);
             full(outer, kBlue);
             // This stencil spans 80 to 200 but is cut by the outer one at 120, so the inner group
             // shows only from 80 to 120. That is why 160, 160 stays black although it is inside
             // the inner stencil.
             engine::ClippingNode* inner = clip(outer, 80, 80, 120);
             layer(inner, kGreen, 80, 80, 120, 10);
             layer(outer, kYellow, 95, 95, 10, 5); // above the inner group, whatever is raised inside it
         },
         {{"inner group", {85, 85}, kGreen},
          {"raised in the outer group", {100, 100}, kYellow},
          {"outer only", {40, 40}, kBlue},
          {"outside both", {160, 160}, kBlack}}},
        {"a batch draws its children at its own order",
         [](Node* root) {
             // The batch node alone takes part in the ordering. The first batch stays at 0, so the
             // red layer added later covers it, and the 20 on its child has no effect. The second
             // batch is at 10, so its child shows above the red although the child itself has no
             // order set.
             engine::Texture* white = whiteTexture();
             auto* low = engine::SpriteBatchNode::createWithTexture(white);
             root->addChild(low);
             auto* ignored = engine::Sprite::createWithTexture(white);
             ignored->setScale(5); // 40 x 40 about its centre
             ignored->setPosition(40, 40);
             ignored->setColor({0, 255, 0});
             ignored->setGlobalZOrder(20);
             low->addChild(ignored);
             auto* high = engine::SpriteBatchNode::createWithTexture(white);
             high->setGlobalZOrder(10);
             root->addChild(high);
             auto* lifted = engine::Sprite::createWithTexture(white);
             lifted->setScale(5);
             lifted->setPosition(160, 160);
             lifted->setColor({0, 0, 255});
             high->addChild(lifted);
             full(root, kRed);
         },
         {{"child raised in a batch at 0", {40, 40}, kRed}, {"child of a raised batch", {160, 160}, kBlue}}},
    };
}

class DrawOrderPixelTest : public testsupport::OffscreenPixelTest {};

TEST_F(DrawOrderPixelTest, GlobalOrderDecidesWhatShowsOnTop) {
    for (const TreeCase& c : treeCases()) {
        SCOPED_TRACE(c.name);
        // One scene serves all cases, so the previous tree has to go before the next is built. The
        // frame must then be drawn before any pixel is read.
        scene->removeAllChildren();
        c.build(scene.get());
        harness.step();
        for (const Probe& p : c.probes) {
            expectPixel(p.what, p.at, p.want);
        }
    }
}

/// Runs a callback from its draw: a node that changes others while the frame is recorded.
class DrawHook : public Node {
public:
    static DrawHook* create(std::function<void()> hook) {
        auto* node = new DrawHook();
        node->m_hook = std::move(hook);
        // The creation reference goes to the autorelease pool, so a caller has to add the node to
        // a parent, or retain it, before the pool drains.
        node->autorelease();
        return node;
    }
    void draw(engine::Renderer*, const engine::AffineTransform&, uint8_t) override { m_hook(); }

private:
    std::function<void()> m_hook;
};

TEST_F(DrawOrderPixelTest, ATextureDroppedAfterItWasDrawnStillShowsInThatFrame) {
    engine::RefPtr<engine::Image> image = makeImage(8, 8, [](int, int) { return kGreen; });
    engine::Texture* green = engine::TextureCache::shared().addImage(image.get(), "draw-order/dropped");
    // The frame outlives the texture's last owner here. The cache entry is removed, then the hook
    // swaps the sprite's texture after the sprite was recorded and before the pixels are read.
    // Green can show only if the recorded drawing keeps the old texture alive.
    auto* sprite = engine::Sprite::createWithTexture(green);
    engine::TextureCache::shared().removeTextureForKey("draw-order/dropped"); // the sprite holds it alone
    sprite->setScale(5);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    engine::Texture* white = whiteTexture();
    // The hook must be added after the sprite. Both have order 0, so tree order runs its draw once
    // the sprite is recorded; added earlier, it would swap the texture first and the frame would
    // show white.
    scene->addChild(DrawHook::create([&] { sprite->setTexture(white); }));
    harness.step();
    expectPixel("recorded with the dropped texture", {100, 100}, kGreen);
}

// Every layer and sprite claims touches inside its rectangle; the first to hear a tap must be the one
// whose colour the frame shows there.
TEST_F(DrawOrderPixelTest, TouchesReachTheNodeDrawnOnTop) {
    for (const TreeCase& c : treeCases()) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        c.build(scene.get());
        harness.step();
        std::vector<Node*> nodes;
        // The walk supplies the nodes to listen on. The filter below keeps just the kinds that
        // carry a colour a probe can name.
        engine::collectInDrawOrder(scene.get(), nodes);
        Node* reached = nullptr;
        for (Node* node : nodes) {
            if (dynamic_cast<engine::ColorLayer*>(node) == nullptr && dynamic_cast<engine::Sprite*>(node) == nullptr) {
                continue;
            }
            auto* listener = engine::TouchListener::create();
            // Swallowing ends the tap at the first listener that claims it. Without it, listeners
            // further down would overwrite the result and the test would see the last node instead
            // of the first.
            listener->setSwallowTouches(true);
            listener->onTouchBegan = [node, &reached](engine::Touch* touch, engine::Event*) {
                const engine::Size& size = node->getContentSize();
                // Testing in node space takes care of scale and anchor. For the 8 x 8 sprite
                // scaled by 5 about 160, 160, a tap at its centre becomes 4, 4. The upper edges
                // are excluded, so two touching rectangles never both claim a point.
                Vec2 local = node->convertToNodeSpace(touch->getLocation());
                if (local.x < 0 || local.y < 0 || local.x >= size.width || local.y >= size.height) {
                    return false;
                }
                reached = node;
                return true;
            };
            harness.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        }
        for (const Probe& p : c.probes) {
            if (p.want.r == 0 && p.want.g == 0 && p.want.b == 0) {
                continue; // nothing drawn there (a clipped-away node may still claim it)
            }
            // Cleared for each tap, so a node found by the previous probe can't satisfy this one.
            reached = nullptr;
            harness.tap(p.at);
            ASSERT_NE(reached, nullptr) << p.what;
            const engine::Color3B& colour = reached->getDisplayedColor();
            EXPECT_TRUE(colour.r == p.want.r && colour.g == p.want.g && colour.b == p.want.b)
                << p.what << ": the tap reached a node of " << int(colour.r) << "," << int(colour.g) << ","
                << int(colour.b);
        }
    }
}

class DrawOrderBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        harness.runScene(scene.get());
    }

    // Declared before the scene, so it is destroyed after it: the scene's reference is released
    // while the harness still exists. The null backend counts calls without a GL context.
    engine::testing::Harness harness{{750, 1334}, engine::testing::Harness::Backend::Null};
    engine::RefPtr<engine::Scene> scene;
};

TEST_F(DrawOrderBatchTest, DrawCallsFollowTheOrderedSequence) {
    engine::Texture* atlas = whiteTexture();
    auto sprite = [&](Node* root, float order) {
        auto* s = engine::Sprite::createWithTexture(atlas);
        s->setGlobalZOrder(order);
        root->addChild(s);
    };
    struct Case {
        const char* name;
        std::function<void(Node*)> build;
        // The exact number of draw calls expected for one frame, so both a missed merge and a
        // wrong one fail the case.
        unsigned calls;
    };
    const Case kCases[] = {
        {"ten raised sprites interleaved with ten at 0",
         [&](Node* root) {
             // Even steps are raised and odd ones stay at 0. Sorting gives ten plus ten sprites in
             // a row, with the same texture and nothing between them, hence a single call.
             for (int i = 0; i < 20; ++i) {
                 sprite(root, i % 2 == 0 ? 3.0f : 0.0f);
             }
         },
         1},
        {"ten at 0, a layer, ten raised",
         [&](Node* root) {
             // The layer stays between the two runs of sprites and can't join either, so the frame
             // takes three calls.
             for (int i = 0; i < 10; ++i) {
                 sprite(root, 0);
             }
             full(root, kRed);
             for (int i = 0; i < 10; ++i) {
                 sprite(root, 3);
             }
         },
         3},
        {"ten raised, a layer, ten at 0: the sprites meet above the layer",
         [&](Node* root) {
             // The raised sprites move behind the sprites at 0, which already follow the layer.
             // That leaves the layer and then twenty sprites in one run: two calls.
             for (int i = 0; i < 10; ++i) {
                 sprite(root, 3);
             }
             full(root, kRed);
             for (int i = 0; i < 10; ++i) {
                 sprite(root, 0);
             }
         },
         2},
        {"a raised sprite between clipped layers stays in its clip",
         [&](Node* root) {
             engine::ClippingNode* c = clip(root, 0, 0, 100);
             full(c, kRed);
             sprite(c, 3);
             full(c, kBlue);
             // Although it uses the same texture as the raised sprite, this one can't join its
             // call, because the clip ends between them.
             sprite(root, 0);
         },
         // stencil, red and blue layers (one flat batch once the sprite rises), sprite, the later sprite
         4},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        c.build(scene.get());
        harness.step();
        EXPECT_EQ(harness.renderer()->getDrawCalls(), c.calls);
    }
}

TEST_F(DrawOrderBatchTest, RaisingNodesKeepsTheVertexCount) {
    engine::Texture* atlas = whiteTexture();
    std::vector<Node*> nodes;
    for (int i = 0; i < 50; ++i) {
        auto* s = engine::Sprite::createWithTexture(atlas);
        scene->addChild(s);
        nodes.push_back(s);
    }
    engine::ClippingNode* c = clip(scene.get(), 0, 0, 100);
    for (int i = 0; i < 5; ++i) {
        nodes.push_back(layer(c, kRed, 0, 0, 10));
    }
    harness.step();
    EXPECT_EQ(harness.renderer()->getDrawCalls(), 3u); // sprites, stencil, layers
    const size_t vertices = harness.renderer()->getVertexCount();
    // Picks indices 0, 10, 20, 30, 40 and 50: five sprites and the first clipped layer. The layer
    // only moves among its four siblings inside the clip, so it costs no extra call; the fourth
    // call comes from the sprites alone.
    for (size_t i = 0; i < nodes.size(); i += 10) {
        nodes[i]->setGlobalZOrder(2);
    }
    harness.step();
    EXPECT_EQ(harness.renderer()->getDrawCalls(), 4u); // the raised sprites now follow the clip
    // Sorting may change the sequence but must neither drop a node nor draw it twice, and the
    // vertex total would show either.
    EXPECT_EQ(harness.renderer()->getVertexCount(), vertices);
}

} // namespace
