#pragma once

#include <limits>
#include <string>

/// The game's one entry to stored settings, over the engine's key-value store ("keyvalue.bin" in the
/// writable directory). A default is never stored; each reader passes its own. Every set schedules the
/// store's write on the IO queue (a burst of sets is one write) and returns without waiting for the disk.
/// Main thread only.
///
/// Constant names and stored keys often differ (kFirstUse is "first"): the key string is what is stored.
class Settings {
public:
    Settings() = delete;

    /// The stored value, or `defaultValue` when the key is absent.
    [[nodiscard]] static bool getBool(const std::string& key, bool defaultValue);
    [[nodiscard]] static int getInt(const std::string& key, int defaultValue);
    /// The highest stored count that one more increment cannot overflow.
    static constexpr int kCountMax = std::numeric_limits<int>::max() - 1;
    /// For a stored number used as an index, a count or a bound: the stored value when it lies in
    /// [minValue, maxValue], else `defaultValue` (an edited or damaged file) with a log line.
    [[nodiscard]] static int getInt(const std::string& key, int defaultValue, int minValue, int maxValue);
    /// Empty when absent.
    [[nodiscard]] static std::string getString(const std::string& key);

    static void set(const std::string& key, bool value);
    static void set(const std::string& key, int value);
    static void set(const std::string& key, const std::string& value);
    /// Without it a string literal would pick the bool overload.
    static void set(const std::string& key, const char* value);

    /// getBool("music", defaultValue).
    [[nodiscard]] static bool isMusicOn(bool defaultValue);
    /// Stores "music", then starts the classic (or Christmas) track when on, stops the music when off.
    static void setMusicOn(bool on);

    /// Removes every stored value (also keys that Settings does not name, like "lang") and writes the empty
    /// store before it returns.
    static void clearAllData();

    static constexpr const char* kMusicOn = "music";
    static constexpr const char* kSoundOn = "sound";
    static constexpr const char* kVibrateOn = "vibrate";
    /// Seconds since the epoch as a signed 32-bit integer: overflows in January 2038.
    static constexpr const char* kFirstLaunchTime = "firstLT";
    static constexpr const char* kFirstInstallVersion = "first_install_version";
    static constexpr const char* kAccumulateTime = "acTime";
    static constexpr const char* kLoginDays = "active_day";
    static constexpr const char* kStreakLoginDays = "streakLoginDays";
    static constexpr const char* kMaxStreakLoginDays = "maxStreakLoginDays";
    static constexpr const char* kFirstUse = "first";
    static constexpr const char* kFirstTangram = "first_tangram";
    static constexpr const char* kFirstFill = "first_fill";
    static constexpr const char* kFirstGiftAd = "first_gift_ad";
    static constexpr const char* kFirstPiggyFull = "first_piggy_full";
    static constexpr const char* kFirstClear = "first_clear";
    /// Seconds since the epoch, 32-bit: see kFirstLaunchTime.
    static constexpr const char* kLastLaunchTime = "lastLaunch";
    /// Seconds since the epoch, 32-bit: see kFirstLaunchTime.
    static constexpr const char* kLastViewDailyTask = "last_view_daily_task";
    static constexpr const char* kLastUploadRecordsSuccess = "last_upload_records_success";
    static constexpr const char* kWatchAdsCount = "watch_ads_count";
    static constexpr const char* kFinishCount = "finish_count";
    static constexpr const char* kDailyFinishCount = "daily_finish_count";
    static constexpr const char* kDailyScore = "daily_score_get";
    static constexpr const char* kTetrisFinish = "tetris_finish";
    static constexpr const char* kRateUsClicked = "rate_us_clicked";
    static constexpr const char* kRateUsShownCount = "rate_us_count";
    static constexpr const char* kFBLikeShow = "facebook_like_us_show";
    static constexpr const char* kFirstFBLike = "first_fb_like";
    static constexpr const char* kFirstInsFollow = "first_ins_follow";
    static constexpr const char* kFirstFBShow = "first_fb_show";
    static constexpr const char* kFirstInsShow = "first_ins_show";
    static constexpr const char* kHaveAllowTrackingTask = "have_allow_tracking_task";
    static constexpr const char* kCurLevel = "cur_level";
    static constexpr const char* kCurLevelScore = "cur_level_score";
    static constexpr const char* kCurLevelConfig = "cur_level_config";
    static constexpr const char* kGameMoreGameClick = "game_more_game_click";
    static constexpr const char* kAcceptPrivacy = "terms_confirm";
    static constexpr const char* kSkin = "skin";
    static constexpr const char* kSkinChristmasCount = "skin_christmas_count";
    /// Seconds since the epoch, 32-bit: see kFirstLaunchTime.
    static constexpr const char* kSkinChristmasLastTime = "skin_christmas_lasttime";
    static constexpr const char* kChallengePuzzleIndex = "challenge_puzzle_index";
    static constexpr const char* kFirstEnterLeaderBoard = "first_enter_leaderboard";
    static constexpr const char* kLeaderBoardHint = "leaderboard_hint";
    static constexpr const char* kLoginGuideShownCount = "login_guide_count";

    // Declared for stored data of earlier versions; nothing reads or writes them now.
    static constexpr const char* kFirstEditProfile = "first_edit_profile";
    static constexpr const char* kFirstGameOver = "first_game_over";
    static constexpr const char* kFirstShowNewModelDialog = "kFirstShowNewModelDialog";
    static constexpr const char* kFirstGetKeys = "kFirstGetKeys";
    static constexpr const char* kFirstReward = "first_reward";
    static constexpr const char* kFirstGroup10 = "first_group_10";
    static constexpr const char* kFirstGroup11 = "first_group_11";
    static constexpr const char* kFirstGroup12 = "first_group_12";
    static constexpr const char* kFirst100Score = "first_100_score";
    static constexpr const char* kLastBreakRecords = "last_break_records";
    static constexpr const char* kRateUsScore = "rate_us_score";
    static constexpr const char* kHasAllowTrackingReward = "has_allow_tracking_reward";
    static constexpr const char* kGdprStatus = "gdprStatus";
    static constexpr const char* kGdprShowCount = "gdprShowCount";
    static constexpr const char* kNewPlayerKeyProtect = "new_player_key_protect";
};
