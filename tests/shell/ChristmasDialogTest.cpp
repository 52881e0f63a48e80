/*
 * Pins the season window, showing count, level and viewed-skin rules that decide when the
 * Christmas dialog may open, and the text markers it turns into rich-text colour. The readiness
 * cases write state straight into Settings, SkinManager and LevelManager, move the pinned clock,
 * then ask isReady(), which can itself rewrite the stored count. The showing test builds the
 * dialog for real and follows both of its buttons to the end.
 */
#include "shell/ChristmasDialog.h"

#include "ShellDialogFixture.h"
#include "ShellTime.h"

#include "engine/base/RefPtr.h"
#include "engine/testing/LogCapture.h"

#include "economy/SkinListDialog.h"

namespace {

using shelltest::localTime;

class ChristmasDialogTest : public shelltest::SheetsDialogTest {
protected:
    // Works through a side effect: activating the Christmas skin leaves a viewed mark that
    // outlasts the switch back, so the case still runs under the skin that was active before.
    void markChristmasSkinViewed() {
        SkinManager* skins = SkinManager::shared();
        Skin* before = skins->getActiveSkin();
        skins->setActive(skins->getChristmasSkin());
        skins->setActive(before);
    }

    shelltest::PinnedClock clock;
};

// Each row is a stored state, a current time and the expected answer. Level 3 is the lowest that
// passes, and the season runs from 26 November 00:00 through 25 January 23:59.
TEST_F(ChristmasDialogTest, ReadyByTheSeasonTheLevelTheShowingsAndTheViewedSkin) {
    struct Case {
        const char* name;
        std::time_t last;
        int count;
        int level;
        bool viewed;
        std::time_t now;
        bool ready;
        int countAfter;
    };
    // One minute before midnight, so the rows separate calendar days from elapsed hours: 21
    // December 23:59 is 24 hours on and still too early, while 22 December 00:00, a minute later,
    // counts as two days and is ready.
    const std::time_t shown = localTime(2024, 12, 20, 23, 59);
    const Case kCases[] = {
        {"out of season", 0, 0, 5, false, localTime(2024, 3, 10), false, 0},
        {"never shown", 0, 0, 3, false, localTime(2024, 12, 1), true, 0},
        {"level 2", 0, 0, 2, false, localTime(2024, 12, 1), false, 0},
        {"the next day", shown, 1, 5, false, localTime(2024, 12, 21, 23, 59), false, 1},
        {"two local days later", shown, 1, 5, false, localTime(2024, 12, 22, 0, 0), true, 1},
        {"after a second showing", localTime(2024, 12, 22, 0, 0), 2, 5, false, localTime(2025, 1, 10), false, 2},
        {"viewed skin in the season", localTime(2024, 11, 28), 1, 5, true, localTime(2024, 12, 10), false, 1},
        {"viewed skin a season later", localTime(2023, 12, 20), 2, 5, true, localTime(2024, 11, 30), true, 0},
        {"90 days to the day still counts", localTime(2024, 9, 1), 2, 5, true, localTime(2024, 11, 30), false, 2},
        {"25 November", 0, 0, 5, false, localTime(2024, 11, 25, 23, 59), false, 0},
        {"26 November", 0, 0, 5, false, localTime(2024, 11, 26, 0, 0), true, 0},
        {"25 January", 0, 0, 5, false, localTime(2025, 1, 25, 23, 59), true, 0},
        {"26 January", 0, 0, 5, false, localTime(2025, 1, 26, 0, 0), false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Settings::clearAllData();
        SkinManager::shared()->clearData();
        // Marked after both clears, which would otherwise wipe the state the row needs.
        if (c.viewed) {
            markChristmasSkinViewed();
        }
        Settings::set(Settings::kSkinChristmasLastTime, static_cast<int>(c.last));
        Settings::set(Settings::kSkinChristmasCount, c.count);
        LevelManager::shared()->curLevel = c.level;
        shelltest::setNow(c.now);

        EXPECT_EQ(ChristmasDialog::isReady(), c.ready);
        // Read after isReady() because that call may reset the count: 20 December 2023 to 30
        // November 2024 turns 2 into 0, while 1 September to 30 November, exactly 90 days, keeps
        // 2. The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(Settings::getInt(Settings::kSkinChristmasCount, -1), c.countAfter);
    }
}

TEST_F(ChristmasDialogTest, BuildingItCountsTheShowingWhateverThePlayerTaps) {
    const char* const kButtons[] = {"btn_close", "btn_try"};
    for (const char* button : kButtons) {
        SCOPED_TRACE(button);
        Settings::set(Settings::kSkinChristmasCount, 1);
        const std::time_t now = localTime(2024, 12, 24, 20, 0);
        shelltest::setNow(now);

        // The reference keeps the dialog alive after it closes, so its parent can still be read
        // below.
        engine::RefPtr<ChristmasDialog> dialog(tessera::show<ChristmasDialog>());
        ASSERT_NE(dialog.get(), nullptr);
        EXPECT_EQ(Settings::getInt(Settings::kSkinChristmasCount, 0), 2);
        EXPECT_EQ(Settings::getInt(Settings::kSkinChristmasLastTime, 0), static_cast<int>(now));
        settle();

        engine::testing::LogCapture log;
        tap(dialog, button);
        settle();
        EXPECT_EQ(dialog->getParent(), nullptr) << "closed";
        EXPECT_EQ(Settings::getInt(Settings::kSkinChristmasCount, 0), 2) << "counted once";
        size_t lists = 0;
        for (engine::Node* child : scene->getChildren()) {
            lists += dynamic_cast<SkinListDialog*>(child) != nullptr ? 1u : 0u;
        }
        EXPECT_EQ(lists, std::string(button) == "btn_try" ? 1u : 0u) << "\"btn_try\" opens the skin list";
        for (engine::Node* child : scene->getChildren()) {
            if (dynamic_cast<SkinListDialog*>(child) != nullptr) {
                child->removeFromParent();
                // Stops at once, since the removal changes the child list being walked.
                break;
            }
        }
    }
}

// Opening and closing markers are replaced independently, with no pairing, and the match is
// case-sensitive.
TEST_F(ChristmasDialogTest, MarkersBecomeFontElementsInTheSkinsHighlightColour) {
    const std::string color = SkinManager::shared()->getActiveSkin()->getString("richtextHighLight");
    ASSERT_FALSE(color.empty());
    const std::string open = "<font color='" + color + "'>";
    struct Case {
        const char* in;
        std::string out;
    };
    const Case kCases[] = {
        {"no markers at all", "no markers at all"},
        {"", ""},
        {"a <B>word</B> here", "a " + open + "word</font> here"},
        {"<B>one</B> and <B>two</B>", open + "one</font> and " + open + "two</font>"},
        {"opened <B>only", "opened " + open + "only"},
        {"closed</B> only", "closed</font> only"},
        {"<b>lower case</b> stays", "<b>lower case</b> stays"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(formatChristmasText(c.in), c.out);
    }
}

TEST_F(ChristmasDialogTest, TheHighlightFollowsTheActiveSkin) {
    SkinManager* skins = SkinManager::shared();
    skins->setActive(skins->getChristmasSkin());
    const std::string color = skins->getActiveSkin()->getString("richtextHighLight");
    EXPECT_EQ(formatChristmasText("<B>x</B>"), "<font color='" + color + "'>x</font>");
}

} // namespace
