/*
 * Exercises the audio engine against two backends: a recorder that turns calls into a list of
 * events, and the real mixer on SDL's dummy driver. The fixture writes a tiny generated WAV for
 * each test and shuts the engine down afterwards. The later tests hold the mixer's device opening
 * behind a gate, make calls while it is closed, then release it and check what was started,
 * answered or dropped. Work posted to the main thread runs only when a test drains it.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/detail/MixerTesting.h"
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include <cstdlib>
#include <cstring>

namespace {

using engine::AudioEngine;
using Kind = engine::testing::AudioRecorder::Event::Kind;

// 0.05 s of 16-bit mono silence at 22050 Hz.
std::string makeWav() {
    // 1102 / 22050 is just under 0.05 s. At 2 bytes a sample the data takes 2204 bytes, and the
    // whole file 2248 with its 44-byte header.
    const uint32_t samples = 1102;
    const uint32_t dataSize = samples * 2;
    std::string wav;
    // RIFF numbers are little-endian. Both helpers append an integer's bytes in memory order,
    // which matches on a little-endian host.
    auto u32 = [&](uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, so 2240 is written here.
    u32(36 + dataSize);
    wav += "WAVEfmt ";
    // A 16-byte PCM format chunk: format 1, one channel, 22050 frames a second, 44100 bytes a
    // second, 2 bytes a frame, 16 bits a sample.
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(22050 * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(dataSize);
    wav.append(dataSize, '\0');
    return wav;
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::FileUtils::shared().createDirectory(dir.file("sfx")));
        ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(makeWav(), dir.file("sfx/click.wav")));
    }
    // Runs after the test body's locals, such as a HeldOpening, are destroyed, and before dir is.
    void TearDown() override { AudioEngine::end(); }
    engine::testing::TempDir dir; // the writable folder resolves "sfx/click.wav"
};

TEST_F(AudioEngineTest, RecorderSeesPlaysLoopsStopsAndPauses) {
    auto recorder = engine::testing::AudioRecorder::install();
    AudioEngine::preload("sfx/click.wav");
    int effect = AudioEngine::play2d("sfx/click.wav");
    int music = AudioEngine::play2d("sfx/click.wav", true, 1.0f);
    ASSERT_NE(effect, AudioEngine::INVALID_AUDIO_ID);
    ASSERT_NE(music, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(effect, music);
    AudioEngine::stop(effect);
    AudioEngine::pauseAll();
    EXPECT_TRUE(recorder->isPaused());
    AudioEngine::resumeAll();
    EXPECT_EQ(recorder->playing(), std::set<int>{music});

    // Six events in call order: the preload, two plays, the stop, then the pause and the resume.
    // The size is asserted first because the lines below index into the list.
    const auto& events = recorder->events();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, Kind::Preload);
    EXPECT_EQ(events[0].path, dir.file("sfx/click.wav"));
    EXPECT_EQ(events[1].kind, Kind::Play);
    EXPECT_FALSE(events[1].loop);
    EXPECT_FLOAT_EQ(events[1].volume, 1.0f);
    EXPECT_TRUE(events[2].loop);
    EXPECT_EQ(events[3].kind, Kind::Stop);
    EXPECT_EQ(events[3].id, effect);
    AudioEngine::stopAll();
    EXPECT_TRUE(recorder->playing().empty());
}

TEST_F(AudioEngineTest, MissingFileGivesAnInvalidIdAndALogLine) {
    auto recorder = engine::testing::AudioRecorder::install();
    engine::testing::LogCapture log;
    EXPECT_EQ(AudioEngine::play2d("sfx/none.mp3"), AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::preload("sfx/none.mp3");
    // One line comes from the play and one from the preload; neither call gets as far as the
    // recorder.
    EXPECT_EQ(log.count("sfx/none.mp3"), 2u);
    EXPECT_TRUE(recorder->events().empty());
}

TEST_F(AudioEngineTest, MixerPlaysOnTheDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver variable is set before this because the next engine call makes the backend, and
    // SDL reads the variable when it starts audio.
    AudioEngine::setBackend(nullptr);
    AudioEngine::preload("sfx/click.wav");
    int effect = AudioEngine::play2d("sfx/click.wav", false, 0.5f);
    int music = AudioEngine::play2d("sfx/click.wav", true);
    EXPECT_NE(effect, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(music, AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    AudioEngine::stop(effect);
    AudioEngine::stop(music);
    // This file exists, so the invalid id below has to come from its content and not from a failed
    // lookup.
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("not audio", dir.file("sfx/bad.wav")));
    engine::testing::LogCapture log;
    EXPECT_EQ(AudioEngine::play2d("sfx/bad.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(log.contains("bad.wav"));
}

// Holds the mixer's device opening until release(); the backend is made (and the opening starts) on the
// first AudioEngine call.
class HeldOpening {
public:
    HeldOpening() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A shared future can be copied, so the lambda that holds it can be too. It also keeps the
        // promise's state alive independently of this object.
        std::shared_future<void> released = m_release.get_future().share();
        engine::detail::setMixerOpenGateForTesting([released] { released.wait(); });
        // Comes after the gate is set, so that the opening started by the next engine call meets
        // the gate.
        AudioEngine::setBackend(nullptr);
    }
    ~HeldOpening() {
        // Lets a waiting opening go on even when a failed ASSERT leaves the test early, and does
        // so before the gate is taken away.
        release();
        engine::detail::setMixerOpenGateForTesting(nullptr);
    }
    void release() {
        // A second set_value() on a promise throws, and the destructor calls release() again after
        // a test has already done so.
        if (!m_released) {
            m_released = true;
            m_release.set_value();
        }
    }

private:
    std::promise<void> m_release;
    bool m_released = false;
};

// Runs the main thread's posted work until `done` holds (or 5 s pass).
bool drainUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        // The condition is tested before the clock, so work that is already done returns true
        // without draining. A steady clock keeps the limit unaffected by changes to the system
        // time.
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        engine::mainthread::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(AudioEngineTest, TheTrackAskedForWhileTheDeviceOpensStartsWhenItHasOpened) {
    struct Case {
        const char* name;
        std::function<void(int track)> meanwhile;
        bool playing;
        bool paused;
    };
    // Each row gives what happens between the request and the opening, then whether music plays
    // and is paused afterwards. The "paused" row expects both to be true because SDL_mixer counts
    // paused music as playing.
    const Case kCases[] = {
        {"nothing else", [](int) {}, true, false},
        {"paused", [](int) { AudioEngine::pauseAll(); }, true, true},
        {"paused and resumed", [](int) { AudioEngine::pauseAll(); AudioEngine::resumeAll(); }, true, false},
        {"stopped", [](int track) { AudioEngine::stop(track); }, false, false},
        {"all stopped", [](int) { AudioEngine::stopAll(); }, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        {
            // Lives in an inner scope so that the gate is opened and removed before end() shuts
            // the engine down for the next case.
            HeldOpening opening;
            const int track = AudioEngine::play2d("sfx/click.wav", true);
            // The id is handed out while the device is still closed, which is what lets the
            // "stopped" case name its track.
            EXPECT_NE(track, AudioEngine::INVALID_AUDIO_ID);
            c.meanwhile(track);
            EXPECT_EQ(Mix_PlayingMusic(), 0);
            opening.release();
            // A preload waits for the device and whatever waited for it.
            AudioEngine::preload("sfx/click.wav");
            EXPECT_EQ(Mix_PlayingMusic() != 0, c.playing);
            EXPECT_EQ(Mix_PausedMusic() != 0, c.paused);
        }
        AudioEngine::end();
    }
}

TEST_F(AudioEngineTest, BackgroundDecodesWaitForTheDeviceAndAnswerOnceItHasOpened) {
    HeldOpening opening;
    int answers = 0;
    bool playable = false;
    AudioEngine::preloadInBackground("sfx/click.wav", [&](bool ok) {
        ++answers;
        playable = ok;
    });
    // Draining with the gate still closed shows that no answer is already sitting in the main
    // thread's queue.
    engine::mainthread::drain();
    EXPECT_EQ(answers, 0);
    opening.release();
    ASSERT_TRUE(drainUntil([&] { return answers > 0; }));
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(playable);
    EXPECT_NE(AudioEngine::play2d("sfx/click.wav"), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(AudioEngineTest, AnEffectPlayedWhileTheDeviceOpensWaitsForIt) {
    HeldOpening opening;
    // The play below may not return until the device is open, so this thread cannot be the one to
    // release the gate; a second thread does it after 20 ms.
    std::thread releaser([&opening] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        opening.release();
    });
    EXPECT_NE(AudioEngine::play2d("sfx/click.wav"), AudioEngine::INVALID_AUDIO_ID);
    // The thread refers to opening, so it has to finish before that object goes. Destroying an
    // unjoined std::thread would also end the program.
    releaser.join();
}

} // namespace
