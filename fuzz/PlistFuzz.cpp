// A property list from random text, then its two users: a sprite sheet (frame formats 0 to 3) on a small
// texture, and a particle system (embedded base64 and gzip pictures included) stepped for a few seconds.
#include "FuzzSupport.h"

#include "engine/io/Plist.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"

#include <vector>

namespace {
// Hands the same text to the sprite sheet reader and, as a parsed dictionary, to the particle
// system, with one opaque white texture made at start-up serving every sheet. The frame and
// texture caches are shared by the whole process, so each input ends by emptying them and the
// autorelease pool; otherwise frames or pictures of one input could answer the next.
engine::Texture* g_texture = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpProcess(false);
    std::vector<uint8_t> pixels(64 * 64 * 4, 0xff);
    auto* image = new engine::Image();
    if (!image->initWithRawData(pixels.data(), pixels.size(), 64, 64, engine::PixelFormat::RGBA8888)) {
        fuzz::fail("cannot make the sheet's texture");
    }
    g_texture = new engine::Texture();
    if (!g_texture->initWithImage(image)) {
        fuzz::fail("cannot make the sheet's texture");
    }
    image->release();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::PlistValue root = engine::readPlistData(text.data(), text.size());

    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    if (frames.addSpriteFramesWithFileContent(text, g_texture, "fuzz-sheet")) {
        // The names come from this target's own parse of the text, so a listed name may have no
        // frame and the lookup is tested for null.
        for (const auto& [name, entry] : root["frames"].asDict()) {
            (void)entry;
            if (engine::SpriteFrame* frame = frames.getSpriteFrameByName(name)) {
                (void)frame->getRect();
            }
        }
    }
    frames.removeSpriteFrames();

    if (engine::ParticleSystem* particles = engine::ParticleSystem::createWithDictionary(root, "")) {
        // This reference keeps the system alive through the loop, whatever else lets go of it; the
        // release below pairs with it.
        particles->retain();
        // Eight steps of 0.25 make 2 seconds of play.
        for (int i = 0; i < 8; ++i) {
            particles->update(0.25f);
        }
        particles->release();
    }
    engine::TextureCache::shared().removeAllTextures();
    fuzz::drainPool();
    return 0;
}
