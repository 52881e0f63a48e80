/*
 * Drives the static Sounds calls and reads back what reached the audio engine from a recorder that
 * notes events in place of audible playback. Music and effects are compared as short lists of
 * played paths and stops, so both the choice of file and the order count. Sounds, the skin
 * manager, the search paths and the clock are shared by the whole process, so they are reset
 * around the tests. Preloading runs through the main thread queue, which the tests drain by hand
 * to decide when decoding starts.
 */
#include "shell/Sounds.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include "classic/LevelManager.h"
#include "economy/SkinManager.h"
#include "economy/detail/SkinManagerTesting.h"
#include "shell/Settings.h"
#include "shell/detail/SoundsTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = engine::testing::AudioRecorder::Event::Kind;
using Effect = Sounds::EffectType;

// Ends with a slash because its length is also used to cut the folder off recorded paths.
const std::string kResources = TESSERA_SOURCE_DIR "/resources/";

// The packaged resources and catalogue, a fresh writable folder, the audio recorder; the skin manager and the
// sounds as at process start.
class SoundsTest : public ::testing::Test {
protected:
    // The old search paths are saved before they are replaced. The skin manager and the sounds are
    // reset so that state left by an earlier test, such as the current track, cannot change which
    // calls are recorded.
    void SetUp() override {
        m_oldSearchPaths = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({kResources});
        LevelManager::shared()->curLevel = 1;
        resetSkinManagerForTesting();
        resetSoundsForTesting();
        m_audio = engine::testing::AudioRecorder::install();
    }

    // Puts the process-wide state back, the search paths last, so that later tests in the same
    // process find what was there before.
    void TearDown() override {
        resetSoundsForTesting();
        resetSkinManagerForTesting();
        engine::AudioEngine::end();
        engine::FileUtils::shared().setSearchPaths(m_oldSearchPaths);
    }

    // The resource name of each Play, Stop as "stop", in order.
    std::vector<std::string> calls() const {
        // Other kinds of event, such as Preload, are left out, so tests that preload can still
        // compare plain lists of playbacks.
        std::vector<std::string> out;
        for (const auto& e : m_audio->events()) {
            if (e.kind == Kind::Play) {
                // A looping play of kResources followed by sfx/bg_game.mp3 becomes
                // "sfx/bg_game.mp3 loop". The cut is by length, so it relies on played paths
                // starting with kResources.
                out.push_back(e.path.substr(kResources.size()) + (e.loop ? " loop" : ""));
            } else if (e.kind == Kind::Stop) {
                out.emplace_back("stop");
            }
        }
        return out;
    }

    engine::testing::TempDir m_dir;
    std::shared_ptr<engine::testing::AudioRecorder> m_audio;
    std::vector<std::string> m_oldSearchPaths;
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(SoundsTest, SameKindTwicePlaysTheTrackOnce) {
    Sounds::playBackgroundMusic(false);
    Sounds::playBackgroundMusic(false);
    EXPECT_EQ(calls(), (Calls{"sfx/bg_game.mp3 loop"}));
}

TEST_F(SoundsTest, KindChangeStopsTheTrackThenPlaysTheOther) {
    Sounds::playBackgroundMusic(false);
    Sounds::playBackgroundMusic(true);
    Sounds::playBackgroundMusic(false);
    EXPECT_EQ(calls(),
              (Calls{"sfx/bg_game.mp3 loop", "stop", "sfx/tetris_bg.mp3 loop", "stop", "sfx/bg_game.mp3 loop"}));
    // The list shows the order of calls; this shows that no earlier track is left running beside
    // the last one.
    EXPECT_EQ(m_audio->playing().size(), 1u);
}

TEST_F(SoundsTest, MusicOffDoesNothingAlsoForAKindChange) {
    Sounds::playBackgroundMusic(false);
    // Writes the stored value alone, unlike Settings::setMusicOn, which also stops the music. The
    // running track therefore gets no stop here.
    Settings::set(Settings::kMusicOn, false);
    Sounds::playBackgroundMusic(true);
    EXPECT_EQ(calls(), (Calls{"sfx/bg_game.mp3 loop"}));
}

TEST_F(SoundsTest, MusicSwitchStopsAndRestartsTheClassicTrack) {
    Sounds::playBackgroundMusic(true);
    // Does more than store the flag: the stop in the expected list comes from this call. Switching
    // on again starts bg_game.mp3, although tetris_bg.mp3 was playing before.
    Settings::setMusicOn(false);
    EXPECT_FALSE(Settings::isMusicOn(true));
    Settings::setMusicOn(true);
    EXPECT_EQ(calls(), (Calls{"sfx/tetris_bg.mp3 loop", "stop", "sfx/bg_game.mp3 loop"}));
}

TEST_F(SoundsTest, ChristmasSkinPlaysTheChristmasTrackAndAChangeOfSkinRestartsTheMusic) {
    SkinManager* skins = SkinManager::shared();
    Sounds::playBackgroundMusic(false);
    // No music call follows the skin changes, so the stops and new tracks in the expected list
    // come from the changes themselves.
    skins->setPermanent(skins->getChristmasSkin());
    ASSERT_TRUE(skins->isChristmasSkin());
    skins->setDefaultSkin();
    EXPECT_EQ(calls(),
              (Calls{"sfx/bg_game.mp3 loop", "stop", "sfx/christmas.mp3 loop", "stop", "sfx/bg_game.mp3 loop"}));
}

TEST_F(SoundsTest, ChristmasChosenAtStartPlaysTheChristmasTrack) {
    // Stored before the first use of the skin manager in this test, which SetUp has reset, so the
    // skin is picked up from the setting as at a start.
    Settings::set(Settings::kSkin, SkinManager::kChristmasSkinId);
    Sounds::playBackgroundMusic(false);
    EXPECT_EQ(calls(), (Calls{"sfx/christmas.mp3 loop"}));
}

TEST_F(SoundsTest, SoundOffPlaysNothingAndRemembersNoId) {
    Settings::set(Settings::kSoundOn, false);
    Sounds::playEffect(Effect::Click, false);
    // With no playback remembered there is nothing to stop, so not even a stop event may appear.
    Sounds::stopEffect(Effect::Click);
    EXPECT_TRUE(m_audio->events().empty());
}

TEST_F(SoundsTest, StopEffectStopsItsLastPlaybackOnce) {
    Sounds::playEffect(Effect::GameFill, false);
    Sounds::playEffect(Effect::GameFill, false);
    // Both playbacks are of the same effect, so the id is what tells them apart; the stop has to
    // carry the later one.
    const int last = m_audio->events().back().id;
    Sounds::stopEffect(Effect::GameFill);
    // The first stop uses up the remembered id, so this one does nothing. GameDrop below was not
    // played at all, so its stop does nothing either.
    Sounds::stopEffect(Effect::GameFill);
    Sounds::stopEffect(Effect::GameDrop);
    EXPECT_EQ(calls(), (Calls{"sfx/skin_classic/e_game_fill.mp3", "sfx/skin_classic/e_game_fill.mp3", "stop"}));
    EXPECT_EQ(m_audio->events().back().id, last);
}

TEST_F(SoundsTest, SkinnedEffectsOfTheChristmasSkinShareTheComboFolder) {
    SkinManager::shared()->setActive(SkinManager::shared()->getChristmasSkin());
    const std::string comboFolder = "sfx/skin_christmas/";
    // rfind with position 0 can match only at the start, so a result of 0 means the path begins
    // with the folder.
    ASSERT_EQ(Sounds::getEffectPath(Effect::ChristmasCombo).rfind(comboFolder, 0), 0u);
    for (Effect e : {Effect::GameFill, Effect::GameFillRow, Effect::GameDrop, Effect::RestartFrame,
                     Effect::RestartBoardGoingDown, Effect::RestartBoardGoingUp, Effect::GenerateShapes}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(Sounds::getEffectPath(e).rfind(comboFolder, 0), 0u);
    }
}

TEST_F(SoundsTest, EveryEffectOfEveryPackagedSkinAndEveryTrackIsPackaged) {
    SkinManager* skins = SkinManager::shared();
    for (Skin* skin : skins->getSkins().raw()) {
        SCOPED_TRACE(skin->getString("name"));
        skins->setActive(skin);
        // Casts each index from 0 to kEffectCount - 1 to an effect, so the enumerators must stay
        // consecutive from 0 for the loop to cover them.
        for (int i = 0; i < Sounds::kEffectCount; ++i) {
            const std::string path = Sounds::getEffectPath(static_cast<Effect>(i));
            EXPECT_TRUE(engine::FileUtils::shared().isFileExist(path)) << path;
        }
    }
    for (const char* track : {"sfx/bg_game.mp3", "sfx/christmas.mp3", "sfx/tetris_bg.mp3"}) {
        EXPECT_TRUE(engine::FileUtils::shared().isFileExist(track)) << track;
    }
}

TEST_F(SoundsTest, PreloadAsksForAllEffectsOfTheActiveSkinAfterTheFirstFrame) {
    engine::testing::LogCapture log;
    Sounds::preloadEffects();
    auto preloads = [this] {
        size_t count = 0;
        for (const auto& e : m_audio->events()) {
            count += e.kind == Kind::Preload ? 1 : 0;
        }
        return count;
    };
    // Work queued while the queue is drained waits for the next drain. That is why the first one
    // yields no preloads and the second yields them all.
    engine::mainthread::drain(); // the first frame
    EXPECT_EQ(preloads(), 0u);
    engine::mainthread::drain();
    EXPECT_EQ(preloads(), static_cast<size_t>(Sounds::kEffectCount));
    EXPECT_FALSE(log.contains("cannot preload"));
}

TEST_F(SoundsTest, AnEffectAskedForBeforeItIsReadyPlaysWhenReadyUnlessTooLate) {
    struct Case {
        const char* name;
        double waited; // seconds from the ask to the decoder's answer
        bool plays;
    };
    const Case kCases[] = {{"in time", 0.05, true}, {"just in time", 0.19, true}, {"too late", 0.5, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case starts over: without the reset, effects made ready in one round would play at
        // once in the next.
        resetSoundsForTesting();
        m_audio->clear();
        // Keeps the decoder's answers back until finishPreloads, so the test decides how long an
        // effect waits.
        m_audio->holdPreloads();
        engine::testing::LogCapture log;
        // The steady clock is pinned, so waiting is a matter of numbers: asked at 100.0 and
        // answered at 100.19 still plays, answered at 100.5 does not.
        engine::steadyclock::setForTesting(100.0);
        Sounds::preloadEffects();
        Sounds::playEffect(Effect::Click, false); // before the decoding even started
        engine::mainthread::drain();
        engine::mainthread::drain();
        Sounds::playEffect(Effect::Click, false);
        EXPECT_EQ(calls(), Calls{});
        engine::steadyclock::setForTesting(100.0 + c.waited);
        m_audio->finishPreloads();
        // Both asks are kept, the one from before decoding and the one during it, so two plays
        // come out together. When they are too late neither plays, and the log holds a single
        // "dropped" line for the effect.
        EXPECT_EQ(calls(), c.plays ? (Calls{"sfx/e_common_click.mp3", "sfx/e_common_click.mp3"}) : Calls{});
        EXPECT_EQ(log.count("dropped"), c.plays ? 0u : 1u);
        // Once ready, an effect plays at once.
        Sounds::playEffect(Effect::Click, false);
        // One more than before: 2 + 1 in time, 0 + 1 when too late. A dropped ask does not keep
        // the effect from playing later.
        EXPECT_EQ(calls().size(), c.plays ? 3u : 1u);
    }
    // The pinned time is global, so it is released for the tests that follow.
    engine::steadyclock::setForTesting(std::nullopt);
}

TEST_F(SoundsTest, AWaitingEffectStoppedOrSilencedDoesNotPlay) {
    m_audio->holdPreloads();
    Sounds::preloadEffects();
    engine::mainthread::drain();
    engine::mainthread::drain();
    Sounds::playEffect(Effect::Click, false);
    Sounds::playEffect(Effect::DoneButton, false);
    // Three ways to stay silent: Click is stopped while it waits, DoneButton is still waiting when
    // sound goes off, and NewSkin is asked for with sound already off.
    Sounds::stopEffect(Effect::Click);
    Settings::set(Settings::kSoundOn, false);
    Sounds::playEffect(Effect::NewSkin, false);
    m_audio->finishPreloads();
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(SoundsTest, BackgroundPausesEverythingAndKeepsTheMusicState) {
    Sounds::playBackgroundMusic(false);
    Sounds::applicationDidEnterBackground();
    EXPECT_TRUE(m_audio->isPaused());
    Sounds::applicationWillEnterForeground();
    EXPECT_FALSE(m_audio->isPaused());
    // Asking for the same kind after the return adds no second play, so the pause has not cleared
    // the record of the current track.
    Sounds::playBackgroundMusic(false);
    EXPECT_EQ(calls(), (Calls{"sfx/bg_game.mp3 loop"}));
}
