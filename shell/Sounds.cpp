/*
 * Plays effects and one background track through the audio engine, each behind its stored switch.
 * preloadEffects lists the effect files as loading and has them decoded after the first frames;
 * meanwhile playEffect queues a request for a listed file, and onDecoded plays it or drops it as
 * too late. A file that is not listed plays directly. The ids of started sounds are kept in one
 * shared State, which the stop methods use.
 */
#include "shell/Sounds.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"

#include "economy/SkinManager.h"
#include "shell/Settings.h"
#include "shell/detail/SoundsTesting.h"

#include <array>
#include <map>
#include <set>
#include <vector>

namespace {

// Indexed by the value of EffectType, so the order must follow the enum. A raised kEffectCount
// without a new row here still compiles and leaves a null pointer at the end. "%s" stands for the
// active skin's folder.
constexpr std::array<const char*, Sounds::kEffectCount> kEffectFiles = {
    "sfx/e_common_click.mp3",
    "sfx/%s/e_game_fill.mp3",
    "sfx/%s/e_game_fill_row.mp3",
    "sfx/%s/e_game_drop.mp3",
    "sfx/e_game_new_record.mp3",
    "sfx/e_game_continue.mp3",
    "sfx/e_game_done.mp3",
    "sfx/e_done_button.mp3",
    "sfx/e_done_exp.mp3",
    "sfx/e_done_tailing.mp3",
    "sfx/e_common_collect_coins.mp3",
    "sfx/e_common_new_skin.mp3",
    "sfx/e_common_level_up.mp3",
    "sfx/e_common_points_up.mp3",
    "sfx/e_tangram_unlock_pic.mp3",
    "sfx/%s/restart_frame.mp3",
    "sfx/%s/restart_board_goingdown.mp3",
    "sfx/%s/restart_board_goingup.mp3",
    "sfx/%s/e_game_generate_shapes.mp3",
    "sfx/e_game_revival.mp3",
    "sfx/e_tangram_done.mp3",
    "sfx/combo/e_game_streak_1.mp3",
    "sfx/combo/e_game_streak_2.mp3",
    "sfx/combo/e_game_streak_3.mp3",
    "sfx/combo/e_game_streak_4.mp3",
    "sfx/combo/e_game_streak_5.mp3",
    "sfx/combo/e_game_streak_6.mp3",
    "sfx/combo/e_game_streak_7.mp3",
    "sfx/skin_christmas/e_game_combo.mp3",
    "sfx/tetris_rotate.mp3",
    "sfx/tetris_fill.mp3",
};

constexpr const char* kTetrisTrack = "sfx/tetris_bg.mp3";
constexpr const char* kChristmasTrack = "sfx/christmas.mp3";
constexpr const char* kClassicTrack = "sfx/bg_game.mp3";

// A play asked for before its effect was decoded: it waits, unless it would come later than this.
constexpr double kMostLateSeconds = 0.2;

struct Waiting {
    Sounds::EffectType type;
    double askedAt = 0; // steady clock
};

struct State {
    // The id of the latest play of each type; a new play replaces it, so stopEffect reaches that
    // one.
    std::map<Sounds::EffectType, int> effectIds;
    /// Effect files whose background decode has not answered yet, with the plays waiting for each.
    std::map<std::string, std::vector<Waiting>> loading;
    bool lateLogged = false;
    /// Bumped by the testing reset, so that answers to an earlier state's decodes are dropped.
    int generation = 0;
    // The kind of track last asked for. It keeps its value while the music is stopped, and
    // musicPlaying alone tells whether musicId is in use.
    bool tetris = false;
    bool musicPlaying = false;
    int musicId = engine::AudioEngine::INVALID_AUDIO_ID;
};

State& state() {
    // Made on first use and never deleted, so a callback that comes while the program is ending
    // still finds it.
    static auto* s = new State();
    return *s;
}

std::string skinFolder() {
    return "skin_" + activeSkinOrEmpty().getString("name");
}

// With the folder "skin_christmas", "sfx/%s/e_game_fill.mp3" becomes
// "sfx/skin_christmas/e_game_fill.mp3"; a path without "%s" comes back unchanged. A type outside
// the table makes at() throw.
std::string pathFor(Sounds::EffectType type, const std::string& folder) {
    std::string path = kEffectFiles.at(static_cast<size_t>(type));
    const size_t at = path.find("%s");
    if (at != std::string::npos) {
        path.replace(at, 2, folder);
    }
    return path;
}

void playNow(Sounds::EffectType type, const std::string& path, bool loop) {
    const int id = engine::AudioEngine::play2d(path, loop, 1.0f);
    // A play that failed leaves the id of the previous one in place.
    if (id == engine::AudioEngine::INVALID_AUDIO_ID) {
        return;
    }
    state().effectIds[type] = id;
}

void onDecoded(const std::string& path) {
    State& s = state();
    auto it = s.loading.find(path);
    if (it == s.loading.end()) {
        return;
    }
    // The entry leaves the map before anything is played: from here on playEffect no longer queues
    // for this file, and the loop runs over a list of its own.
    const std::vector<Waiting> waiting = std::move(it->second);
    s.loading.erase(it);
    const double now = engine::steadyclock::now();
    for (const Waiting& w : waiting) {
        // Asked for at 10.00 s, an effect decoded at 10.15 still plays, while one decoded at 10.25
        // is dropped. Only the first drop is logged.
        if (now - w.askedAt > kMostLateSeconds) {
            if (!s.lateLogged) {
                s.lateLogged = true;
                engine::logAt(engine::LogLevel::Info, "Sounds: '%s' was ready %.0f ms after it was asked for; dropped",
                              path.c_str(), (now - w.askedAt) * 1000.0);
            }
            continue;
        }
        // The switch may have gone off while the effect waited.
        if (Settings::getBool(Settings::kSoundOn, true)) {
            playNow(w.type, path, false);
        }
    }
}

void startDecoding(int generation) {
    if (generation != state().generation) {
        return;
    }
    // The paths are copied because onDecoded erases from loading; an answer that came during a
    // loop over the map itself would break that loop.
    std::vector<std::string> paths;
    for (const auto& [path, waiting] : state().loading) {
        paths.push_back(path);
    }
    for (const std::string& path : paths) {
        // The success flag is ignored on purpose of the flow: a failed decode also has to take the
        // path out of loading, or later plays of it would wait for an answer that never comes.
        engine::AudioEngine::preloadInBackground(path, [path, generation](bool) {
            if (generation == state().generation) {
                onDecoded(path);
            }
        });
    }
}

} // namespace

void resetSoundsForTesting() {
    // Saved first, since the fresh State starts again at 0; the number must keep growing for old
    // answers to be told apart.
    const int generation = state().generation;
    state() = State();
    state().generation = generation + 1;
}

std::string Sounds::getEffectPath(EffectType type) {
    return pathFor(type, skinFolder());
}

void Sounds::preloadEffects() {
    State& s = state();
    const std::string folder = skinFolder();
    for (int i = 0; i < kEffectCount; ++i) {
        // A path already listed keeps its waiting plays. The paths are those of the skin active
        // now; after a change of skin, that skin's own files are not listed and play directly.
        s.loading.try_emplace(pathFor(static_cast<EffectType>(i), folder));
    }
    // Posted from the first drain, the decoding starts at the second: after the first frame is drawn.
    const int generation = s.generation;
    engine::mainthread::post([generation] { engine::mainthread::post([generation] { startDecoding(generation); }); });
}

void Sounds::playEffect(EffectType type, bool loop) {
    if (!Settings::getBool(Settings::kSoundOn, true)) {
        return;
    }
    const std::string path = getEffectPath(type);
    // A looping effect streams; it needs no decoded copy.
    auto loading = state().loading.find(path);
    if (!loop && loading != state().loading.end()) {
        loading->second.push_back({type, engine::steadyclock::now()});
        return;
    }
    playNow(type, path, loop);
}

// Plays still waiting for their decode are dropped as well, or the effect would sound after it was
// stopped. Their entries stay in loading, because the decode itself goes on.
void Sounds::stopEffect(EffectType type) {
    for (auto& [path, waiting] : state().loading) {
        std::erase_if(waiting, [type](const Waiting& w) { return w.type == type; });
    }
    auto& ids = state().effectIds;
    auto it = ids.find(type);
    if (it == ids.end()) {
        return;
    }
    engine::AudioEngine::stop(it->second);
    ids.erase(it);
}

void Sounds::playBackgroundMusic(bool tetris) {
    if (!Settings::isMusicOn(true)) {
        return;
    }
    State& s = state();
    // The same kind of track is already running, so it goes on without starting over.
    if (tetris == s.tetris && s.musicPlaying) {
        return;
    }
    if (tetris != s.tetris) {
        s.tetris = tetris;
        if (s.musicPlaying) {
            // Clears musicPlaying and the old id, so the old track has ended before play2d starts
            // the other and its id is not lost.
            stopBackgroundMusic();
        }
    }
    const char* track = kClassicTrack;
    if (tetris) {
        track = kTetrisTrack;
    } else if (SkinManager::shared()->isChristmasSkin()) {
        track = kChristmasTrack;
    }
    s.musicId = engine::AudioEngine::play2d(track, true, 1.0f);
    // A track that could not start is not playing: the next call tries again.
    s.musicPlaying = s.musicId != engine::AudioEngine::INVALID_AUDIO_ID;
}

void Sounds::stopBackgroundMusic() {
    State& s = state();
    if (!s.musicPlaying) {
        return;
    }
    engine::AudioEngine::stop(s.musicId);
    s.musicPlaying = false;
    s.musicId = engine::AudioEngine::INVALID_AUDIO_ID;
}

// Pauses every sound, effects included, not just the music. musicPlaying stays true, so a request
// for the same kind of track does not start a second one meanwhile.
void Sounds::pauseMusic() {
    engine::AudioEngine::pauseAll();
}

void Sounds::resumeMusic() {
    engine::AudioEngine::resumeAll();
}

// The ids and flags in State stay as they are, so the sounds continue from where they were when
// the app returns.
void Sounds::applicationDidEnterBackground() {
    engine::AudioEngine::pauseAll();
}

void Sounds::applicationWillEnterForeground() {
    engine::AudioEngine::resumeAll();
}
