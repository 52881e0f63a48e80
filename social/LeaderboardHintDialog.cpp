/*
 * Shows the player's weekly row over the leaderboard and turns a tap into a result for whoever
 * opened it. makeContent builds the layout, wires the two buttons and fills the row through
 * updateSelfInfo, which the leaderboard calls again when a board's first page arrives. The same
 * opacity constant sets the backdrop and is handed to the entrance fade.
 */
#include "social/LeaderboardHintDialog.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/scene/NodeTemplates.h"

#include "social/Avatar.h"
#include "social/detail/AccountDialogs.h"
#include "social/detail/LeaderboardParts.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kWho = "LeaderboardHintDialog";
constexpr uint8_t kBackdropOpacity = 153;

} // namespace

void LeaderboardHintDialog::makeContent() {
    setOpacity(kBackdropOpacity);
    content = social::detail::makeSkinnedLayout(kWho, "layout/leaderboard/leaderboard_content_hint_dialog.xml",
                                                nlohmann::json::object());
    if (content == nullptr) {
        return;
    }
    // Both buttons report before dismissing, so the callback runs ahead of the exit; the
    // leaderboard drops its pointer to the hint there.
    social::detail::bindButton(kWho, content, "btn_close", [this] {
        notifyCallback(kResultClosed);
        dismiss();
    });
    social::detail::bindButton(kWho, content, "hint_self", [this] {
        notifyCallback(kResultOwnRow);
        dismiss();
    });
    updateSelfInfo();
    if (auto* arrow = tessera::findChildById<engine::Node>(content, "arrow")) {
        // Up 30 and down 30 cancel out, so the arrow ends each one-second cycle where it began and
        // does not drift.
        arrow->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(0.5f, {0, 30}), engine::MoveBy::create(0.5f, {0, -30}))));
    }
}

void LeaderboardHintDialog::updateSelfInfo() {
    // The leaderboard may call this on a hint whose layout failed to build.
    if (content == nullptr) {
        return;
    }
    social::detail::OwnRowNodes row;
    row.rankIcon = tessera::findChildById<engine::Sprite>(content, "hint_rank");
    row.rankNumber = tessera::findChildById<engine::Label>(content, "hint_ranking");
    row.avatar = tessera::findChildById<Avatar>(content, "hint_avatar");
    row.pencil = tessera::findChildById<engine::Sprite>(content, "hint_pencil");
    row.name = tessera::findChildById<engine::Label>(content, "hint_name");
    row.score = tessera::findChildById<engine::Label>(content, "hint_score");
    row.boardName = tessera::findChildById<engine::Label>(content, "hint_label");
    // The hint has no spinner: an unknown rank just shows no rank.
    (void)social::detail::bindOwnRow(row, LeaderboardManager::kWeekly);
}

void LeaderboardHintDialog::showEnterAnimation(float delay) {
    social::detail::fadeInNotice(this, content, delay, kBackdropOpacity);
}

void LeaderboardHintDialog::showExitAnimation() {
    if (content != nullptr) {
        // Done within the 0.2 seconds the dialog itself takes to fade, so the removal does not cut
        // it short.
        content->runAction(engine::FadeOut::create(0.1f));
    }
    runAction(engine::Sequence::create(engine::FadeOut::create(0.2f), engine::RemoveSelf::create(true)));
}
