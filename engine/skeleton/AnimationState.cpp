/*
 * Plays animations on numbered tracks, each with a current entry and a queue behind it.
 * setAnimation and addAnimation fill the tracks, update advances the clocks and moves queued
 * entries up, and apply writes the pose and then reports completions. Two lists carry work over to
 * the next apply: m_retired holds animations whose keyed values must be reset, and m_completed
 * holds entries the listener has yet to hear about.
 */
#include "engine/skeleton/AnimationState.h"

#include "engine/base/Log.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonData.h"

#include <cmath>

namespace engine::skeletal {

const std::string& TrackEntry::getAnimationName() const {
    return m_animation->getName();
}

void TrackEntry::setTimeScale(float scale) {
    // Negative scales become 0, so an entry's time does not run backwards; the completion and
    // queue tests in update rely on that.
    m_timeScale = scale < 0 ? 0 : scale;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}

AnimationState::~AnimationState() = default;

// Callers do this before touching m_tracks, so a bad index or name neither creates a track nor
// disturbs one that is playing.
const Animation* AnimationState::lookUp(int trackIndex, const std::string& name) const {
    if (trackIndex < 0) {
        logAt(LogLevel::Error, "AnimationState: track %d is negative; tracks start at 0", trackIndex);
        return nullptr;
    }
    const Animation* animation = m_data->findAnimation(name);
    if (animation == nullptr) {
        logAt(LogLevel::Error, "AnimationState: no animation \"%s\"", name.c_str());
    }
    return animation;
}

void AnimationState::retire(const std::shared_ptr<TrackEntry>& entry) {
    if (entry) {
        // The reset waits for apply, because no skeleton is at hand here.
        m_retired.push_back(entry->m_animation);
    }
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& name, bool loop) {
    const Animation* animation = lookUp(trackIndex, name);
    if (animation == nullptr) {
        return nullptr;
    }
    Track& track = m_tracks[trackIndex];
    retire(track.current);
    // Queued entries have not posed anything yet, so they are dropped without being retired.
    track.queue.clear();
    // The track owns the entry, so the returned pointer must not be relied on after the entry is
    // replaced or cleared.
    track.current.reset(new TrackEntry(trackIndex, animation, loop));
    return track.current.get();
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    const Animation* animation = lookUp(trackIndex, name);
    if (animation == nullptr) {
        return nullptr;
    }
    Track& track = m_tracks[trackIndex];
    // On an empty track the animation starts at once and the delay is not used.
    if (!track.current) {
        track.current.reset(new TrackEntry(trackIndex, animation, loop));
        return track.current.get();
    }
    const TrackEntry& last = track.queue.empty() ? *track.current : *track.queue.back();
    // A delay of zero or less counts back from the end of the entry before. A current loop of
    // duration 2 at time 5 ends its round at 2 * (2 + 1) = 6, so a delay of -0.5 gives 5.5. An
    // entry still in the queue counts as one duration long. A current entry without duration ends
    // at its present time, so the new one can follow at the next update.
    if (delay <= 0) {
        float duration = last.m_animation->getDuration();
        float end = duration;
        if (&last == track.current.get()) {
            if (last.m_loop && duration > 0) {
                end = duration * (std::floor(last.m_trackTime / duration) + 1);
            } else if (duration <= 0) {
                end = last.m_trackTime;
            }
        }
        delay = std::max(0.0f, end + delay);
    }
    std::shared_ptr<TrackEntry> entry(new TrackEntry(trackIndex, animation, loop));
    // The delay is measured on the previous entry's track time, not from the moment of this call.
    entry->m_delay = delay;
    track.queue.push_back(entry);
    return entry.get();
}

void AnimationState::clearTracks() {
    for (auto& [index, track] : m_tracks) {
        // Retiring first lets the next apply undo the pose of a track that no longer exists by
        // then.
        retire(track.current);
    }
    m_tracks.clear();
}

void AnimationState::clearTrack(int trackIndex) {
    auto it = m_tracks.find(trackIndex);
    if (it == m_tracks.end()) {
        return;
    }
    retire(it->second.current);
    m_tracks.erase(it);
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    auto it = m_tracks.find(trackIndex);
    return it == m_tracks.end() ? nullptr : it->second.current.get();
}

void AnimationState::setTimeScale(float scale) {
    if (scale < 0) {
        logAt(LogLevel::Warning, "AnimationState: time scale %g taken as 0; animations do not play backwards",
              static_cast<double>(scale));
        scale = 0;
    }
    m_timeScale = scale;
}

void AnimationState::update(float dt) {
    dt *= m_timeScale;
    for (auto& [index, track] : m_tracks) {
        // A reference to the track's own pointer, so assigning to it below changes what the track
        // plays.
        std::shared_ptr<TrackEntry>& current = track.current;
        if (!current) {
            continue;
        }
        float before = current->m_trackTime;
        current->m_trackTime += dt * current->m_timeScale;
        float now = current->m_trackTime;
        float duration = current->m_animation->getDuration();
        if (current->m_loop) {
            // A loop completes when the count of whole rounds grows: with duration 2, going from
            // 3.5 to 4.1 raises it from 1 to 2. Several rounds in one step are reported once.
            // Without a duration, any advance counts as a round.
            bool wrapped = duration <= 0 ? now > before : std::floor(before / duration) < std::floor(now / duration);
            if (wrapped) {
                m_completed.push_back(current);
            }
        } else if (!current->m_completed && now >= duration) {
            // The flag keeps an entry that stays past its end from being reported at each update.
            current->m_completed = true;
            m_completed.push_back(current);
        }
        // A long step can pass through several short entries. The time beyond the delay carries
        // over: at 2.3 with a delay of 2, the next entry starts at 0.3, so no time is lost.
        while (!track.queue.empty() && current->m_trackTime >= track.queue.front()->m_delay) {
            float overflow = current->m_trackTime - track.queue.front()->m_delay;
            retire(current);
            current = track.queue.front();
            track.queue.erase(track.queue.begin());
            current->m_trackTime = overflow;
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) {
    // Resets come before the tracks are applied; the other way round they would wipe values the
    // playing animations had just set.
    for (const Animation* animation : m_retired) {
        animation->resetKeyed(skeleton);
    }
    m_retired.clear();
    for (auto& [index, track] : m_tracks) {
        if (track.current) {
            track.current->m_animation->apply(skeleton, track.current->m_trackTime, track.current->m_loop);
        }
    }
    if (m_completed.empty()) {
        return;
    }
    // Take the list and copy the listener: a listener may set animations or replace itself.
    std::vector<std::shared_ptr<TrackEntry>> completed;
    completed.swap(m_completed);
    CompleteListener listener = m_listener;
    // Without a listener the completions are dropped, not kept for one set later.
    if (!listener) {
        return;
    }
    // The list shares ownership, so an entry stays alive during its call even if the listener
    // replaces or clears its track.
    for (const std::shared_ptr<TrackEntry>& entry : completed) {
        listener(entry.get());
    }
}

} // namespace engine::skeletal
