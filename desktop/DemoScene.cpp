/*
 * Builds a scene whose pictures are computed in memory. makeAtlas paints one texture and registers
 * its tiles as named sprite frames; createDemoScene runs it first, because the panel, cells,
 * pieces and timer find their pictures by those names. The board's only state is the visibility of
 * its 100 sprites, which the touch listener flips. Repeating actions, a scheduled callback and a
 * particle system keep the rest moving without further calls from outside.
 */
#include "desktop/DemoScene.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyboardListener.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"
#include "engine/io/Plist.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace desktop {

namespace {

constexpr int kTile = 64;
constexpr int kColors = 8;
// Distance between board cells in scene units. Blocks are scaled to kCell - 4 = 58, which leaves a
// gap of 4 between neighbours.
constexpr float kCell = 62;

const engine::Color3B kPalette[kColors] = {{244, 87, 84},  {255, 167, 38}, {255, 213, 79}, {102, 187, 106},
                                           {41, 182, 246}, {92, 107, 192}, {171, 71, 188}, {236, 239, 241}};

/// One atlas row: a bevelled block per colour, then a round dot (particles) and a panel (scale-9).
engine::Texture* makeAtlas() {
    // Eight colours and two extra tiles make the atlas 640 x 64 pixels. The buffer starts as
    // zeros, so a pixel that is not painted stays transparent.
    int w = kTile * (kColors + 2);
    std::vector<uint8_t> px(static_cast<size_t>(w) * kTile * 4, 0);
    auto put = [&](int x, int y, engine::Color3B c, uint8_t a) {
        uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = a;
    };
    auto shade = [](engine::Color3B c, float k) {
        // The clamp matters for the light bevel: 255 * 1.2 = 306 would not fit in a byte.
        auto f = [k](uint8_t v) { return static_cast<uint8_t>(std::clamp(static_cast<float>(v) * k, 0.0f, 255.0f)); };
        return engine::Color3B(f(c.r), f(c.g), f(c.b));
    };
    for (int i = 0; i < kColors; ++i) {
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                // Distance to the nearest side, 0 on the border itself. Within 6 pixels of a side
                // the bevel is dark where x < y and light elsewhere: (2, 30) gets 0.75 and (30, 2)
                // gets 1.2.
                int edge = std::min(std::min(x, y), std::min(kTile - 1 - x, kTile - 1 - y));
                float k = edge < 6 ? (x < y ? 0.75f : 1.2f) : 1.0f;
                // A faint shine over the corner of the inner face nearest the tile's (0, 0): (10,
                // 10) is inside it, (30, 30) is not.
                if (edge >= 6 && x + y < 40) {
                    k = 1.1f;
                }
                // The outermost ring of pixels is transparent, so a scaled block does not pick up
                // its neighbour's colour at the edge when the texture is filtered.
                put(i * kTile + x, y, shade(kPalette[i], k), edge < 1 ? 0 : 255);
            }
        }
    }
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            // 31.5 is the middle of pixels 0 to 63. Alpha falls evenly from the centre: pixel (31,
            // 31) gives d of about 0.022 and alpha 249. In the corners d exceeds 1, and the clamp
            // keeps the negative result from being cast to a byte.
            float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32.0f;
            put(kColors * kTile + x, y, {255, 255, 255}, static_cast<uint8_t>(255 * std::clamp(1 - d, 0.0f, 1.0f)));
            int edge = std::min(std::min(x, y), std::min(kTile - 1 - x, kTile - 1 - y));
            // The panel is a white frame around a dark, slightly see-through face: ring 0 is
            // transparent, rings 1 to 3 are white, and the face starts at ring 4.
            put((kColors + 1) * kTile + x, y, edge < 4 ? engine::Color3B(255, 255, 255) : engine::Color3B(40, 44, 70),
                edge < 1 ? 0 : 235);
        }
    }
    auto* image = new engine::Image();
    engine::Texture* texture = nullptr;
    if (image->initWithRawData(px.data(), px.size(), w, kTile, engine::PixelFormat::RGBA8888)) {
        texture = engine::TextureCache::shared().addImage(image, "demo/atlas");
    }
    // Gives up the reference that came with new. It stands before the null test so that it runs on
    // success and on failure alike.
    image->release();
    if (texture == nullptr) {
        return nullptr;
    }
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    // Frame i is the 64-pixel square starting at x = 64 * i, so this order must match the painting
    // above: blocks 0 to 7, then the dot at 512 and the panel at 576.
    for (int i = 0; i < kColors + 2; ++i) {
        std::string name = i < kColors ? "demo/block_" + std::to_string(i) + ".png"
                                       : (i == kColors ? "demo/dot.png" : "demo/panel.png");
        frames.addSpriteFrame(engine::SpriteFrame::createWithTexture(
                                  texture, engine::Rect(static_cast<float>(i * kTile), 0, kTile, kTile)),
                              name);
    }
    return texture;
}

// Settings of the sparks. About 80 * 1.2 = 96 particles are alive on average, below the limit of
// 120. The texture name is a texture cache key, not a file, and must stay equal to the one
// createDemoScene adds its dot image under.
const char* kSparks = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>120</integer><key>duration</key><real>-1</real>
<key>particleLifespan</key><real>1.2</real><key>particleLifespanVariance</key><real>0.4</real>
<key>emissionRate</key><real>80</real><key>angle</key><real>90</real><key>angleVariance</key><real>40</real>
<key>speed</key><real>260</real><key>speedVariance</key><real>60</real>
<key>gravityx</key><real>0</real><key>gravityy</key><real>-300</real>
<key>startParticleSize</key><real>22</real><key>finishParticleSize</key><real>4</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.85</real><key>startColorBlue</key><real>0.4</real>
<key>startColorAlpha</key><real>1</real><key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0.3</real>
<key>finishColorAlpha</key><real>0</real><key>sourcePositionVariancex</key><real>30</real>
<key>emitterType</key><integer>0</integer><key>textureFileName</key><string>demo/particle</string>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
</dict></plist>)";

} // namespace

// The atlas is made before the scene, so the early return on failure leaves no half-built scene
// behind.
engine::Scene* createDemoScene() {
    engine::Texture* atlas = makeAtlas();
    if (atlas == nullptr) {
        engine::logAt(engine::LogLevel::Error, "demo: the generated atlas could not be made");
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    engine::Size visible = engine::Director::shared()->getVisibleSize();
    engine::Vec2 origin = engine::Director::shared()->getVisibleOrigin();

    auto* background = engine::GradientLayer::create({38, 50, 92, 255}, {16, 18, 36, 255});
    background->setContentSize(visible);
    background->setPosition(origin);
    scene->addChild(background, -10);

    // The board: a 10 x 10 grid of batched blocks on a panel.
    float boardSize = kCell * 10;
    // Lower left corner of the board, centred across the visible area: with a visible width of 720
    // the board of 620 has 50 on either side. The origin is added here and to the other placements
    // because the visible area need not start at (0, 0).
    engine::Vec2 boardOrigin(origin.x + (visible.width - boardSize) / 2, origin.y + visible.height * 0.36f);
    // The inner 48 x 48 part stretches and a margin of 8 keeps its size, which covers the 4-pixel
    // frame, so the frame stays thin on a large panel.
    auto* panel = engine::Scale9Sprite::createWithFrameOrFile("demo/panel.png", {8, 8, 48, 48});
    panel->setContentSize({boardSize + 24, boardSize + 24});
    panel->setPosition(boardOrigin + engine::Vec2(boardSize / 2, boardSize / 2));
    scene->addChild(panel);
    auto* grid = engine::DrawNode::create(2);
    // Ten cells need eleven lines in each direction, hence the <=.
    for (int i = 0; i <= 10; ++i) {
        float t = static_cast<float>(i) * kCell;
        grid->drawLine(boardOrigin + engine::Vec2(t, 0), boardOrigin + engine::Vec2(t, boardSize), {1, 1, 1, 0.12f});
        grid->drawLine(boardOrigin + engine::Vec2(0, t), boardOrigin + engine::Vec2(boardSize, t), {1, 1, 1, 0.12f});
    }
    scene->addChild(grid);
    // A batch draws its sprites from a single texture, so children must use frames of this atlas.
    // Placing the batch at the board's corner lets cells and touches share coordinates that start
    // at (0, 0).
    auto* batch = engine::SpriteBatchNode::createWithTexture(atlas, 100);
    batch->setPosition(boardOrigin);
    scene->addChild(batch);
    std::vector<engine::Sprite*> cells;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            auto* cell = engine::Sprite::createWithSpriteFrameName("demo/block_" +
                                                                    std::to_string(engine::randomInt(0, kColors - 1)) +
                                                                    ".png");
            // The half step puts the sprite at the middle of its cell: cell (3, 1) lands at (217,
            // 93).
            cell->setPosition((static_cast<float>(x) + 0.5f) * kCell, (static_cast<float>(y) + 0.5f) * kCell);
            cell->setScale((kCell - 4) / kTile);
            // The three lowest rows are filled more densely, 8 in 10 against 3 in 10. Empty cells
            // are hidden sprites rather than absent ones, so a tap can bring them up.
            cell->setVisible(y < 3 ? engine::randomInt(0, 9) < 8 : engine::randomInt(0, 9) < 3);
            batch->addChild(cell);
            // Row by row from the bottom, so cell (x, y) has index y * 10 + x; the touch listener
            // relies on this order.
            cells.push_back(cell);
        }
    }

    // The tray: three pieces of blocks.
    const std::vector<std::vector<engine::Vec2>> pieces = {
        {{0, 0}, {1, 0}, {2, 0}, {1, 1}}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {{0, 0}, {0, 1}, {0, 2}, {1, 0}}};
    // The pieces stand at 20, 50 and 80 percent of the width and take block colours 1, 3 and 5. A
    // fourth piece would fall outside the visible width, at 110 percent.
    for (size_t i = 0; i < pieces.size(); ++i) {
        auto* piece = engine::Node::create();
        piece->setPosition(origin.x + visible.width * (0.2f + 0.3f * static_cast<float>(i)),
                           origin.y + visible.height * 0.2f);
        for (const engine::Vec2& c : pieces[i]) {
            auto* block = engine::Sprite::createWithSpriteFrameName("demo/block_" + std::to_string(i * 2 + 1) + ".png");
            // Blocks are 40 apart and 38 wide. The shift of 30 moves the shape towards the node's
            // origin, about which it pulses: (0, 0) goes to (-30, -30) and (2, 0) to (50, -30).
            block->setPosition(c * 40.0f - engine::Vec2(30, 30));
            block->setScale(38.0f / kTile);
            piece->addChild(block);
        }
        // Runs on the parent node, so the blocks of a piece swell and shrink together and keep
        // their spacing.
        piece->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(0.6f, 1.08f), engine::ScaleTo::create(0.6f, 1.0f)})));
        scene->addChild(piece);
    }

    // A round clip with a light band sweeping across it, and a radial timer beside it.
    auto* stencil = engine::DrawNode::create();
    stencil->drawSolidCircle({0, 0}, 70, 0, 48, {1, 1, 1, 1});
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setPosition(origin.x + visible.width * 0.27f, origin.y + visible.height * 0.88f);
    clip->addChild(engine::ColorLayer::create({41, 182, 246, 255}, 140, 140));
    // Moves the 140-unit square so that it covers the circle of radius 70 around the clip's
    // origin. Index 0 is the colour layer only because it was added first; a child added before it
    // would be moved instead.
    clip->getChildren()[0]->setPosition(-70, -70);
    auto* band = engine::ColorLayer::create({255, 255, 255, 150}, 40, 200);
    band->setPosition(-160, -100);
    band->setRotation(20);
    // The band crosses in 1.5 s, then a move of zero length sets it back. Both ends of the path
    // lie outside the circle, even with the tilt, so the clip hides the jump.
    band->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(1.5f, {120, -100}), engine::MoveTo::create(0.0f, {-160, -100})})));
    clip->addChild(band);
    scene->addChild(clip);

    auto* timer = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("demo/block_3.png"));
    timer->setPosition(origin.x + visible.width * 0.73f, origin.y + visible.height * 0.88f);
    timer->setScale(2.0f);
    timer->setPercentage(0);
    // 40 percent a second makes a full turn in 2.5 s, and fmod carries the excess over: 99 + 2
    // goes on at 1. The callback is scheduled on the same timer it captures.
    timer->schedule([timer](float dt) { timer->setPercentage(std::fmod(timer->getPercentage() + dt * 40, 100.0f)); },
                    "progress");
    scene->addChild(timer);

    // Sparks rising from under the board, drawn from the round dot.
    engine::SpriteFrame* dot = engine::SpriteFrameCache::shared().getSpriteFrameByName("demo/dot.png");
    // The particle settings name a whole texture, not a frame of the atlas, so the dot is painted
    // again, with the same falloff, as an image of its own.
    auto* dotImage = new engine::Image();
    std::vector<uint8_t> dotPixels(static_cast<size_t>(kTile) * kTile * 4);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32.0f;
            uint8_t* p = &dotPixels[(static_cast<size_t>(y) * kTile + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(255 * std::clamp(1 - d, 0.0f, 1.0f));
        }
    }
    // Has to come before the particle system is created, since that looks for its texture under
    // this key.
    if (dot != nullptr && dotImage->initWithRawData(dotPixels.data(), dotPixels.size(), kTile, kTile,
                                                     engine::PixelFormat::RGBA8888)) {
        engine::TextureCache::shared().addImage(dotImage, "demo/particle");
    }
    dotImage->release();
    // The length leaves out the terminating zero, so the reader gets just the text of the list.
    engine::PlistValue sparksList = engine::readPlistData(kSparks, std::char_traits<char>::length(kSparks));
    // Sparks are optional: if the system cannot be made, the scene is returned without them.
    if (engine::ParticleSystem* sparks = engine::ParticleSystem::createWithDictionary(sparksList)) {
        sparks->setPosition(boardOrigin.x + boardSize / 2, boardOrigin.y - 40);
        scene->addChild(sparks, 5);
    }

    // Input: tap a cell to toggle it; Escape (back) ends the run.
    auto* touch = engine::TouchListener::create();
    // The vector is captured by copy because the local one ends with this function. It holds plain
    // pointers to sprites owned by the batch, so cells must be hidden, not removed, while the
    // listener lives.
    touch->onTouchBegan = [batch, cells](engine::Touch* t, engine::Event*) {
        engine::Vec2 p = batch->convertToNodeSpace(t->getLocation());
        // floor, not a bare cast: a touch 10 units left of the board gives -0.16, which floors to
        // -1 and is rejected, while a cast would give 0 and toggle the first column.
        int x = static_cast<int>(std::floor(p.x / kCell));
        int y = static_cast<int>(std::floor(p.y / kCell));
        if (x < 0 || y < 0 || x >= 10 || y >= 10) {
            return false;
        }
        engine::Sprite* cell = cells[static_cast<size_t>(y * 10 + x)];
        cell->setVisible(!cell->isVisible());
        return true;
    };
    // Tied to the scene, so the listener follows the scene's life instead of needing its own
    // removal.
    engine::Director::shared()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, scene);
    auto* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [](engine::KeyCode code, engine::Event*) {
        if (code == engine::KeyCode::Back) {
            engine::Director::shared()->end();
        }
    };
    engine::Director::shared()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    return scene;
}

} // namespace desktop
