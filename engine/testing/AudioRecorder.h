#pragma once

#include "engine/audio/AudioBackend.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine::testing {

/// An audio backend that plays nothing and remembers every call, for tests:
///   auto recorder = AudioRecorder::install();   // AudioEngine now reports here
class AudioRecorder : public AudioBackend {
public:
    struct Event {
        enum class Kind { Preload, Play, Stop, StopAll, PauseAll, ResumeAll };
        Kind kind;
        std::string path; // full path, for Preload and Play
        int id = -1;      // Play and Stop
        bool loop = false;
        float volume = 0;
    };

    /// Makes a recorder the AudioEngine's backend and returns it (shared with the engine).
    static std::shared_ptr<AudioRecorder> install();

    [[nodiscard]] const std::vector<Event>& events() const { return m_events; }
    /// Ids played and not stopped since (looping or not: nothing finishes by itself here).
    [[nodiscard]] const std::set<int>& playing() const { return m_playing; }
    [[nodiscard]] bool isPaused() const { return m_paused; }
    /// Paths of every Play, in order.
    [[nodiscard]] std::vector<std::string> playedPaths() const;
    void clear();

    void preload(const std::string& fullPath) override;
    /// Recorded as a Preload; answers at once unless held.
    void preloadInBackground(const std::string& fullPath, std::function<void(bool)> done) override;
    /// Background preloads wait until finishPreloads, as a slow decoder's would.
    void holdPreloads() { m_holdPreloads = true; }
    /// Answers every held preload, in order, and stops holding.
    void finishPreloads();
    bool play(int id, const std::string& fullPath, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;

private:
    std::vector<Event> m_events;
    std::set<int> m_playing;
    bool m_paused = false;
    bool m_holdPreloads = false;
    std::vector<std::function<void(bool)>> m_heldPreloads;
};

} // namespace engine::testing
