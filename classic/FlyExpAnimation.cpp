/*
 * Flies light trails from a point to the level bar of the running scene and then adds the
 * experience to the level. init starts the trails and, beside them, one timed action on the node
 * itself that adds the experience, so the amount does not depend on how many trails could be made.
 * The bar is looked up by its id whenever it is needed, and no pointer to it is kept between
 * frames.
 */
#include "classic/FlyExpAnimation.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/ShallowTouches.h"

#include "classic/LevelManager.h"
#include "classic/LevelProgress.h"
#include "shell/Sounds.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kTrailCount = 6;
constexpr const char* kBarId = "level_progress";
// A point inside the trail picture, used both as its anchor and as the place of the particle tail,
// so that movement, stretching and rotation all turn on the same spot.
const engine::Vec2 kTailAt(17, 0);

LevelProgress* findBar() {
    engine::Scene* running = engine::Director::shared()->getRunningScene();
    return running != nullptr ? tessera::findChildById<LevelProgress>(running, kBarId) : nullptr;
}

engine::Sprite* makeTrail() {
    engine::Sprite* trail = engine::Sprite::createWithFrameOrFile("level/img_light_exp.png");
    if (trail == nullptr) {
        return nullptr;
    }
    const engine::Size size = trail->getContentSize();
    // An empty picture would make the anchor a division by zero.
    if (size.width > 0 && size.height > 0) {
        trail->setAnchorPoint({kTailAt.x / size.width, kTailAt.y / size.height});
    }
    if (engine::ParticleSystem* tail = engine::ParticleSystem::create("particle/exp_light_tailing.plist")) {
        tail->setPosition(kTailAt);
        trail->addChild(tail);
    }
    return trail;
}

} // namespace

// The absolute value drops the side, so the angle is from 0 (vertical flight) to 90 (horizontal).
// From (0, 0) to (30, 40) the distance is 50 and asin(30 / 50) gives about 36.9 degrees; a target
// at (-30, 40) gives the same.
float trailRotation(const engine::Vec2& from, const engine::Vec2& to) {
    const float distance = from.distance(to);
    if (distance <= 0) {
        return 0;
    }
    return std::asin(std::fabs(from.x - to.x) / distance) * 180.0f / std::numbers::pi_v<float>;
}

bool FlyExpAnimation::init(int amount, const engine::Vec2& from) {
    if (!engine::Node::init()) {
        return false;
    }
    LevelProgress* bar = findBar();
    if (bar == nullptr) {
        // No bar to fly to, but the game's experience still counts.
        engine::logAt(engine::LogLevel::Warning,
                      "FlyExpAnimation: no '%s' in the running scene; %d experience added "
                      "without the flight",
                      kBarId, amount);
        LevelManager::shared()->addExp(amount, {});
        // False here means "no flight", not "no experience": a caller that added the amount again
        // would count it twice.
        return false;
    }
    const engine::Vec2 target = bar->getHeadWorldPosition();

    for (int i = 0; i < kTrailCount; ++i) {
        engine::Sprite* trail = makeTrail();
        if (trail == nullptr) {
            continue;
        }
        const engine::Vec2 start = from + engine::Vec2(static_cast<float>(engine::randomInt(-160, 160)),
                                                       static_cast<float>(engine::randomInt(-100, 100)));
        trail->setOpacity(0);
        trail->setScale(1, 0);
        trail->setPosition(convertToNodeSpace(start));
        trail->setRotation(trailRotation(start, target));
        addChild(trail);
        // Trails 0, 2 and 4 play the sound on arrival, so it is heard at most three times.
        const bool sound = i % 2 == 0;
        // After a random wait of 0.1 to 0.3 s the move takes 0.8 s, so the trails arrive between
        // 0.9 and 1.1 s. The stretch to full length ends 0.68 s into the move.
        trail->runAction(engine::Sequence::create(
            engine::DelayTime::create(engine::randomFloat(0.1f, 0.3f)),
            engine::Spawn::create(
                engine::FadeIn::create(0.08f),
                engine::Sequence::create(engine::DelayTime::create(0.4f), engine::ScaleTo::create(0.28f, 1, 1)),
                engine::EaseQuartIn::create(engine::MoveTo::create(0.8f, convertToNodeSpace(target)))),
            engine::CallFunc::create([sound] {
                if (sound) {
                    Sounds::playEffect(Sounds::EffectType::CollectCoins, false);
                }
            }),
            engine::ScaleTo::create(0.08f, 1, 0), engine::CallFunc::create([] {
                // The scene may have changed during the flight, so the bar is searched for again
                // and may be missing.
                if (LevelProgress* arrived = findBar()) {
                    arrived->showSpark();
                }
            }),
            engine::RemoveSelf::create()));
    }

    // The callbacks hold a counted reference, so the shield object stays valid until the level
    // chain reports its end, even if its parent has gone by then.
    engine::RefPtr<tessera::ShallowTouches> shield(tessera::make<tessera::ShallowTouches>(this));
    // Runs at 1.08 s, about when the last trails arrive. The closing delay brings the whole
    // sequence to 6 s.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.08f), engine::CallFunc::create([amount, shield] {
                                           LevelManager::shared()->addExp(amount, [shield] {
                                               if (shield) {
                                                   shield->removeFromParent();
                                               }
                                           });
                                       }),
                                       engine::DelayTime::create(4.92f)));
    return true;
}
