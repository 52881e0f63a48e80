/*
 * Holds the motion shared by the fixed slide transitions: one function sets the starting place,
 * the other runs equal moves on both scenes.
 */
#include "framework/scene/detail/Slide.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace tessera::detail {

void placeIncoming(engine::Scene* in, float side) {
    in->setPosition(side * engine::Director::shared()->getVisibleSize().width, 0);
}

void slide(engine::TransitionScene* transition, engine::Scene* in, engine::Scene* out, float direction) {
    const float duration = transition->getDuration();
    const engine::Vec2 delta(direction * engine::Director::shared()->getWinSize().width, 0);
    // The callback holds this counted reference, so the transition is still alive when finish()
    // runs.
    const engine::RefPtr<engine::TransitionScene> self(transition);
    // Only the incoming scene's sequence ends the transition; the outgoing move has the same
    // duration and carries no callback.
    in->runAction(engine::Sequence::create(engine::MoveBy::create(duration, delta),
                                           engine::CallFunc::create([self] { self->finish(); })));
    out->runAction(engine::MoveBy::create(duration, delta));
}

} // namespace tessera::detail
