/*
 * Plays nothing and instead appends each backend call to an event list, which tests read back. The
 * ids now playing and the paused flag are kept beside the list, and background preload callbacks
 * can be parked until finishPreloads releases them.
 */
#include "engine/testing/AudioRecorder.h"

#include "engine/audio/AudioEngine.h"

namespace engine::testing {

std::shared_ptr<AudioRecorder> AudioRecorder::install() {
    auto recorder = std::make_shared<AudioRecorder>();
    AudioEngine::setBackend(recorder);
    // Clearing after the switch drops whatever installing the backend recorded, so a test starts
    // with an empty list.
    recorder->clear();
    return recorder;
}

std::vector<std::string> AudioRecorder::playedPaths() const {
    std::vector<std::string> paths;
    for (const Event& e : m_events) {
        if (e.kind == Event::Kind::Play) {
            paths.push_back(e.path);
        }
    }
    return paths;
}

// Held preload callbacks and the holding flag survive this; only finishPreloads releases them.
void AudioRecorder::clear() {
    m_events.clear();
    m_playing.clear();
    m_paused = false;
}

void AudioRecorder::preload(const std::string& fullPath) { m_events.push_back({Event::Kind::Preload, fullPath}); }

void AudioRecorder::preloadInBackground(const std::string& fullPath, std::function<void(bool)> done) {
    m_events.push_back({Event::Kind::Preload, fullPath});
    if (m_holdPreloads) {
        m_heldPreloads.push_back(std::move(done));
    } else {
        done(true);
    }
}

void AudioRecorder::finishPreloads() {
    m_holdPreloads = false;
    std::vector<std::function<void(bool)>> held;
    // Swapped out before the calls, so a callback that asks for another preload cannot change the
    // list being walked.
    held.swap(m_heldPreloads);
    for (auto& done : held) {
        done(true);
    }
}

bool AudioRecorder::play(int id, const std::string& fullPath, bool loop, float volume) {
    m_events.push_back({Event::Kind::Play, fullPath, id, loop, volume});
    m_playing.insert(id);
    return true;
}

void AudioRecorder::stop(int id) {
    m_events.push_back({Event::Kind::Stop, {}, id});
    m_playing.erase(id);
}

void AudioRecorder::stopAll() {
    m_events.push_back({Event::Kind::StopAll, {}});
    m_playing.clear();
}

void AudioRecorder::pauseAll() {
    m_events.push_back({Event::Kind::PauseAll, {}});
    m_paused = true;
}

void AudioRecorder::resumeAll() {
    m_events.push_back({Event::Kind::ResumeAll, {}});
    m_paused = false;
}

} // namespace engine::testing
