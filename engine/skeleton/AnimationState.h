#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::skeletal {

class Animation;
class Skeleton;
class SkeletonData;

/// One animation playing, or queued, on a track. Alive while the track holds it; a pointer handed to a
/// listener is valid for that call.
class TrackEntry {
public:
    [[nodiscard]] int getTrackIndex() const { return m_trackIndex; }
    [[nodiscard]] const Animation* getAnimation() const { return m_animation; }
    [[nodiscard]] const std::string& getAnimationName() const;
    [[nodiscard]] bool getLoop() const { return m_loop; }
    /// Seconds played (scaled by the time scales); keeps growing past the end.
    [[nodiscard]] float getTrackTime() const { return m_trackTime; }
    /// For a queued entry: the previous entry's track time at which this one starts.
    [[nodiscard]] float getDelay() const { return m_delay; }
    /// Multiplies the state's time scale for this entry alone.
    void setTimeScale(float scale);
    [[nodiscard]] float getTimeScale() const { return m_timeScale; }

private:
    friend class AnimationState;
    TrackEntry(int track, const Animation* animation, bool loop)
        : m_trackIndex(track), m_animation(animation), m_loop(loop) {}

    int m_trackIndex;
    const Animation* m_animation;
    bool m_loop;
    float m_trackTime = 0;
    float m_delay = 0;
    float m_timeScale = 1;
    bool m_completed = false;
};

/// Plays animations on numbered tracks; all tracks apply each frame, higher tracks over lower ones (no
/// mixing: a new animation takes over at once). Main thread only.
class AnimationState {
public:
    /// Called when an entry reaches its end; for a looping entry at the end of each loop (once per update
    /// even if a long step crossed several). Runs at the end of `apply`; it may set or clear animations.
    using CompleteListener = std::function<void(TrackEntry* entry)>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// Plays the animation on the track now, replacing the current and queued ones. Null (and a log line)
    /// when the name is unknown or the track negative; the track is then left as it was.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    /// Queues the animation after the track's last entry: `delay` seconds after that entry's start, or
    /// when `delay` <= 0 at its end (the end of the current loop for a looping one) plus `delay`.
    /// On an empty track it plays at once. Null when the name is unknown or the track negative.
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay);
    /// Stops every track; what they keyed returns to the setup pose at the next apply.
    void clearTracks();
    void clearTrack(int trackIndex);
    /// Null when the track plays nothing.
    [[nodiscard]] TrackEntry* getCurrent(int trackIndex) const;

    /// Speed of every track; negative values are taken as 0.
    void setTimeScale(float scale);
    [[nodiscard]] float getTimeScale() const { return m_timeScale; }
    /// The one listener; a new one replaces it, an empty one removes it.
    void setCompleteListener(CompleteListener listener) { m_listener = std::move(listener); }

    /// Advances the tracks by `dt` seconds and starts queued entries whose time has come.
    void update(float dt);
    /// Poses the skeleton from every track in track order, then runs the pending completion listeners.
    void apply(Skeleton& skeleton);

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::vector<std::shared_ptr<TrackEntry>> queue;
    };

    const Animation* lookUp(int trackIndex, const std::string& name) const;
    void retire(const std::shared_ptr<TrackEntry>& entry);

    std::shared_ptr<const SkeletonData> m_data;
    std::map<int, Track> m_tracks;
    /// Animations that left a track since the last apply; what they keyed goes back to the setup pose.
    std::vector<const Animation*> m_retired;
    std::vector<std::shared_ptr<TrackEntry>> m_completed;
    CompleteListener m_listener;
    float m_timeScale = 1;
};

} // namespace engine::skeletal
