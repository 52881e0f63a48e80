#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// What AudioEngine drives: the SDL2_mixer device by default, a recorder in tests. Main thread.
/// Paths are resolved full paths; ids are chosen by AudioEngine.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preload(const std::string& fullPath) = 0;
    /// Decodes off the main thread; `done` runs on the main thread with whether the sound can play. The
    /// base decodes at once (preload) and answers before it returns.
    virtual void preloadInBackground(const std::string& fullPath, std::function<void(bool)> done) {
        preload(fullPath);
        done(true);
    }
    /// False when the sound could not be started (undecodable file, no device).
    virtual bool play(int id, const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

/// The SDL2_mixer backend (SDL_AUDIODRIVER=dummy runs it without a sound card). The device opens on a
/// thread of its own: a looping track asked for before then starts when it opens (paused if pauseAll
/// came meanwhile), background decodes start then, and a plain play or preload waits for it.
std::shared_ptr<AudioBackend> makeMixerAudioBackend();

} // namespace engine
