#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AudioBackend;

/// Sound effects and the looping background track. Main thread. File names resolve through FileUtils.
/// A looping sound plays as the one streamed track (starting another looping sound replaces it); other
/// sounds are decoded once, cached, and mixed on free channels.
class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    /// Decodes the file ahead of its first play; a missing file logs and does nothing.
    static void preload(const std::string& filePath);
    /// The same on the IO queue: `done` runs on the main thread (at the start of a frame, or before this
    /// returns for a missing file, logged) with whether the sound can play. Playing the file before then
    /// decodes it again on the main thread.
    static void preloadInBackground(const std::string& filePath, std::function<void(bool)> done);
    /// An id for stop(); INVALID_AUDIO_ID (with a log line) when the file is missing or cannot play.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f);
    /// Unknown or finished ids are ignored.
    static void stop(int audioID);
    static void stopAll();
    static void pauseAll();
    static void resumeAll();

    /// Replaces the backend (tests install a recorder); null returns to the SDL2_mixer device.
    static void setBackend(std::shared_ptr<AudioBackend> backend);
    /// Stops everything and closes the device.
    static void end();
};

} // namespace engine
