/*
 * Turns elapsed seconds into progress and applies it to a node's position, scale, rotation,
 * opacity, color or size. The simple actions read their starting values in startWithTarget and
 * interpolate from them in update, so start must come before update. Sequence, Spawn and Repeat
 * convert progress back into seconds and drive their children through update, whereas
 * RepeatForever and Speed step the inner action. A callback may stop an action in the middle of
 * its own update; the cleared target is the sign the composites look for.
 */
#include "engine/action/ActionInterval.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

// A lambda inside each create() so that it may use the private constructor.
#define ENGINE_MAKE_ACTION(T, ...)                                                                                     \
    [&]() -> T* {                                                                                                      \
        auto* made = new T();                                                                                          \
        if (!made->initWithDuration(__VA_ARGS__)) {                                                                    \
            delete made;                                                                                               \
            return nullptr;                                                                                            \
        }                                                                                                              \
        made->autorelease();                                                                                           \
        return made;                                                                                                   \
    }()

namespace engine {

namespace {
// Frame steps are floats; a sum within this of the end counts as the end.
constexpr double kEpsilon = 1e-6;

// Does not clamp t, so eased progress above 1 overshoots the end value and comes back.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rounds and clamps, since overshooting progress can leave the byte range: from 200 to 255 at t =
// 1.5 gives 282.5, which is stored as 255 instead of wrapping around.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::clamp(std::lround(lerp(a, b, t)), 0L, 255L));
}

} // namespace

// ---- base

bool ActionInterval::initWithDuration(float duration) {
    // With a NaN duration both comparisons in isDone would be false, and the action would never
    // end. Zero and negative lengths are accepted and finish on the first step.
    ENGINE_CHECK_RETURN(!std::isnan(duration), false, "ActionInterval: duration is not a number");
    m_duration = duration;
    m_elapsed = 0;
    m_started = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    m_started = false;
}

void ActionInterval::step(float dt) {
    m_started = true;
    // A negative dt counts as 0. With 0 as the first argument, std::max also returns 0 for a NaN
    // dt. The sum may run past the duration; RepeatForever reads the excess from it.
    m_elapsed += std::max(0.0f, dt);
    // Stays at 1 for an empty length and from the end onwards, so the last update lands exactly on
    // the end value. With a duration of 2 and 0.5 elapsed, t is 0.25.
    float t = 1.0f;
    if (m_duration > 0 && m_elapsed + kEpsilon < m_duration) {
        t = static_cast<float>(std::clamp(m_elapsed / m_duration, 0.0, 1.0));
    }
    update(t);
}

// Without m_started, a zero-length action would count as done before its only update had run.
bool ActionInterval::isDone() const { return m_started && (m_duration <= 0 || m_elapsed + kEpsilon >= m_duration); }

// ---- move

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return ENGINE_MAKE_ACTION(MoveBy, duration, delta); }

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    m_delta = delta;
    return ActionInterval::initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (m_target == nullptr) {
        return;
    }
    // Follow moves made by others meanwhile, so that concurrent moves add up.
    Vec2 current = m_target->getPosition();
    // Example: delta 100 from 0 has set x to 50, then another action adds 10. The difference 60 -
    // 50 moves the start to 10, and at t = 0.6 the node goes to 70.
    m_start += current - m_previous;
    Vec2 next = m_start + m_delta * t;
    m_target->setPosition(next);
    m_previous = next;
}

MoveBy* MoveBy::clone() const { return create(m_duration, m_delta); }
MoveBy* MoveBy::reverse() const { return create(m_duration, -m_delta); }

MoveTo* MoveTo::create(float duration, const Vec2& position) { return ENGINE_MAKE_ACTION(MoveTo, duration, position); }

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    m_end = position;
    // The delta depends on where the node is at the start, so it is zero until startWithTarget
    // fills it in.
    return MoveBy::initWithDuration(duration, Vec2());
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Computed anew on each start, so a restarted action leaves from the node's present position.
    // update is MoveBy's, so moves made by others in the meantime shift the final point as well.
    m_delta = m_end - target->getPosition();
}

MoveTo* MoveTo::clone() const { return create(m_duration, m_end); }

// ---- scale

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return ENGINE_MAKE_ACTION(ScaleTo, duration, scaleX, scaleY);
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    m_endX = scaleX;
    m_endY = scaleY;
    return ActionInterval::initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read on each start, so the scaling begins from the node's scale at that moment, not at
    // creation.
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (m_target != nullptr) {
        m_target->setScale(lerp(m_startX, m_endX, t), lerp(m_startY, m_endY, t));
    }
}

ScaleTo* ScaleTo::clone() const { return create(m_duration, m_endX, m_endY); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    // The inherited init puts the factors into the end scales for now; startWithTarget replaces
    // them with real ends. The factors need fields of their own, because clone and reverse must
    // still find them after a start.
    ScaleBy* action = ENGINE_MAKE_ACTION(ScaleBy, duration, scaleX, scaleY);
    if (action != nullptr) {
        action->m_byX = scaleX;
        action->m_byY = scaleY;
    }
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow the base start, which reads the current scale. From 0.5 with a factor of 3 the
    // end is 1.5, and a second run goes on from there to 4.5.
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

ScaleBy* ScaleBy::clone() const { return create(m_duration, m_byX, m_byY); }

ScaleBy* ScaleBy::reverse() const {
    // The reverse uses reciprocals, 4 becoming 0.25, so a zero on either axis would divide by
    // zero.
    ENGINE_CHECK_RETURN(m_byX != 0 && m_byY != 0, nullptr, "ScaleBy::reverse: a scale by 0 has no reverse");
    return create(m_duration, 1 / m_byX, 1 / m_byY);
}

// ---- rotate

RotateTo* RotateTo::create(float duration, float degrees) { return ENGINE_MAKE_ACTION(RotateTo, duration, degrees); }

bool RotateTo::initWithDuration(float duration, float degrees) {
    m_end = degrees;
    return ActionInterval::initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign: 750 becomes 30 and -400 becomes -40. The reduced angle looks the same
    // on screen but is what update writes back.
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_diff = m_end - m_start;
    // Takes the shorter way round. From 350 to 10 the difference of -340 becomes 20, so the
    // rotation ends at 370, which looks like 10. A single turn is added or removed, enough for
    // differences between -540 and 540.
    if (m_diff > 180) {
        m_diff -= 360;
    }
    if (m_diff < -180) {
        m_diff += 360;
    }
}

void RotateTo::update(float t) {
    if (m_target != nullptr) {
        m_target->setRotation(m_start + m_diff * t);
    }
}

RotateTo* RotateTo::clone() const { return create(m_duration, m_end); }

RotateBy* RotateBy::create(float duration, float degrees) { return ENGINE_MAKE_ACTION(RotateBy, duration, degrees); }

bool RotateBy::initWithDuration(float duration, float degrees) {
    m_angle = degrees;
    return ActionInterval::initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced to one turn, unlike RotateTo: by 720 degrees really spins twice, and the final
    // value is the start plus the full angle.
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target != nullptr) {
        m_target->setRotation(m_start + m_angle * t);
    }
}

RotateBy* RotateBy::clone() const { return create(m_duration, m_angle); }
RotateBy* RotateBy::reverse() const { return create(m_duration, -m_angle); }

// ---- fade, tint, resize

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return ENGINE_MAKE_ACTION(FadeTo, duration, opacity); }

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    m_to = opacity;
    return ActionInterval::initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Fades begin at the node's opacity at start, so a FadeIn on a node at 100 runs from 100 to
    // 255 and does not drop to 0 first.
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target != nullptr) {
        m_target->setOpacity(lerpByte(m_from, m_to, t));
    }
}

FadeTo* FadeTo::clone() const { return create(m_duration, m_to); }

FadeIn* FadeIn::create(float duration) { return ENGINE_MAKE_ACTION(FadeIn, duration, static_cast<uint8_t>(255)); }
FadeIn* FadeIn::clone() const { return create(m_duration); }
// Fades to the fixed value 0, not to the opacity the node had before the FadeIn.
FadeTo* FadeIn::reverse() const { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float duration) { return ENGINE_MAKE_ACTION(FadeOut, duration, static_cast<uint8_t>(0)); }
FadeOut* FadeOut::clone() const { return create(m_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(m_duration); }

TintTo* TintTo::create(float duration, const Color3B& color) { return ENGINE_MAKE_ACTION(TintTo, duration, color); }

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    m_to = color;
    return ActionInterval::initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t) {
    if (m_target != nullptr) {
        // The channels are interpolated separately, each rounded and clamped by lerpByte.
        m_target->setColor({lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t), lerpByte(m_from.b, m_to.b, t)});
    }
}

TintTo* TintTo::clone() const { return create(m_duration, m_to); }

ResizeTo* ResizeTo::create(float duration, const Size& size) { return ENGINE_MAKE_ACTION(ResizeTo, duration, size); }

bool ResizeTo::initWithDuration(float duration, const Size& size) {
    m_to = size;
    return ActionInterval::initWithDuration(duration);
}

void ResizeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getContentSize();
}

void ResizeTo::update(float t) {
    if (m_target != nullptr) {
        m_target->setContentSize({lerp(m_from.width, m_to.width, t), lerp(m_from.height, m_to.height, t)});
    }
}

ResizeTo* ResizeTo::clone() const { return create(m_duration, m_to); }

// ---- bezier, delay

BezierTo* BezierTo::create(float duration, const BezierConfig& config) { return ENGINE_MAKE_ACTION(BezierTo, duration, config); }

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    m_config = config;
    return ActionInterval::initWithDuration(duration);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Only the starting point comes from the node; the control points and the end are used as
    // given, not as offsets. Each update overwrites the position, so moves made by others are not
    // kept as they are in MoveBy.
    m_start = target->getPosition();
}

Vec2 BezierTo::point(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
    float u = 1 - t;
    // Cubic Bernstein weights, which add up to 1. At t = 0 only p0 counts, at t = 1 only p3, and
    // at t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

void BezierTo::update(float t) {
    if (m_target != nullptr) {
        m_target->setPosition(point(m_start, m_config.controlPoint1, m_config.controlPoint2, m_config.endPosition, t));
    }
}

BezierTo* BezierTo::clone() const { return create(m_duration, m_config); }

DelayTime* DelayTime::create(float duration) { return ENGINE_MAKE_ACTION(DelayTime, duration); }
DelayTime* DelayTime::clone() const { return create(m_duration); }

// ---- sequence

namespace {
std::vector<RefPtr<FiniteTimeAction>> nonNull(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    for (FiniteTimeAction* action : actions) {
        if (action != nullptr) {
            // Takes a reference, so the children outlive the caller's autorelease pool. Null
            // entries are dropped and the order is kept.
            out.emplace_back(action);
        }
    }
    return out;
}

std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (const auto& action : actions) {
        // The copies are autoreleased and held here by bare pointer, so the result has to go
        // straight into a create, which takes references. Children carry run state, so two
        // composites must not share them.
        out.push_back(action->clone());
    }
    return out;
}

// A negative duration counts as 0, so it cannot shorten a total or move a later child's start
// back.
float lengthOf(const FiniteTimeAction* action) { return std::max(0.0f, action->getDuration()); }
} // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    if (!sequence->init(actions)) {
        delete sequence;
        return nullptr;
    }
    sequence->autorelease();
    return sequence;
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    m_actions = nonNull(actions);
    // An empty list, or one of nulls only, makes create return null.
    if (m_actions.empty()) {
        return false;
    }
    float total = 0;
    for (const auto& action : m_actions) {
        total += lengthOf(action.get());
    }
    return ActionInterval::initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here. Each starts when its turn comes, so a MoveTo in second place reads
    // the position the first child left behind.
    m_next = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // Finished children were already stopped by update, and later ones have not started, so only
    // the running child needs a stop.
    if (m_currentStarted && m_next < m_actions.size()) {
        m_actions[m_next]->stop();
    }
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Back to seconds on the sequence's own time line. With lengths 1 and 3, t = 0.5 is second 2:
    // the first child is finished and the second gets (2 - 1) / 3 of its progress.
    const double now = static_cast<double>(t) * m_duration;
    double start = 0;
    for (size_t i = 0; i < m_next; ++i) {
        start += lengthOf(m_actions[i].get());
    }
    // Loops so that one long frame can finish several children in order, with each still getting
    // its start, its final update and its stop.
    while (m_next < m_actions.size()) {
        FiniteTimeAction* action = m_actions[m_next].get();
        const double length = lengthOf(action);
        // Progress from an ease can run backwards past the current child's start. Finished
        // children are not replayed; the current one waits until the time returns. The first child
        // is exempt and receives the negative progress.
        if (t < 1 && now + kEpsilon < start && m_next > 0) {
            return;
        }
        Node* target = m_target;
        if (!m_currentStarted) {
            action->startWithTarget(target);
            m_currentStarted = true;
        }
        // At t = 1 everything left is finished outright, whatever rounding the summed float
        // lengths carry.
        const bool finished = t >= 1 || now + kEpsilon >= start + length;
        // Zero-length children get 1 directly, which also avoids dividing by zero.
        action->update(finished || length <= 0 ? 1.0f : static_cast<float>((now - start) / length));
        // The step may have stopped this sequence (a callback that removed the node or its actions).
        if (m_target == nullptr) {
            return;
        }
        if (!finished) {
            return;
        }
        action->stop();
        // Cleared together with the stop, so a later Sequence::stop does not stop this child
        // again.
        m_currentStarted = false;
        ++m_next;
        start += length;
    }
}

Sequence* Sequence::clone() const { return create(clones(m_actions)); }

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        // One irreversible child makes the whole sequence irreversible. Otherwise both the order
        // and the children are turned round: move, then fade out becomes fade in, then move back.
        if (back == nullptr) {
            return nullptr;
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

// ---- spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    if (!spawn->init(actions)) {
        delete spawn;
        return nullptr;
    }
    spawn->autorelease();
    return spawn;
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    m_actions = nonNull(actions);
    if (m_actions.empty()) {
        return false;
    }
    float longest = 0;
    for (const auto& action : m_actions) {
        // Children run side by side, so the longest sets the length: 1 and 4 seconds give 4, not
        // 5.
        longest = std::max(longest, lengthOf(action.get()));
    }
    return ActionInterval::initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Reset on each start, so a spawn inside a repeat runs all its children again.
    m_finished.assign(m_actions.size(), false);
    for (const auto& action : m_actions) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    // The second bound covers a spawn that was never started: m_finished is still empty, and no
    // child gets a stop without a start.
    for (size_t i = 0; i < m_actions.size() && i < m_finished.size(); ++i) {
        if (!m_finished[i]) {
            m_actions[i]->stop();
            m_finished[i] = true;
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * m_duration;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) {
            continue;
        }
        FiniteTimeAction* action = m_actions[i].get();
        const double length = lengthOf(action);
        // Each child is measured against its own length. With lengths 1 and 4, t = 0.5 is second
        // 2: the first child gets 1 and is stopped, the second gets 0.5.
        const bool finished = t >= 1 || now + kEpsilon >= length;
        action->update(finished || length <= 0 ? 1.0f : static_cast<float>(now / length));
        // The child's update may have stopped this spawn, which has then stopped the remaining
        // children too; going on would update stopped actions.
        if (m_target == nullptr) {
            return;
        }
        if (finished) {
            // Marked before the stop, so a Spawn::stop triggered from inside it skips this child.
            m_finished[i] = true;
            action->stop();
        }
    }
}

Spawn* Spawn::clone() const { return create(clones(m_actions)); }

// The reversed children all start together again, so a short one runs at the beginning, not at the
// end where an exact mirror would have it.
Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& action : m_actions) {
        FiniteTimeAction* back = action->reverse();
        if (back == nullptr) {
            return nullptr;
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

// ---- repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    if (!repeat->init(action, times)) {
        delete repeat;
        return nullptr;
    }
    repeat->autorelease();
    return repeat;
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    ENGINE_CHECK_RETURN(action != nullptr, false, "Repeat: action is null");
    m_inner = action;
    // Zero times is raised to one, so the inner action runs at least once.
    m_times = std::max(times, 1u);
    // In double: 2147483647 loops of a short action must still add up to a finite, exact length.
    return ActionInterval::initWithDuration(static_cast<float>(static_cast<double>(lengthOf(action)) * m_times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_done = 0;
    m_inner->startWithTarget(target);
}

void Repeat::stop() {
    // After the last loop update has already stopped the inner action. Setting the count to the
    // maximum below also makes a second stop leave it alone.
    if (m_done < m_times) {
        m_inner->stop();
    }
    m_done = m_times;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double length = lengthOf(m_inner.get());
    // Loops completed by now; an instant inner action runs all its loops on the first step.
    const double loops = length > 0 && t < 1 ? static_cast<double>(t) * m_duration / length : m_times;
    // Catches up on all loops that ended since the last update. An inner length of 2 run 3 times
    // lasts 6: at t = 0.75, loops is 4.5 / 2 = 2.25, so two loops complete and the third gets
    // 0.25.
    while (m_done < m_times && static_cast<double>(m_done) + 1 <= loops + kEpsilon) {
        // The full end value is applied even when the frame skipped past it, so a repeated MoveBy
        // covers its whole delta before the next loop starts from there.
        m_inner->update(1.0f);
        if (m_target == nullptr) {
            return;
        }
        m_inner->stop();
        ++m_done;
        // No restart after the last loop, which would leave the inner action running with nothing
        // to stop it.
        if (m_done < m_times) {
            m_inner->startWithTarget(m_target);
        }
    }
    if (m_done < m_times) {
        // Relative to the loops done: a loop that just ended by the epsilon starts again at 0.
        m_inner->update(static_cast<float>(std::clamp(loops - m_done, 0.0, 1.0)));
    }
}

Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = m_inner->reverse();
    return back == nullptr ? nullptr : create(back, m_times);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    ENGINE_CHECK_RETURN(action != nullptr, nullptr, "RepeatForever: action is null");
    auto* repeat = new RepeatForever();
    repeat->m_inner = action;
    repeat->autorelease();
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    m_inner->step(dt);
    // Tests the target first: if the inner step led to this action being stopped, the inner action
    // must not be started again.
    if (m_target == nullptr || !m_inner->isDone()) {
        return;
    }
    // Carry the overshoot into the next round, so the period stays exact.
    const double over = m_inner->getDuration() > 0 ? m_inner->getElapsed() - m_inner->getDuration() : 0.0;
    m_inner->stop();
    // Resets the inner elapsed time, which is why the overshoot is read beforehand. A round of 1
    // second that reached 1.3 gives 0.3, and the next round begins there.
    m_inner->startWithTarget(m_target);
    // Also skips the tiny negative value left when a round ended within the epsilon. An excess
    // longer than a full round stays in the inner elapsed time and is worked off one round per
    // later step.
    if (over > 0) {
        m_inner->step(static_cast<float>(over));
    }
}

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = m_inner->reverse();
    return back == nullptr ? nullptr : create(back);
}

// ---- speed

Speed* Speed::create(ActionInterval* action, float speed) {
    ENGINE_CHECK_RETURN(action != nullptr, nullptr, "Speed: action is null");
    auto* result = new Speed();
    result->m_inner = action;
    result->m_speed = speed;
    result->autorelease();
    return result;
}

void Speed::startWithTarget(Node* target) {
    // Goes straight to Action: there is no elapsed time here, the inner action keeps it.
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Speed::stop() {
    m_inner->stop();
    Action::stop();
}

// Scales the time, not the progress: at speed 2 a dt of 0.1 counts as 0.2. A negative speed does
// not play backwards, because ActionInterval::step treats negative time as 0.
void Speed::step(float dt) { m_inner->step(dt * m_speed); }

bool Speed::isDone() const { return m_inner->isDone(); }

Speed* Speed::clone() const { return create(m_inner->clone(), m_speed); }

Speed* Speed::reverse() const {
    ActionInterval* back = m_inner->reverse();
    // The speed is carried over unchanged; only the inner action is reversed.
    return back == nullptr ? nullptr : create(back, m_speed);
}

} // namespace engine
