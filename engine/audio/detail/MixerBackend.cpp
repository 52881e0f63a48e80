#include "engine/audio/AudioBackend.h"
#include "engine/audio/detail/MixerTesting.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/io/TaskPool.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr int kChannels = 32;

// Which id plays on each channel; cleared by SDL_mixer's audio thread when a channel finishes.
std::array<std::atomic<int>, kChannels> g_channelIds;

void onChannelFinished(int channel) {
    if (channel >= 0 && channel < kChannels) {
        g_channelIds[static_cast<size_t>(channel)] = -1;
    }
}

std::function<void()>& openGate() {
    static auto* gate = new std::function<void()>();
    return *gate;
}

struct Decoded {
    Mix_Chunk* chunk = nullptr;
    std::string error;
};

class MixerBackend : public AudioBackend, public std::enable_shared_from_this<MixerBackend> {
public:
    MixerBackend() {
        for (auto& id : g_channelIds) {
            id = -1;
        }
    }

    /// Opening a device can take a tenth of a second (a driver probing for cards, and on a machine
    /// without one SDL waits for its hot-plug thread when it gives up), so it runs on a thread of its own
    /// rather than at the start or on the IO queue, where saves would wait behind it.
    void startOpening() {
        std::weak_ptr<MixerBackend> self = weak_from_this();
        m_opener = std::thread([this, self, gate = openGate()] {
            if (gate) {
                gate();
            }
            m_openedOk = openDevice();
            m_openerDone = true;
            mainthread::post([self] {
                if (std::shared_ptr<MixerBackend> backend = self.lock()) {
                    backend->settle();
                }
            });
        });
    }

    ~MixerBackend() override {
        if (m_opener.joinable()) {
            m_opener.join();
        }
        if (!m_openedOk) {
            return;
        }
        // A decode still running on the IO queue must not outlive the device it converts for.
        if (m_decoding > 0) {
            TaskPool::shared().waitIdle(TaskPool::Queue::IO);
        }
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_ChannelFinished(nullptr);
        for (auto& [path, chunk] : m_chunks) {
            Mix_FreeChunk(chunk);
        }
        if (m_music != nullptr) {
            Mix_FreeMusic(m_music);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void preload(const std::string& fullPath) override {
        waitOpen();
        (void)chunk(fullPath);
    }

    void preloadInBackground(const std::string& fullPath, std::function<void(bool)> done) override {
        if (!settle()) {
            // Decoding converts to the device's format: it starts once the device is open.
            m_waitingDecodes.emplace_back(fullPath, std::move(done));
            return;
        }
        if (!m_open || m_chunks.count(fullPath) != 0) {
            done(m_open);
            return;
        }
        ++m_decoding;
        auto decoded = std::make_shared<Decoded>();
        std::weak_ptr<MixerBackend> self = weak_from_this();
        // Decoding touches no channel: it reads the file and converts to the device's format.
        TaskPool::shared().enqueue(
            TaskPool::Queue::IO, [decoded, fullPath] {
                decoded->chunk = Mix_LoadWAV(fullPath.c_str());
                if (decoded->chunk == nullptr) {
                    decoded->error = Mix_GetError(); // the error is the worker thread's
                }
            },
            [decoded, fullPath, self, done = std::move(done)] {
                std::shared_ptr<MixerBackend> backend = self.lock();
                if (backend == nullptr) {
                    if (decoded->chunk != nullptr) {
                        Mix_FreeChunk(decoded->chunk);
                    }
                    done(false);
                    return;
                }
                --backend->m_decoding;
                done(backend->adopt(fullPath, *decoded));
            });
    }

    bool play(int id, const std::string& fullPath, bool loop, float volume) override {
        if (loop && !settle()) {
            // The track starts when the device opens; until then it is the one waiting.
            m_waitingTrack = WaitingTrack{id, fullPath, volume};
            return true;
        }
        // An effect played before the device opened (its background decode waits for the device too) is
        // decoded here anyway: wait for the device rather than lose it.
        waitOpen();
        if (!m_open) {
            return false;
        }
        if (loop) {
            return playTrack(id, fullPath, volume);
        }
        const int mixVolume = static_cast<int>(volume * MIX_MAX_VOLUME);
        Mix_Chunk* c = chunk(fullPath);
        if (c == nullptr) {
            return false;
        }
        int channel = Mix_PlayChannel(-1, c, 0);
        if (channel < 0 || channel >= kChannels) {
            logAt(LogLevel::Warning, "AudioEngine: no free channel for '%s'", fullPath.c_str());
            return false;
        }
        Mix_Volume(channel, mixVolume);
        g_channelIds[static_cast<size_t>(channel)] = id;
        return true;
    }

    void stop(int id) override {
        if (m_waitingTrack && m_waitingTrack->id == id) {
            m_waitingTrack.reset();
            return;
        }
        if (!settle() || !m_open) {
            return;
        }
        if (id == m_musicId) {
            stopMusic();
            return;
        }
        for (int channel = 0; channel < kChannels; ++channel) {
            if (g_channelIds[static_cast<size_t>(channel)] == id) {
                Mix_HaltChannel(channel);
            }
        }
    }

    void stopAll() override {
        m_waitingTrack.reset();
        if (settle() && m_open) {
            Mix_HaltChannel(-1);
            stopMusic();
        }
    }

    void pauseAll() override {
        m_paused = true;
        if (settle() && m_open) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        }
    }

    void resumeAll() override {
        m_paused = false;
        if (settle() && m_open) {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }

private:
    struct WaitingTrack {
        int id;
        std::string path;
        float volume;
    };

    // The opener thread's work: nothing else touches SDL's audio until it is done.
    static bool openDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logAt(LogLevel::Error, "AudioEngine: no audio: %s", SDL_GetError());
            return false;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            logAt(LogLevel::Error, "AudioEngine: cannot open the audio device: %s", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        Mix_AllocateChannels(kChannels);
        Mix_ChannelFinished(onChannelFinished);
        return true;
    }

    /// True once the opener has finished (the device open or not); the first call to see it finished
    /// starts what waited for the device.
    bool settle() {
        if (m_settled) {
            return true;
        }
        if (!m_openerDone) {
            return false;
        }
        if (m_opener.joinable()) {
            m_opener.join();
        }
        m_settled = true;
        m_open = m_openedOk;
        if (m_waitingTrack) {
            const WaitingTrack track = std::move(*m_waitingTrack);
            m_waitingTrack.reset();
            if (m_open && playTrack(track.id, track.path, track.volume) && m_paused) {
                Mix_PauseMusic();
            }
        }
        std::vector<std::pair<std::string, std::function<void(bool)>>> decodes = std::move(m_waitingDecodes);
        m_waitingDecodes.clear();
        for (auto& [path, done] : decodes) {
            preloadInBackground(path, std::move(done));
        }
        return true;
    }

    void waitOpen() {
        if (!m_settled && m_opener.joinable()) {
            m_opener.join();
            settle();
        }
    }

    bool playTrack(int id, const std::string& fullPath, float volume) {
        stopMusic();
        m_music = Mix_LoadMUS(fullPath.c_str());
        if (m_music == nullptr || Mix_PlayMusic(m_music, -1) != 0) {
            logAt(LogLevel::Warning, "AudioEngine: cannot play '%s': %s", fullPath.c_str(), Mix_GetError());
            stopMusic();
            return false;
        }
        Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME));
        m_musicId = id;
        return true;
    }

    Mix_Chunk* chunk(const std::string& fullPath) {
        if (!m_open) {
            return nullptr;
        }
        auto it = m_chunks.find(fullPath);
        if (it != m_chunks.end()) {
            return it->second;
        }
        Mix_Chunk* c = Mix_LoadWAV(fullPath.c_str());
        if (c == nullptr) {
            logAt(LogLevel::Warning, "AudioEngine: cannot decode '%s': %s", fullPath.c_str(), Mix_GetError());
            return nullptr;
        }
        m_chunks.emplace(fullPath, c);
        return c;
    }

    // A chunk decoded in the background; one decoded meanwhile by a play wins.
    bool adopt(const std::string& fullPath, const Decoded& decoded) {
        if (decoded.chunk == nullptr) {
            logAt(LogLevel::Warning, "AudioEngine: cannot decode '%s': %s", fullPath.c_str(), decoded.error.c_str());
            return false;
        }
        if (!m_chunks.emplace(fullPath, decoded.chunk).second) {
            Mix_FreeChunk(decoded.chunk);
        }
        return true;
    }

    void stopMusic() {
        Mix_HaltMusic();
        if (m_music != nullptr) {
            Mix_FreeMusic(m_music);
            m_music = nullptr;
        }
        m_musicId = -1;
    }

    std::thread m_opener;
    std::atomic<bool> m_openerDone{false};
    std::atomic<bool> m_openedOk{false};
    bool m_settled = false;
    bool m_open = false;
    bool m_paused = false;
    std::optional<WaitingTrack> m_waitingTrack;
    std::vector<std::pair<std::string, std::function<void(bool)>>> m_waitingDecodes;
    int m_decoding = 0;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
    Mix_Music* m_music = nullptr;
    int m_musicId = -1;
};

} // namespace

namespace detail {
void setMixerOpenGateForTesting(std::function<void()> gate) { openGate() = std::move(gate); }
} // namespace detail

std::shared_ptr<AudioBackend> makeMixerAudioBackend() {
    auto backend = std::make_shared<MixerBackend>();
    backend->startOpening();
    return backend;
}

} // namespace engine
