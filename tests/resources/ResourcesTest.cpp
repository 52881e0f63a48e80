// The packaged art as the game loads it: every picture name the code looks up, the nine-slice pictures,
// the batched groups, each skin's folder, particle files, skeletons, bitmap fonts and sounds.
#include "engine/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/Harness.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::FileUtils;
using engine::SpriteFrameCache;

// loadGameSheets loads these in this order, and the frame name test records them as the owners of
// their names. A skin's own two sheets are not listed, because their paths come from
// config/skins.json.
const char* const kSharedSheets[] = {"res/main.plist", "res/card.plist", "res/shop.plist", "res/tangram.plist",
                                     "res/artword_en.plist"};

// One entry of config/skins.json, cut down to what the tests need. path is joined to file names
// with no separator, so it must bring its own trailing slash. ui is a sheet path without its
// extension, since ".plist" is appended to it.
struct SkinInfo {
    int id = 0;
    std::string name, path, ui;
    // Decorations are numbered from 1, so a count of 3 makes the tests look for blocks/block_1_*
    // to blocks/block_3_* and for clear_1.plist to clear_3.plist.
    int decorCount = 1;
    // Above 1, the skin must also have a get/get_skin_<id>.png frame; at 1 that picture is not
    // asked for.
    int unlockLevel = 1;
};

// Points the process-wide file lookup at the project's art for the length of one test, then
// restores it and empties the shared caches. The static helpers depend on the search paths that
// SetUp installs, so they must be called from a test body, not earlier.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Search paths belong to the shared FileUtils and outlive this fixture, so the old list is
        // kept for TearDown to put back.
        m_paths = FileUtils::shared().getSearchPaths();
        // Both macros must expand to string literals, because the path is built by literal
        // concatenation. Two roots are given, one in the source tree and one in the build tree, so
        // a name may be found in either.
        FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
    }
    void TearDown() override {
        // The caches outlive the test. Without emptying them, a frame loaded by one test could
        // satisfy a lookup in the next one, which never loaded that sheet.
        SpriteFrameCache::shared().removeSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        FileUtils::shared().setSearchPaths(m_paths);
    }

    static std::vector<SkinInfo> skins() {
        // The last argument turns parse exceptions off. Bad or empty text gives a discarded value,
        // which is_array() below rejects.
        const nlohmann::json doc =
            nlohmann::json::parse(FileUtils::shared().getStringFromFile("config/skins.json"), nullptr, false);
        std::vector<SkinInfo> out;
        if (!doc.is_array()) {
            // ASSERT macros return without a value and so cannot be used in a function that
            // returns a vector. This marks the test as failed and hands back an empty list.
            ADD_FAILURE() << "config/skins.json is not an array";
            return out;
        }
        for (const auto& entry : doc) {
            // Every entry must have a "config" object: operator[] on a const value does not add a
            // missing key. The value() calls below do cope with a missing key, by taking their
            // default, but they throw if the key holds another type.
            const auto& c = entry["config"];
            SkinInfo s;
            s.id = entry.value("id", 0);
            s.name = c.value("name", "");
            s.path = c.value("path", "");
            s.ui = c.value("ui", "");
            // The counts are stored as strings, such as "4", so they are read as text and then
            // converted. std::stoi throws on text that does not start with a number, and an absent
            // key gives "1".
            s.decorCount = std::stoi(c.value("blockDecorCount", "1"));
            s.unlockLevel = std::stoi(c.value("unlockLevel", "1"));
            out.push_back(s);
        }
        return out;
    }

    // The shared sheets and the default skin's, as the game has them after the splash.
    void loadGameSheets() {
        // A failed ASSERT in this helper leaves only the helper. The calling test goes on and then
        // reports the frames it cannot find.
        for (const char* sheet : kSharedSheets) {
            ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
        }
        // The default skin is taken by position, as the first entry of the array, not by its id,
        // so the order in the file matters. at() throws on an empty list instead of reading past
        // its end.
        const SkinInfo skin = skins().at(0);
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile(skin.path + "images.plist"));
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile(skin.ui + ".plist"));
    }

    // Frame size, else the image file's; zero when neither exists.
    static engine::Size pictureSize(const std::string& name) {
        // A loaded frame wins over a file of the same name, so the answer depends on which sheets
        // the test has loaded so far.
        if (engine::SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name)) {
            return frame->getOriginalSize();
        }
        engine::RefPtr<engine::Image> image(new engine::Image());
        // The new image carries its creator's reference and the RefPtr holds another. Giving up
        // the first leaves the RefPtr as sole owner, so the image is freed on return.
        image->release();
        // The file is actually decoded, so a picture that exists but cannot be read also ends up
        // with the zero size below.
        if (FileUtils::shared().isFileExist(name) && image->initWithImageFile(name)) {
            return {static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())};
        }
        // Callers compare with greater-than, so a missing picture fails their check without a
        // separate test for existence.
        return {0, 0};
    }

    // Reads the names straight from the plist and leaves SpriteFrameCache alone, so sheets can be
    // compared with each other without being loaded.
    static std::set<std::string> frameNames(const std::string& plist) {
        std::set<std::string> names;
        const engine::PlistValue root = engine::readPlistFile(plist);
        for (const auto& [name, frame] : root["frames"].asDict()) {
            names.insert(name);
        }
        return names;
    }

    // Being a member, it is built before SetUp and destroyed after TearDown, so it still exists
    // while the caches are emptied. The particle and skeleton tests use it to run a scene and to
    // step time.
    engine::testing::Harness harness;
    std::vector<std::string> m_paths;
};

// Names the code looks up in every skin: F! (must be a frame) or either a frame or a file.
std::vector<std::pair<std::string, bool>> namedPictures() {
    // The flag in each pair is true when only a frame will do, and false when a separate image
    // file is accepted too.
    std::vector<std::pair<std::string, bool>> n;
    auto frameOnly = [&](const std::string& s) { n.emplace_back(s, true); };
    auto either = [&](const std::string& s) { n.emplace_back(s, false); };
    for (const char* s : {"avatar/img_portrait_bg.png",
                          "avatar/img_portrait_up.png",
                          "big_lv/frame_bottom.png",
                          "big_lv/frame_left.png",
                          "big_lv/frame_right.png",
                          "big_lv/frame_top.png",
                          "big_lv/icon_blockpuzzle.png",
                          "big_lv/icon_clock.png",
                          "big_lv/icon_lock.png",
                          "big_lv/light.png",
                          "blocks/block_hint.png",
                          "blocks/block_shadow.png",
                          "blocks/cube_light.png",
                          "bonus/img_light_m.png",
                          "bonus/img_rotate.png",
                          "calendar/selector.png",
                          "common/btn_slashlight.png",
                          "common/coin.png",
                          "common/ic_coin_amount.png",
                          "common/line.png",
                          "common/red_dot.png",
                          "daily_task/icon_coin.png",
                          "daily_task/icon_rotate.png",
                          "dialog/popup_box.png",
                          "dialog/popup_box_title.png",
                          "dialog/popup_mask.png",
                          "done/done_light_boom.png",
                          "done/img_crown.png",
                          "game/btn_label_number.png",
                          "game/btn_label_plus.png",
                          "game/btn_tools_on.png",
                          "game/drawer_light.png",
                          "game/drawer_splashlight.png",
                          "game/ic_fly_coin.png",
                          "game/ic_rotate_big.png",
                          "game/img_bar.png",
                          "game/score_light.png",
                          "game/shadow_scale.png",
                          "game/shadow_scale_mask.png",
                          "ic_close_white.png",
                          "language/select_box_click.png",
                          "language/select_box_nor.png",
                          "level/icon_ad.png",
                          "level/img_bubble.png",
                          "level/img_light_exp.png",
                          "level/img_lv.png",
                          "level/img_rotate.png",
                          "level/level_head_light.png",
                          "loading.png",
                          "mtui/widget/bubble_name_arrow.png",
                          "piggy/img_pig_game.png",
                          "piggy/pig_bar_full.png",
                          "piggy/pig_bar_progress.png",
                          "piggy/pig_game_bar_bg.png",
                          "piggy/pig_game_bar_full.png",
                          "piggy/pig_game_bar_progress.png",
                          "prop/icon_rotate.png",
                          "rank/btn_arrow.png",
                          "rank/icon_loading.png",
                          "rank/icon_zero.png",
                          "rank/img_pitch_on.png",
                          "rank/my_records_frame.png",
                          "rate/img_box.png",
                          "rate/img_star.png",
                          "res/board_mask.png",
                          "res/tangram_pic_bg.png",
                          "shop/img_coin_2.png",
                          "skin/label_new.png",
                          "tangram/icon_hint.png",
                          "text_streak.png",
                          "toast_bg.png",
                          "tutorial/btn_skip.png",
                          "tutorial/choose.png",
                          "tutorial/choose_i.png",
                          "tutorial/finger_ani_1.png",
                          "tutorial/img_mask_cut.png"}) {
        either(s);
    }
    for (const char* s :
         {"dialog/bg.png", "game/img_bar_bg.png", "settings/switch_icon_on.png", "settings/switch_icon_off.png",
          "settings/icon_enter.png", "sign/icon_sign_out.png", "rank/bg_rank_top.png", "rank/bg_rank_nor.png",
          "card/skin_coming.png", "tutorial/finger_ani_2.png", "tutorial/finger_ani_3.png",
          "mtui/widget/bubble_name.png", "game/icon_rotate_on.png", "game/icon_rotate_click.png"}) {
        frameOnly(s);
    }
    for (int i = 1; i <= 3; ++i) {
        frameOnly("rank/icon_" + std::to_string(i) + ".png");
    }
    // Each base gives three names, for example common/btn_coin_nor.png, common/btn_coin_click.png
    // and common/btn_coin_disable.png, so the eight bases add 24.
    for (const char* base : {"common/btn_blue_l", "common/btn_blue_xl", "common/btn_coin", "common/btn_green_l",
                             "common/btn_green_xl", "game/btn_tools", "menu/btn_circle", "menu/btn_circle_gray"}) {
        for (const char* state : {"_nor.png", "_click.png", "_disable.png"}) {
            either(std::string(base) + state);
        }
    }
    // These have two states and no _disable picture, and both must be frames: hud/icon_coin gives
    // hud/icon_coin_nor.png and hud/icon_coin_click.png.
    for (const char* base :
         {"game/icon_rotate", "hud/icon_coin", "hud/icon_coin_p", "menu/icon_music", "menu/icon_sound",
          "menu/icon_vibration", "menu/icon_music_gray", "menu/icon_sound_gray", "menu/icon_vibration_gray"}) {
        frameOnly(std::string(base) + "_nor.png");
        frameOnly(std::string(base) + "_click.png");
    }
    // The numbering starts at 2, so there is no text_combo_1.png to look for.
    for (int i = 2; i <= 6; ++i) {
        either("text_combo_" + std::to_string(i) + ".png");
    }
    // Each number adds three names. For 3 they are combo/block_color_3.png, combo/row_1_3.png and
    // combo/row_2_3.png, with the style before the number; twelve rounds make 36.
    for (int i = 1; i <= 12; ++i) {
        either("combo/block_color_" + std::to_string(i) + ".png");
        for (int style = 1; style <= 2; ++style) {
            either("combo/row_" + std::to_string(style) + "_" + std::to_string(i) + ".png");
        }
    }
    for (int i = 1; i <= 16; ++i) {
        either("res/avatar/img_portrait_" + std::to_string(i) + ".png");
    }
    for (const char* s : {"rank/icon_pencil.png", "rank/img_hint_arrow.png", "rank/tag_show_bg.png",
                          "rank/tag_hide_bg.png", "rank/btn_back.png", "rank/bg_self.png", "rank/img_unlock.png"}) {
        either(s);
    }
    return n;
}

TEST_F(ResourcesTest, EveryNamedPictureIsAFrameOrAFile) {
    loadGameSheets();
    for (const auto& [name, frameOnly] : namedPictures()) {
        SCOPED_TRACE(name);
        const bool frame = SpriteFrameCache::shared().hasSpriteFrame(name);
        // A frame-only picture fails here even if it exists as a separate file. These are EXPECTs,
        // so one run lists all the missing names.
        if (frameOnly) {
            EXPECT_TRUE(frame) << "must be a frame of a loaded sheet";
        } else {
            EXPECT_TRUE(frame || FileUtils::shared().isFileExist(name));
        }
    }
}

TEST_F(ResourcesTest, NineSlicePicturesAreLargerThanTheirInsets) {
    loadGameSheets();
    struct Case {
        const char* name;
        float x, y, w, h;
    };
    // The first two numbers are the inset where the stretched middle starts, and the last two are
    // the size of that middle. They have to match the insets the game uses for the same picture,
    // or the check says nothing about it.
    const Case kCases[] = {
        {"avatar/img_portrait_bg.png", 15, 15, 2, 2},
        {"avatar/img_portrait_up.png", 15, 15, 2, 2},
        {"common/btn_blue_l_nor.png", 76, 62, 8, 2},
        {"common/btn_blue_l_click.png", 76, 62, 8, 2},
        {"common/btn_blue_l_disable.png", 76, 62, 8, 2},
        {"common/btn_green_l_nor.png", 76, 62, 8, 2},
        {"common/btn_green_l_click.png", 76, 62, 8, 2},
        {"common/btn_green_l_disable.png", 76, 62, 8, 2},
        {"common/btn_blue_xl_nor.png", 92, 73, 8, 2},
        {"common/btn_blue_xl_click.png", 92, 73, 8, 2},
        {"common/btn_green_xl_nor.png", 92, 73, 8, 2},
        {"common/btn_green_xl_click.png", 92, 73, 8, 2},
        {"common/line.png", 5, 3, 1, 1},
        {"dialog/bg.png", 30, 30, 10, 10},
        {"dialog/popup_box.png", 36, 110, 16, 56},
        {"dialog/popup_box_title.png", 36, 110, 16, 56},
        {"dialog/popup_mask.png", 36, 110, 16, 56},
        {"game/btn_tools_nor.png", 15, 36, 6, 7},
        {"game/btn_tools_click.png", 15, 36, 6, 7},
        {"game/btn_tools_on.png", 15, 36, 6, 7},
        {"game/img_bar.png", 16, 15, 2, 2},
        {"game/img_bar_bg.png", 16, 15, 2, 2},
        {"game/shadow_scale.png", 45, 45, 2, 2},
        {"game/shadow_scale_mask.png", 45, 45, 2, 2},
        {"level/img_bubble.png", 17, 12, 2, 2},
        {"mtui/widget/bubble_name.png", 21, 21, 1, 1},
        {"piggy/pig_game_bar_bg.png", 23, 16, 1, 1},
        {"rank/bg_rank_nor.png", 30, 30, 2, 2},
        {"rank/bg_rank_top.png", 30, 30, 2, 2},
        {"rank/img_pitch_on.png", 17, 17, 2, 2},
        {"rank/my_records_frame.png", 28, 28, 2, 2},
        {"toast_bg.png", 12, 12, 8, 12},
        {"tutorial/btn_skip.png", 45, 28, 5, 5},
        {"tutorial/choose.png", 7, 6, 2, 2},
        {"tutorial/choose_i.png", 5, 4, 6, 6},
        {"tutorial/img_mask_cut.png", 9, 8, 2, 3},
        {"rank/tag_show_bg.png", 30, 30, 4, 4},
        {"rank/tag_hide_bg.png", 30, 30, 4, 4},
        {"rank/bg_self.png", 30, 30, 4, 4},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const engine::Size size = pictureSize(c.name);
        // The comparison is strict so that something is left for the border beyond the middle.
        // dialog/popup_box.png has 36 + 16 = 52 and 110 + 56 = 166, so it must be wider than 52
        // and taller than 166. A missing picture has size zero and fails both checks.
        EXPECT_GT(size.width, c.x + c.w);
        EXPECT_GT(size.height, c.y + c.h);
    }
}

TEST_F(ResourcesTest, BatchedGroupsShareOneTexture) {
    loadGameSheets();
    // Each inner list is one batch, and a batch draws from a single texture. A picture added to a
    // batch in the game belongs in the matching list here. No list may be empty, because front()
    // is called on each.
    const std::vector<std::vector<std::string>> kGroups = {
        {"block/block_basic.png", "block/block_mask.png", "block/list_white.png", "block/list_mask.png",
         "block/block_shadow.png", "block/block_placeholder.png", "tutorial/block_basic_tutorial.png",
         "tutorial/cube_tutorial_stroke.png"},
        {"frame/frame_line.png", "frame/frame_line_brown.png", "frame/frame_line_white.png", "frame/frame_corner.png",
         "frame/frame_corner_done.png", "frame/frame_corner_right.png", "shadow/shadow.png", "shadow/shadow_bottom.png",
         "shadow/shadow_overlap.png", "shadow/shadow_overlap_2.png", "shadow/shadow_right.png",
         "shadow/shadow_top.png"},
    };
    for (const auto& group : kGroups) {
        engine::SpriteFrame* first = SpriteFrameCache::shared().getSpriteFrameByName(group.front());
        ASSERT_NE(first, nullptr) << group.front();
        for (const std::string& name : group) {
            engine::SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name);
            // The next line uses the frame, so a missing one has to end the test here.
            ASSERT_NE(frame, nullptr) << name;
            EXPECT_EQ(frame->getTexture(), first->getTexture()) << name << " is not on " << group.front() << "'s";
        }
    }
    // The board wave batches 100 of these: one sheet.
    EXPECT_NE(SpriteFrameCache::shared().getSpriteFrameByName("level/img_lv.png"), nullptr);
}

// Switching skin or language removes the old sheets' frames by name: a name shared with another sheet
// would take that sheet's frame away too.
TEST_F(ResourcesTest, SkinAndLanguageSheetsShareNoFrameNameWithTheOthers) {
    // Maps a frame name to the shared sheet that holds it. Only the shared sheets are entered:
    // skins replace one another and reuse the same names, so their sheets are checked against this
    // map but never added to it.
    std::map<std::string, std::string> owner;
    for (const char* sheet : kSharedSheets) {
        for (const std::string& name : frameNames(sheet)) {
            // emplace keeps an existing entry, so on a duplicate the iterator still points at the
            // earlier sheet and the message can name both.
            const auto [it, fresh] = owner.emplace(name, sheet);
            EXPECT_TRUE(fresh) << name << " is in " << it->second << " and " << sheet;
        }
    }
    std::set<std::string> firstUi;
    for (const SkinInfo& skin : skins()) {
        SCOPED_TRACE(skin.name);
        for (const std::string& sheet : {skin.path + "images.plist", skin.ui + ".plist"}) {
            for (const std::string& name : frameNames(sheet)) {
                // The message is built only when the check fails, and then the name is already a
                // key. So owner[name] never inserts an entry that would upset later counts.
                EXPECT_EQ(owner.count(name), 0U) << name << " of " << sheet << " is also in " << owner[name];
            }
        }
        const std::set<std::string> ui = frameNames(skin.ui + ".plist");
        // The first skin's set becomes the reference for the others, and its own comparison then
        // passes trivially. Equality catches extra names as well as missing ones.
        if (firstUi.empty()) {
            firstUi = ui;
        }
        EXPECT_EQ(ui, firstUi) << "every skin's interface sheet carries the same names";
    }
}

TEST_F(ResourcesTest, EverySkinHasItsSheetsPicturesParticlesAndSounds) {
    // Apart from this sheet, only the skins' own sheets are loaded in this test, so the card/ and
    // get/ frames checked below have to come from one of these.
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("res/card.plist"));
    // EverySoundPlays spells out the same seven names, so a sound added here should be added there
    // too.
    const char* const kSkinSounds[] = {
        "e_game_drop",           "e_game_fill",  "e_game_fill_row", "e_game_generate_shapes", "restart_board_goingdown",
        "restart_board_goingup", "restart_frame"};
    // Stays false when the skin list is empty, so the test cannot pass by looping over nothing. An
    // entry without an id reads as 0 and counts as the default.
    bool hasDefault = false;
    for (const SkinInfo& skin : skins()) {
        SCOPED_TRACE(skin.name);
        hasDefault = hasDefault || skin.id == 0;
        // The name becomes a folder in the particle and sound paths below, so nothing after this
        // makes sense without it. A failed ASSERT ends the whole test, not just this skin's round.
        ASSERT_FALSE(skin.name.empty());
        EXPECT_GE(skin.decorCount, 1);
        const std::string images = skin.path + "images.plist";
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile(images));
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile(skin.ui + ".plist"));
        std::vector<int> decors;
        for (int d = 1; d <= skin.decorCount; ++d) {
            decors.push_back(d);
        }
        // Every skin also needs the block frames numbered 100, whatever its count. A decorCount of
        // 2 gives 1, 2 and 100, and with five states each that is 15 frames.
        decors.push_back(100);
        for (int d : decors) {
            for (const char* state : {"nor", "dis", "freeze", "highlight", "nor_down"}) {
                const std::string name = "blocks/block_" + std::to_string(d) + "_" + state + ".png";
                EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame(name)) << name;
            }
            // Number 100 has block frames but no clear particle file is asked for.
            if (d != 100) {
                const std::string clear = "particle/clear/" + skin.name + "/clear_" + std::to_string(d) + ".plist";
                EXPECT_TRUE(FileUtils::shared().isFileExist(clear)) << clear;
            }
        }
        // Two clear files are the minimum, even for a skin with one decoration. The particle test
        // keeps the same rule with std::max(2, decorCount).
        for (const char* clear : {"/clear_1.plist", "/clear_2.plist"}) {
            EXPECT_TRUE(FileUtils::shared().isFileExist("particle/clear/" + skin.name + clear)) << clear;
        }
        for (const char* picture : {"board.jpg", "bg_game.jpg"}) {
            EXPECT_GT(pictureSize(skin.path + picture).width, 0) << picture;
        }
        for (const char* sound : kSkinSounds) {
            EXPECT_TRUE(FileUtils::shared().isFileExist("sfx/skin_" + skin.name + "/" + sound + ".mp3")) << sound;
        }
        EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame("card/skin_" + std::to_string(skin.id) + ".png"));
        // A skin open from level 1 is never announced as unlocked in this check, so its get/
        // picture may be absent.
        if (skin.unlockLevel > 1) {
            EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame("get/get_skin_" + std::to_string(skin.id) + ".png"));
        }
        // Skins use the same block names, such as blocks/block_1_nor.png. If this skin's frames
        // stayed in the cache, they would hide a frame missing from the next skin's sheet.
        SpriteFrameCache::shared().removeSpriteFramesFromFile(images);
    }
    EXPECT_TRUE(hasDefault);
}

// Files the code removes when finished must end; the ones it stops and starts itself may loop.
TEST_F(ResourcesTest, EveryParticleFileLoadsAndTheOnesThatRemoveThemselvesFinish) {
    // Entries marked true are checked only for loading, texture and particle count. Those marked
    // false are also run until they remove themselves.
    std::vector<std::pair<std::string, bool>> files = {
        {"particle/home/shine.plist", true},
        {"particle/home/leaf.plist", true},
        {"particle/home/bottom.plist", true},
        {"particle/home/top.plist", true},
        {"particle/done/level_exp.plist", true},
        {"particle/block_light.plist", true},
        {"particle/brick_done_light.plist", true},
        {"particle/coins_light.plist", true},
        {"particle/done/light_button.plist", true},
        {"particle/number_light.plist", true},
        {"particle/best_light.plist", false},
        {"particle/brick_done_flower.plist", false},
        {"particle/clear/light_1.plist", false},
        {"particle/clear/light_2.plist", false},
        {"particle/clear/wood/clear_1.plist", false},
        {"particle/coin_shine_list.plist", false},
        {"particle/done/done_light_level.plist", false},
        {"particle/done_flower_left.plist", false},
        {"particle/done_flower_right.plist", false},
        {"particle/done_number_light.plist", false},
        {"particle/exp_light_tailing.plist", false},
        {"particle/game_block_brith.plist", false},
        {"particle/game_revive.plist", false},
        {"particle/hud_spark.plist", false},
        {"particle/light_chain_1.plist", false},
        {"particle/light_chain_2.plist", false},
        {"particle/light_combo_1.plist", false},
        {"particle/light_combo_2.plist", false},
    };
    // A skin with one decoration still adds clear_1 and clear_2, and one with five adds clear_1 to
    // clear_5.
    for (const SkinInfo& skin : skins()) {
        for (int d = 1; d <= std::max(2, skin.decorCount); ++d) {
            files.emplace_back("particle/clear/" + skin.name + "/clear_" + std::to_string(d) + ".plist", false);
        }
    }
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    for (const auto& [file, mayLoop] : files) {
        SCOPED_TRACE(file);
        // The RefPtr keeps the system alive after it has taken itself off the scene, so that its
        // parent can still be read at the end of the round.
        engine::RefPtr<engine::ParticleSystem> system(engine::ParticleSystem::create(file));
        ASSERT_NE(system.get(), nullptr);
        EXPECT_NE(system->getTexture(), nullptr);
        EXPECT_GT(system->getTotalParticles(), 0U);
        if (mayLoop) {
            continue;
        }
        // The duration must be positive because the wait below is computed from it, and an endless
        // effect would never remove itself.
        ASSERT_GT(system->getDuration(), 0) << "must end by itself";
        ASSERT_LE(system->getDuration(), 3);
        system->setAutoRemoveOnFinish(true);
        scene->addChild(system.get());
        // A short first step catches the system while it is still active. After the long step
        // below, its particles would be gone and an effect that emits nothing would look the same
        // as a finished one.
        harness.advance(0.1f);
        EXPECT_GT(system->getParticleCount(), 0U) << "emits nothing";
        // The extra 4 lets the last particles fade after emission stops. A system with a duration
        // of 3 is stepped by 7 more.
        harness.advance(system->getDuration() + 4);
        // A null parent shows that the system really left the scene by itself, since nothing here
        // removes it.
        EXPECT_EQ(system->getParent(), nullptr) << "still running";
    }
}

TEST_F(ResourcesTest, EverySkeletonPlaysEachNamedAnimationToCompletion) {
    // base is a path without extension, from which both the .json and the .atlas names are made.
    // The animations are played one after another on the same node, in the order listed.
    struct Case {
        std::string base;
        std::vector<std::string> animations;
    };
    std::vector<Case> cases = {
        {"spine/bg_light", {"bg_light"}},
        {"spine/break_records/break_light", {"break_light"}},
        {"spine/done/done_best_spaker", {"done_spaker_start", "done_spaker_stop"}},
        {"spine/done/done_plant", {"done_plant_start"}},
        {"spine/done_christmas/done_christmas_plant", {"done_plant_start"}},
        {"spine/label_new_spark", {"animation"}},
        {"spine/newbest_json", {"animation"}},
        {"spine/video_loading", {"animation"}},
    };
    for (const char* record : {"all", "month", "today", "week", "year"}) {
        cases.push_back({std::string("spine/break_records/break_font_") + record, {"break_font"}});
    }
    for (const char* folder : {"spine/done/", "spine/done_christmas/"}) {
        // record is a std::string here, not a const char*, so that "done_" + record below is
        // string joining and not the addition of two pointers.
        for (const std::string record : {"all", "month", "normal", "today", "week", "year"}) {
            // The parentheses make a std::string first, which folder can then be joined to. For
            // spine/done/ and month this gives spine/done/done_best_month with done_ribbon_start,
            // done_month_start and done_month_stop.
            cases.push_back({folder + ("done_best_" + record),
                             {"done_ribbon_start", "done_" + record + "_start", "done_" + record + "_stop"}});
        }
    }
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        engine::RefPtr<engine::SkeletonAnimation> node(
            engine::SkeletonAnimation::createWithJsonFile(c.base + ".json", c.base + ".atlas"));
        ASSERT_NE(node.get(), nullptr);
        // The node has to be in the running scene for harness.advance to move its animation on.
        scene->addChild(node.get());
        std::vector<std::string> completed;
        // The listener writes to completed by reference, so the node must not be updated after
        // that vector is gone.
        node->setCompleteListener(
            [&](engine::SkeletonAnimation::TrackEntry* entry) { completed.push_back(entry->getAnimationName()); });
        for (const std::string& name : c.animations) {
            SCOPED_TRACE(name);
            const engine::skeletal::Animation* animation = node->findAnimation(name);
            ASSERT_NE(animation, nullptr);
            EXPECT_GT(animation->getDuration(), 0.1f);
            EXPECT_LT(animation->getDuration(), 8.0f);
            // Drops the previous animation's completion, so that each name is judged on its own.
            completed.clear();
            ASSERT_NE(node->setAnimation(1, name, false), nullptr);
            // Steps a little past the end, so that the completion is reported within this call and
            // not left just short of it.
            harness.advance(animation->getDuration() + 0.1f);
            // Comparing the whole list means that no completion, a second one or one from another
            // animation all fail.
            EXPECT_EQ(completed, std::vector<std::string>{name});
        }
        // Left in the scene, the node would go on being advanced in later rounds, with its
        // listener pointing at this round's vector.
        node->removeFromParent();
    }
}

TEST_F(ResourcesTest, EveryBitmapFontHasItsCharactersAndMeasuresThem) {
    struct Case {
        const char* file;
        std::u32string chars;
        const char* sample;
    };
    // The character sets differ by use: fonts/fx_number.fnt also needs a space for samples like "+
    // 25", and fonts/number_strike.fnt has X in place of the plus sign. Each sample uses only
    // characters from its own set.
    const Case kCases[] = {
        {"fonts/coins_number.fnt", U"+0123456789", "+300"},    {"fonts/fx_number.fnt", U"+ 0123456789", "+ 25"},
        {"fonts/game_scorenumber.fnt", U"0123456789", "1280"}, {"fonts/number_normal.fnt", U"+0123456789", "+40"},
        {"fonts/number_point.fnt", U"+0123456789", "+120"},    {"fonts/number_strike.fnt", U"X0123456789", "X3"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const engine::BMFontConfiguration* font = engine::BMFontConfiguration::load(c.file);
        ASSERT_NE(font, nullptr);
        // One page is required because only pages[0] is checked below. The ASSERT also keeps that
        // index valid.
        ASSERT_EQ(font->pages.size(), 1U);
        EXPECT_GT(pictureSize(font->pages[0]).width, 0) << font->pages[0];
        for (char32_t ch : c.chars) {
            // The trace shows the character as its code, so 43 in a failure means the plus sign.
            SCOPED_TRACE(static_cast<int>(ch));
            const auto it = font->chars.find(ch);
            ASSERT_NE(it, font->chars.end());
            EXPECT_GT(it->second.xAdvance, 0);
            // A space draws nothing, so its rectangle may be empty, but it must still move the pen
            // forward.
            if (ch != U' ') {
                EXPECT_GT(it->second.rect.size.width, 0);
            }
        }
        // "8" is in all six fonts, which makes it a common yardstick: every sample has at least
        // two characters and must measure wider than this one.
        engine::RefPtr<engine::Label> one(engine::Label::createWithBMFont(c.file, "8"));
        engine::RefPtr<engine::Label> many(engine::Label::createWithBMFont(c.file, c.sample));
        ASSERT_NE(one.get(), nullptr);
        ASSERT_NE(many.get(), nullptr);
        EXPECT_GT(one->getContentSize().width, 0);
        EXPECT_GT(many->getContentSize().width, one->getContentSize().width);
        EXPECT_GE(many->getContentSize().height, font->lineHeight);
    }
}

TEST_F(ResourcesTest, EverySoundPlays) {
    std::vector<std::string> sounds = {
        "sfx/bg_game.mp3",
        "sfx/christmas.mp3",
        "sfx/tetris_bg.mp3",
        "sfx/e_common_click.mp3",
        "sfx/e_common_collect_coins.mp3",
        "sfx/e_common_level_up.mp3",
        "sfx/e_common_new_skin.mp3",
        "sfx/e_common_points_up.mp3",
        "sfx/e_done_button.mp3",
        "sfx/e_done_exp.mp3",
        "sfx/e_done_tailing.mp3",
        "sfx/e_game_continue.mp3",
        "sfx/e_game_done.mp3",
        "sfx/e_game_new_record.mp3",
        "sfx/e_game_revival.mp3",
        "sfx/e_tangram_done.mp3",
        "sfx/e_tangram_unlock_pic.mp3",
        "sfx/skin_christmas/e_game_combo.mp3",
        "sfx/tetris_fill.mp3",
        "sfx/tetris_rotate.mp3",
    };
    for (int i = 1; i <= 7; ++i) {
        sounds.push_back("sfx/combo/e_game_streak_" + std::to_string(i) + ".mp3");
    }
    // The other skin test only checks that these files exist; here they are also played.
    for (const SkinInfo& skin : skins()) {
        for (const char* s : {"e_game_drop", "e_game_fill", "e_game_fill_row", "e_game_generate_shapes",
                              "restart_board_goingdown", "restart_board_goingup", "restart_frame"}) {
            sounds.push_back("sfx/skin_" + skin.name + "/" + s + ".mp3");
        }
    }
    // Must be installed before the first play2d and stay alive until the count is read, or some
    // plays would be missing from it.
    auto recorder = engine::testing::AudioRecorder::install();
    for (const std::string& sound : sounds) {
        SCOPED_TRACE(sound);
        // Catches an empty or stub file, which would pass a plain existence check.
        EXPECT_GT(FileUtils::shared().getFileSize(sound), 200) << "too short to be a sound";
        EXPECT_NE(engine::AudioEngine::play2d(sound), engine::AudioEngine::INVALID_AUDIO_ID);
    }
    // One recorded path is expected for each request, so a play that returned a valid id but never
    // reached the recorder shows up here.
    EXPECT_EQ(recorder->playedPaths().size(), sounds.size());
    // Called only after the count is read, so that no sound started here carries over into a later
    // test.
    engine::AudioEngine::end();
}

} // namespace
