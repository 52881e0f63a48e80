/*
 * Resolves file names, hands out sound ids and clamps volumes, then passes the work to one shared
 * backend. That backend is made on first need, so after end or a null setBackend the next call
 * that reaches it makes a new one.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

struct State {
    std::shared_ptr<AudioBackend> backend;
    int nextId = 0;
};

State& state() {
    // Never deleted, so it stays usable while other statics are destroyed at exit; end is what
    // lets go of the backend.
    static auto* s = new State();
    return *s;
}

AudioBackend& backend() {
    State& s = state();
    if (s.backend == nullptr) {
        s.backend = makeMixerAudioBackend();
    }
    return *s.backend;
}

} // namespace

void AudioEngine::preload(const std::string& filePath) {
    std::string path = FileUtils::shared().fullPathForFilename(filePath);
    if (path.empty()) {
        logAt(LogLevel::Warning, "AudioEngine: cannot preload '%s': file not found", filePath.c_str());
        return;
    }
    backend().preload(path);
}

void AudioEngine::preloadInBackground(const std::string& filePath, std::function<void(bool)> done) {
    std::string path = FileUtils::shared().fullPathForFilename(filePath);
    if (path.empty()) {
        logAt(LogLevel::Warning, "AudioEngine: cannot preload '%s': file not found", filePath.c_str());
        if (done) {
            done(false);
        }
        return;
    }
    // An empty callback is replaced by one that does nothing, so the backend can call it
    // unchecked.
    backend().preloadInBackground(path, done ? std::move(done) : [](bool) {});
}

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume) {
    std::string path = FileUtils::shared().fullPathForFilename(filePath);
    if (path.empty()) {
        logAt(LogLevel::Warning, "AudioEngine: cannot play '%s': file not found", filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    int id = state().nextId;
    // After 0x7fffffff the count restarts at 0, so an id is never negative and cannot equal
    // INVALID_AUDIO_ID. An id is used up even when play fails.
    state().nextId = id == 0x7fffffff ? 0 : id + 1;
    if (!backend().play(id, path, loop, volume < 0 ? 0 : (volume > 1 ? 1 : volume))) {
        return INVALID_AUDIO_ID;
    }
    return id;
}

void AudioEngine::stop(int audioID) {
    if (audioID != INVALID_AUDIO_ID) {
        backend().stop(audioID);
    }
}

void AudioEngine::stopAll() { backend().stopAll(); }
void AudioEngine::pauseAll() { backend().pauseAll(); }
void AudioEngine::resumeAll() { backend().resumeAll(); }

void AudioEngine::setBackend(std::shared_ptr<AudioBackend> replacement) {
    State& s = state();
    if (s.backend != nullptr) {
        // Silenced before it is dropped, since another owner of the shared pointer could keep the
        // old backend alive and playing.
        s.backend->stopAll();
    }
    s.backend = std::move(replacement);
}

void AudioEngine::end() {
    State& s = state();
    if (s.backend != nullptr) {
        s.backend->stopAll();
        s.backend.reset();
    }
}

} // namespace engine
