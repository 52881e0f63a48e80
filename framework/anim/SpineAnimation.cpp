/*
 * Wraps a skeleton node as a child and forwards skin, animation, attachment and colour calls to
 * it, ignoring them while there is no skeleton. init picks the loader from the file suffix and
 * must succeed before those calls have an effect. The STesseraSpine functions do the same kind of
 * work on a bare skeleton, and the member functions of the same name delegate to them.
 */
#include "framework/anim/SpineAnimation.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <memory>

namespace tessera {

namespace {

// The fixed minimum of 5 is the length of ".json" and ".skel". A longer suffix would need a larger
// minimum to keep the subtraction from wrapping around.
bool endsWith(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    return text.size() >= 5 && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

/// One draw of the shared engine modulo the list's size (the list is not empty).
const std::string& pick(const std::vector<std::string>& names) {
    return names[engine::randomEngine()() % names.size()];
}

} // namespace

SpineAnimation::SpineAnimation() = default;
SpineAnimation::~SpineAnimation() = default;

bool SpineAnimation::init(const std::string& skeletonPath, const std::string& atlasPath) {
    if (!Node::init()) {
        return false;
    }
    std::string atlas = atlasPath;
    // "spine/hero.json" gives "spine/hero.atlas"; an atlas path passed in is used as it stands.
    if (atlas.empty()) {
        const size_t dot = skeletonPath.rfind('.');
        atlas = (dot == std::string::npos ? skeletonPath : skeletonPath.substr(0, dot)) + ".atlas";
    }
    if (endsWith(skeletonPath, ".json")) {
        m_skeleton = engine::SkeletonAnimation::createWithJsonFile(skeletonPath, atlas, 1.0f);
    } else if (endsWith(skeletonPath, ".skel")) {
        m_skeleton = engine::SkeletonAnimation::createWithBinaryFile(skeletonPath, atlas, 1.0f);
    } else {
        engine::logAt(engine::LogLevel::Error, "SpineAnimation: '%s' is neither a .json nor a .skel skeleton",
                      skeletonPath.c_str());
        return false;
    }
    if (m_skeleton == nullptr) {
        return false;
    }
    addChild(m_skeleton);
    return true;
}

void SpineAnimation::setSkin(const std::string& name) {
    if (m_skeleton != nullptr) {
        m_skeleton->setSkin(name);
    }
}

void SpineAnimation::setAnimation(int32_t track, const std::string& name, bool loop) {
    if (m_skeleton != nullptr) {
        m_skeleton->setAnimation(track, name, loop);
    }
}

void SpineAnimation::randomAnimation(int32_t track, const std::vector<std::string>& names, int32_t minDelay,
                                     int32_t maxDelay) {
    STesseraSpine::randomAnimation(m_skeleton, track, names, minDelay, maxDelay);
}

void SpineAnimation::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    STesseraSpine::setAttachment(m_skeleton, slotName, attachmentName);
}

// Reports completions on every track, by animation name only. It uses the same complete listener
// as randomAnimation, so the two are not meant to be combined on one skeleton.
void SpineAnimation::setOnCompleteCallback(const std::function<void(const std::string&)>& callback) {
    if (m_skeleton == nullptr) {
        return;
    }
    m_skeleton->setCompleteListener([callback](engine::skeletal::TrackEntry* entry) {
        if (callback && entry != nullptr) {
            callback(entry->getAnimationName());
        }
    });
}

void SpineAnimation::setColor(const engine::Color3B& colour) {
    if (m_skeleton != nullptr) {
        m_skeleton->setColor(colour);
    }
    // The node's own colour is set as well, so it agrees with the skeleton's and is recorded even
    // without one.
    Node::setColor(colour);
}

void SpineAnimation::forceReleaseTexture() {
    STesseraSpine::forceReleaseTexture(m_skeleton);
}

void STesseraSpine::forceReleaseTexture(engine::SkeletonAnimation* skeleton) {
    if (skeleton == nullptr || !skeleton->getAtlas()) {
        return;
    }
    // Removes the page textures from the shared cache only; the pages' own pointers are left
    // alone. Other users of the same texture are not consulted.
    for (const engine::skeletal::AtlasPage& page : skeleton->getAtlas()->getPages()) {
        if (page.texture) {
            engine::TextureCache::shared().removeTexture(page.texture.get());
        }
    }
}

void STesseraSpine::randomAnimation(engine::SkeletonAnimation* skeleton, int32_t track,
                                    const std::vector<std::string>& names, int32_t minDelay, int32_t maxDelay) {
    if (skeleton == nullptr) {
        return;
    }
    // pick takes a modulus by the list size, so an empty list must stop here.
    if (names.empty()) {
        engine::logAt(engine::LogLevel::Warning, "SpineAnimation::randomAnimation: no animation names on track %d",
                      track);
        return;
    }
    // Played once, not looped: the listener below starts the next clip after a pause, and each
    // completion repeats the cycle. The same name can be drawn twice in a row.
    skeleton->setAnimation(track, pick(names), false);
    // The listener lives in the skeleton node and the scheduled start is keyed on it, so neither outlives it.
    skeleton->setCompleteListener([skeleton, track, names, minDelay, maxDelay](engine::skeletal::TrackEntry* entry) {
        // The listener hears all tracks, so completions on others must not start a new clip on
        // this one.
        if (entry == nullptr || entry->getTrackIndex() != track) {
            return;
        }
        int64_t pause = minDelay;
        // Equal delays skip the draw, since a width of 0 cannot be a modulus. With delays 2 and 5
        // the width is 3, so a draw of 7 gives 2 + 1 = 3, and the pause is 2, 3 or 4 but never 5.
        if (maxDelay != minDelay) {
            // Widened to 64 bits before subtracting, because the difference of two int32_t values
            // may not fit in 32 bits.
            const int64_t span = static_cast<int64_t>(maxDelay) - minDelay;
            // A reversed range would be a negative modulus; count it the same width the other way.
            const int64_t width = span < 0 ? -span : span;
            pause = minDelay + static_cast<int64_t>(engine::randomEngine()() % static_cast<uint64_t>(width));
        }
        // The names are copied into the scheduled call, so it does not depend on the listener's
        // copy. A negative pause is raised to 0.
        skeleton->scheduleOnce([skeleton, track, names](float) { skeleton->setAnimation(track, pick(names), false); },
                               static_cast<float>(pause < 0 ? 0 : pause), "random_play");
    });
}

void STesseraSpine::setAttachment(engine::SkeletonAnimation* skeleton, const std::string& slotName,
                                  const std::string& attachmentName) {
    if (skeleton != nullptr) {
        skeleton->setAttachment(slotName, attachmentName);
    }
}

} // namespace tessera
