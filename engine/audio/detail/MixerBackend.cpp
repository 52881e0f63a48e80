#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/io/TaskPool.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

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
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logAt(LogLevel::Error, "AudioEngine: no audio: %s", SDL_GetError());
            return;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            logAt(LogLevel::Error, "AudioEngine: cannot open the audio device: %s", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        Mix_AllocateChannels(kChannels);
        Mix_ChannelFinished(onChannelFinished);
        m_open = true;
    }

    ~MixerBackend() override {
        if (!m_open) {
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

    void preload(const std::string& fullPath) override { (void)chunk(fullPath); }

    void preloadInBackground(const std::string& fullPath, std::function<void(bool)> done) override {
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
        if (!m_open) {
            return false;
        }
        int mixVolume = static_cast<int>(volume * MIX_MAX_VOLUME);
        if (loop) {
            stopMusic();
            m_music = Mix_LoadMUS(fullPath.c_str());
            if (m_music == nullptr || Mix_PlayMusic(m_music, -1) != 0) {
                logAt(LogLevel::Warning, "AudioEngine: cannot play '%s': %s", fullPath.c_str(), Mix_GetError());
                stopMusic();
                return false;
            }
            Mix_VolumeMusic(mixVolume);
            m_musicId = id;
            return true;
        }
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
        if (!m_open) {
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
        if (m_open) {
            Mix_HaltChannel(-1);
            stopMusic();
        }
    }

    void pauseAll() override {
        if (m_open) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        }
    }

    void resumeAll() override {
        if (m_open) {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }

private:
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

    bool m_open = false;
    int m_decoding = 0;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
    Mix_Music* m_music = nullptr;
    int m_musicId = -1;
};

} // namespace

std::shared_ptr<AudioBackend> makeMixerAudioBackend() { return std::make_shared<MixerBackend>(); }

} // namespace engine
