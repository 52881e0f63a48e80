/*
 * Fills the player's own leaderboard row and fades in the small notices. bindOwnRow() reads rank
 * and best score from the leaderboard manager and name and avatar from the account store, then
 * settles which of icon and number is visible and returns that choice to the caller.
 */
#include "social/detail/LeaderboardParts.h"

#include "engine/action/ActionInterval.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/XmlAction.h"
#include "framework/i18n/Localization.h"
#include "framework/scene/DialogBase.h"

#include "social/AccountStore.h"
#include "social/Avatar.h"

#include <string>

namespace social::detail {

namespace {

constexpr int kPencilTag = 10;

void setFrameOrFile(engine::Sprite* sprite, const std::string& name) {
    // A loaded sprite frame has precedence over a file of the same name. From the file only
    // texture and rectangle are taken over; if neither exists, the sprite keeps its picture.
    if (engine::SpriteFrameCache::shared().getSpriteFrameByName(name) != nullptr) {
        sprite->setSpriteFrame(name);
    } else if (auto* file = engine::Sprite::create(name)) {
        sprite->setTexture(file->getTexture());
        sprite->setTextureRect(file->getTextureRect());
    }
}

void showRank(const OwnRowNodes& row, bool icon, bool number) {
    if (row.rankIcon != nullptr) {
        row.rankIcon->setVisible(icon);
    }
    if (row.rankNumber != nullptr) {
        row.rankNumber->setVisible(number);
    }
}

} // namespace

OwnRank bindOwnRow(const OwnRowNodes& row, LeaderboardManager::Type type) {
    LeaderboardManager* boards = LeaderboardManager::shared();
    const int rank = boards->getLeaderboardData(type)->rank;
    const int best = boards->getBestScore(type);
    AccountStore* account = AccountStore::shared();
    if (row.avatar != nullptr) {
        row.avatar->setAvatar(account->getAvatar());
    }
    if (row.boardName != nullptr) {
        // Each type other than kAllTime is captioned as the weekly board.
        row.boardName->setString(tessera::L_STR(type == LeaderboardManager::kAllTime ? "All time best" : "Week Best"));
    }
    if (row.score != nullptr) {
        row.score->setString(std::to_string(best));
    }
    if (row.name != nullptr) {
        const std::string own = account->getName();
        row.name->setString(own.empty() ? tessera::L_STR("Me") : own);
    }

    // Tested before the rank, so a row without a best score shows the zero icon whatever rank is
    // stored.
    if (best < 1) {
        // The tag marks the running nod, so filling the row again does not start a second one on
        // top of it.
        if (row.pencil != nullptr && row.pencil->getActionByTag(kPencilTag) == nullptr) {
            if (engine::Action* nod =
                    tessera::createActionWithXml("anim/rank_pencil_anim", tessera::ActionCallbacks{})) {
                nod->setTag(kPencilTag);
                row.pencil->runAction(nod);
            }
        }
        if (row.rankIcon != nullptr) {
            setFrameOrFile(row.rankIcon, "rank/icon_zero.png");
        }
        showRank(row, true, false);
        return OwnRank::NoBest;
    }
    // Rank 4 and above is written as a number; ranks 1 to 3 pick their own icon, so rank 2 loads
    // "rank/icon_2.png".
    if (rank > 3) {
        if (row.rankNumber != nullptr) {
            row.rankNumber->setString(std::to_string(rank));
        }
        showRank(row, false, true);
        return OwnRank::Number;
    }
    if (rank >= 1) {
        if (row.rankIcon != nullptr) {
            setFrameOrFile(row.rankIcon, "rank/icon_" + std::to_string(rank) + ".png");
        }
        showRank(row, true, false);
        return OwnRank::Medal;
    }
    // Reached with a rank of 0 or less: both nodes are hidden, so that nothing from an earlier
    // fill remains.
    showRank(row, false, false);
    return OwnRank::Unknown;
}

void fadeInNotice(tessera::DialogBase* dialog, engine::Node* content, float delay, uint8_t backdrop) {
    // Both parts start clear and wait the same delay, so they appear together: with a delay of 0.5
    // they are done at 0.7 s. The backdrop stops at the given opacity, while the content becomes
    // fully opaque.
    dialog->setOpacity(0);
    dialog->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeTo::create(0.2f, backdrop)));
    if (content != nullptr) {
        // Passes the content's opacity on to its children; without it they would not fade along.
        content->setCascadeOpacityEnabled(true);
        content->setOpacity(0);
        content->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeIn::create(0.2f)));
    }
}

} // namespace social::detail
