#pragma once

#include <string>

/// The game's audio over the engine's audio engine: the 31 effects and one looping background track.
/// The setting "sound" gates effects, "music" the track. Effect files holding "%s" are taken from the active
/// skin's folder: "%s" becomes "skin_" + the skin's "name". Main thread only.
class Sounds {
public:
    Sounds() = delete;

    /// Indexes into the effect table; the streaks (StreakCombo1 + n) are consecutive.
    enum class EffectType : int {
        Click = 0,
        GameFill = 1,
        GameFillRow = 2,
        GameDrop = 3,
        NewRecord = 4,
        GameContinue = 5,
        GameDone = 6,
        DoneButton = 7,
        DoneExp = 8,
        DoneTailing = 9,
        CollectCoins = 10,
        NewSkin = 11,
        LevelUp = 12,
        PointsUp = 13,
        TangramUnlockPicture = 14,
        RestartFrame = 15,
        RestartBoardGoingDown = 16,
        RestartBoardGoingUp = 17,
        GenerateShapes = 18,
        Revival = 19,
        TangramDone = 20,
        StreakCombo1 = 21,
        StreakCombo2 = 22,
        StreakCombo3 = 23,
        StreakCombo4 = 24,
        StreakCombo5 = 25,
        StreakCombo6 = 26,
        StreakCombo7 = 27,
        ChristmasCombo = 28,
        TetrisRotate = 29,
        TetrisFill = 30,
    };
    static constexpr int kEffectCount = 31;

    /// The file of an effect for the active skin ("sfx/skin_<name>/e_game_fill.mp3").
    [[nodiscard]] static std::string getEffectPath(EffectType type);

    /// Preloads every effect for the active skin (a later skin change does not preload again), on the IO queue
    /// from the frame after the next one: the first frame does not wait for the decoder.
    static void preloadEffects();
    /// Nothing with sound off; otherwise plays at volume 1 and remembers the id for stopEffect. An effect
    /// still being preloaded plays when it is ready, or not at all when that is more than 0.2 s after the call
    /// (logged once).
    static void playEffect(EffectType type, bool loop);
    /// Stops the effect's last playback, if one is remembered.
    static void stopEffect(EffectType type);

    /// Nothing with music off or while the same kind plays. Tetris plays "sfx/tetris_bg.mp3"; the classic
    /// kind "sfx/christmas.mp3" with the Christmas skin, else "sfx/bg_game.mp3".
    static void playBackgroundMusic(bool tetris);
    static void stopBackgroundMusic();

    /// Pause and resume everything playing, effects included; the music state stays.
    static void pauseMusic();
    static void resumeMusic();
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
};
