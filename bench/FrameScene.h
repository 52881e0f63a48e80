#pragma once

// The measured frame (FrameContent.h) as a scene of nodes: sprites first, then the quads, so the frame
// batches into two draw calls.

#include "bench/FrameContent.h"

#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace frame {

/// Null when the atlas cannot be made. `raised`: every tenth node at global order 5, so the frame is
/// sorted before it is batched.
inline engine::Scene* buildScene(bool raised = false) {
    std::vector<uint8_t> px = atlasPixels();
    auto* image = new engine::Image();
    engine::Texture* texture = nullptr;
    if (image->initWithRawData(px.data(), px.size(), kAtlasSize, kAtlasSize, engine::PixelFormat::RGBA8888)) {
        texture = engine::TextureCache::shared().addImage(image, "bench/atlas");
    }
    image->release();
    if (texture == nullptr) {
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        SpritePlacement placed = sprite(i);
        engine::Rect cell(placed.cellX, placed.cellY, kCell, kCell);
        auto* node = engine::Sprite::createWithSpriteFrame(engine::SpriteFrame::createWithTexture(texture, cell));
        node->setPosition(placed.x, placed.y);
        node->setRotation(placed.rotation);
        node->setGlobalZOrder(raised && i % 10 == 0 ? 5.0f : 0.0f);
        scene->addChild(node);
    }
    for (int i = 0; i < kQuads; ++i) {
        QuadPlacement placed = quad(i);
        auto* node = engine::ColorLayer::create({255, 255, 255, kQuadAlpha}, kQuadWidth, kQuadHeight);
        node->setPosition(placed.x, placed.y);
        node->setGlobalZOrder(raised && i % 10 == 0 ? 5.0f : 0.0f);
        scene->addChild(node);
    }
    return scene;
}

} // namespace frame
