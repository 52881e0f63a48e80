#pragma once

#include <memory>
#include <string>

namespace engine {

/// What AudioEngine drives: the SDL2_mixer device by default, a recorder in tests. Main thread.
/// Paths are resolved full paths; ids are chosen by AudioEngine.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preload(const std::string& fullPath) = 0;
    /// False when the sound could not be started (undecodable file, no device).
    virtual bool play(int id, const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

/// The SDL2_mixer backend (SDL_AUDIODRIVER=dummy runs it without a sound card).
std::shared_ptr<AudioBackend> makeMixerAudioBackend();

} // namespace engine
