/*
 * Builds frame animations and repeating motions, shakes the running scene, moves nodes between
 * parents, and converts paths and colours. The functions keep no state here; only successive
 * shakeScreen calls are linked, through the tag by which a call finds and ends the shake before
 * it. Animations and the back-and-forth actions are handed to the caller to run, while the shake
 * is started on the scene directly.
 */
#include "framework/anim/AnimUtils.h"

#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include "framework/i18n/TextFormat.h"

#include <climits>
#include <cmath>
#include <optional>
#include <string>

namespace tessera {

namespace {

// A frame name from a pattern of at most one integer conversion (the pattern is data); nullopt otherwise.
std::optional<std::string> frameName(const std::string& pattern, int index) {
    int conversions = 0;
    std::optional<std::string> name = checkedFormat(pattern, {index}, &conversions);
    if (!name || conversions > 1) {
        return std::nullopt;
    }
    return name;
}

engine::ActionInterval* backAndForth(engine::ActionInterval* there, engine::ActionInterval* back) {
    engine::Sequence* once = engine::Sequence::create(there, back);
    if (once == nullptr) {
        return nullptr;
    }
    // A finite count rather than forever, so that callers can put it in a sequence.
    return engine::Repeat::create(once, static_cast<unsigned>(INT_MAX));
}

// Undoes the sRGB curve: a straight line near black, a power above it. 0.5 becomes (0.555 /
// 1.055)^2.4, about 0.214; at 0.04045 both branches give about 0.0031, so there is no jump.
float linearise(float c) {
    return c > 0.04045f ? std::pow((c + 0.055f) / 1.055f, 2.4f) : c / 12.92f;
}

// The cube root is too steep near 0, so small values take a line that meets it at 0.008856, where
// both give about 0.207.
float labF(float t) {
    return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f;
}

} // namespace

engine::Animation* createAnimation(const std::string& pattern, int first, int last, float delay) {
    engine::Animation* animation = engine::Animation::createEmpty(delay);
    // Tried once before the loop, so a bad pattern gives a single error and an empty animation,
    // even when last < first.
    if (!frameName(pattern, first)) {
        engine::logAt(engine::LogLevel::Error, "createAnimation: '%s' is not a frame pattern with one %%d",
                      pattern.c_str());
        return animation;
    }
    const engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    bool reported = false;
    for (long i = first; i <= last; ++i) {
        const std::string name = frameName(pattern, static_cast<int>(i)).value_or(std::string());
        engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
        if (frame != nullptr) {
            animation->addFrame(frame);
        } else if (!reported) {
            engine::logAt(engine::LogLevel::Warning, "createAnimation: no sprite frame '%s' (is its sheet loaded?)",
                          name.c_str());
            reported = true;
        }
    }
    return animation;
}

engine::ActionInterval* flutterAction(float duration, const engine::Vec2& offset) {
    return backAndForth(engine::MoveBy::create(duration, offset), engine::MoveBy::create(duration, -offset));
}

engine::ActionInterval* shakeAction(float duration, float angle) {
    return backAndForth(engine::RotateBy::create(duration, angle), engine::RotateBy::create(duration, -angle));
}

void shakeScreen(float delay, int times, const engine::Vec2& amplitude) {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (scene == nullptr) {
        return;
    }
    // An interrupted shake leaves the scene off its place, and the moves below are relative, so
    // without the reset the offset would stay and add up.
    if (scene->getActionByTag(kShakeScreenTag) != nullptr) {
        scene->stopAllActionsByTag(kShakeScreenTag);
        scene->setPosition(0, 0);
    }
    // Checked after the stop above, so times = 0 ends a running shake without starting another.
    if (times <= 0) {
        return;
    }
    // The three moves add up to zero, so repeats do not drift: with amplitude (10, 0) the scene's
    // x goes 0, -10, 10, 0 in 0.12 seconds.
    engine::Sequence* shake = engine::Sequence::create(engine::MoveBy::create(0.03f, -amplitude),
                                                       engine::MoveBy::create(0.06f, amplitude * 2),
                                                       engine::MoveBy::create(0.03f, -amplitude));
    engine::Sequence* whole = engine::Sequence::create(engine::DelayTime::create(delay),
                                                       engine::Repeat::create(shake, static_cast<unsigned>(times)));
    if (whole == nullptr) {
        return;
    }
    whole->setTag(kShakeScreenTag);
    scene->runAction(whole);
}

void resetParent(engine::Node* node, engine::Node* newParent) {
    ENGINE_CHECK_RETURN(node != nullptr && newParent != nullptr, , "resetParent: pass the node and its new parent");
    engine::Node* parent = node->getParent();
    if (parent == nullptr) {
        newParent->addChild(node);
        return;
    }
    const engine::RefPtr<engine::Node> keep(node);
    // Taken while the old parent is still known. If the parents are only shifted, by (100, 0) and
    // (50, 0), a node at (10, 5) has the world position (110, 5) and ends at (60, 5).
    const engine::Vec2 world = parent->convertToWorldSpace(node->getPosition());
    node->removeFromParentAndCleanup(false);
    newParent->addChild(node);
    // The node may have landed in a container of newParent (a scroll view's inner container).
    engine::Node* holder = node->getParent() != nullptr ? node->getParent() : newParent;
    node->setPosition(holder->convertToNodeSpace(world));
}

std::string baseFileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size()) {
        return {};
    }
    if (engine::FileUtils::shared().getFileExtension(path).empty()) {
        return {};
    }
    return path.substr(slash + 1);
}

engine::Color4F rgb2lab(const engine::Color4F& colour) {
    const float r = linearise(colour.r);
    const float g = linearise(colour.g);
    const float b = linearise(colour.b);
    // Dividing by the white point makes white (1, 1, 1) come out with x, y and z close to 1, hence
    // L = 100 and a and b near 0.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    const float fx = labF(x);
    const float fy = labF(y);
    const float fz = labF(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz), colour.a};
}

} // namespace tessera
