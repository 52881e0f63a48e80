#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using engine::AudioEngine;
using Kind = engine::testing::AudioRecorder::Event::Kind;

// 0.05 s of 16-bit mono silence at 22050 Hz.
std::string makeWav() {
    const uint32_t samples = 1102;
    const uint32_t dataSize = samples * 2;
    std::string wav;
    auto u32 = [&](uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav += "RIFF";
    u32(36 + dataSize);
    wav += "WAVEfmt ";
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
    EXPECT_EQ(log.count("sfx/none.mp3"), 2u);
    EXPECT_TRUE(recorder->events().empty());
}

TEST_F(AudioEngineTest, MixerPlaysOnTheDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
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
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("not audio", dir.file("sfx/bad.wav")));
    engine::testing::LogCapture log;
    EXPECT_EQ(AudioEngine::play2d("sfx/bad.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(log.contains("bad.wav"));
}

} // namespace
