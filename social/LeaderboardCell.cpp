/*
 * Draws one player's row on a leaderboard. init builds the layout once and looks up its parts;
 * bindUser then fills them for whichever user the table wants shown. Since a cell is rebound to
 * other rows, each binding has to undo what the previous one left: visibility, scale, texts and
 * positions. The large score, the own-row frame and the "me" label are created only when a binding
 * first needs them, so they can be null.
 */
#include "social/LeaderboardCell.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"

#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "social/Avatar.h"
#include "social/LeaderboardManager.h"

#include <string>

namespace {

constexpr float kNameWidth = 280;
constexpr float kBigScoreWidth = 180;
const engine::Size kBgSize{720, 132};

engine::Color4B skinColor(const char* key) {
    Skin* skin = SkinManager::shared()->getActiveSkin();
    return skin != nullptr ? skin->getColor4B(key) : engine::Color4B(255, 255, 255, 255);
}

void show(engine::Node* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

} // namespace

bool LeaderboardCell::init(int /*row*/) {
    if (!tessera::TableViewCell::init()) {
        return false;
    }
    const float width = engine::Director::shared()->getVisibleSize().width;
    setContentSize({width, CELL_HEIGHT});
    Skin* skin = SkinManager::shared()->getActiveSkin();
    engine::Node* root = tessera::makeNodeWithXml(this, "layout/leaderboard/leaderboard_cell.xml",
                                                  skin != nullptr ? skin->getConfig() : nlohmann::json::object());
    // The cast gives null both when no node was made and when the root is of another type; either
    // way the row cannot be built.
    m_bg = dynamic_cast<engine::Scale9Sprite*>(root);
    if (m_bg == nullptr) {
        engine::logAt(engine::LogLevel::Error, "LeaderboardCell: layout/leaderboard/leaderboard_cell.xml makes no row");
        return false;
    }
    m_bg->setPosition(width / 2, CELL_HEIGHT / 2);
    m_rankIcon = tessera::findChildById<engine::Sprite>(m_bg, "ic_ranking");
    m_rankNumber = tessera::findChildById<engine::Label>(m_bg, "lb_ranking");
    m_avatar = tessera::findChildById<Avatar>(m_bg, "avatar");
    m_name = tessera::findChildById<engine::Label>(m_bg, "name");
    m_score = tessera::findChildById<engine::Label>(m_bg, "score");
    // Success means that all five parts exist, which is why bindUser uses them without null
    // checks. The parts created later go through show() or their own checks.
    return m_rankIcon != nullptr && m_rankNumber != nullptr && m_avatar != nullptr && m_name != nullptr &&
           m_score != nullptr;
}

void LeaderboardCell::updateBg(int row, bool /*selected*/) {
    // This goes by the zero-based position in the table, not by the user's rank: rows 0, 1 and 2
    // get the top background. The size is set after the frame, so the row measures 720 x 132 with
    // either image.
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(
        row <= 2 ? "rank/bg_rank_top.png" : "rank/bg_rank_nor.png");
    if (frame != nullptr) {
        m_bg->setSpriteFrame(frame, engine::Rect(30, 30, 2, 2));
    }
    m_bg->setContentSize(kBgSize);
}

void LeaderboardCell::bindUser(int row, const RankUser& user, bool isSelf) {
    updateBg(row);
    // The parts are hidden rather than left alone, because a reused cell still holds the previous
    // user's data. The lazily made ones may be null here, which show() accepts.
    if (user.rank < 1 || user.score < 1) {
        for (engine::Node* part : {static_cast<engine::Node*>(m_avatar), static_cast<engine::Node*>(m_rankIcon),
                                   static_cast<engine::Node*>(m_rankNumber), static_cast<engine::Node*>(m_name),
                                   static_cast<engine::Node*>(m_score), static_cast<engine::Node*>(m_bigScore),
                                   static_cast<engine::Node*>(m_selfFrame), static_cast<engine::Node*>(m_me)}) {
            show(part, false);
        }
        return;
    }
    // Ranks 1 to 3 show an icon and the large score, other ranks a number and the plain score.
    // Each branch hides the other's score label, as the cell may last have served the other kind.
    const bool medal = user.rank <= 3;
    m_rankIcon->setVisible(medal);
    m_rankNumber->setVisible(!medal);
    engine::Color4B color;
    if (!medal) {
        color = skinColor("rankCellTextColor");
        m_rankNumber->setString(std::to_string(user.rank));
        show(m_bigScore, false);
        m_score->setVisible(true);
        m_score->setString(std::to_string(user.score));
        m_score->setTextColor(color);
    } else {
        color = skinColor("rankCellNameColor");
        m_rankIcon->setSpriteFrame("rank/icon_" + std::to_string(user.rank) + ".png");
        if (m_bigScore == nullptr) {
            m_bigScore = tessera::makeBMFontLabel(m_bg, "0", "fonts/game_scorenumber.fnt");
            if (m_bigScore != nullptr) {
                m_bigScore->setAnchorPoint({1, 0.5f});
                m_bigScore->setPosition(kBgSize.width / 2 + 320, kBgSize.height / 2);
            }
        }
        if (m_bigScore != nullptr) {
            m_bigScore->setVisible(true);
            m_bigScore->setScale(0.8f);
            m_bigScore->setString(std::to_string(user.score));
            // The width is taken before scaling. A text 200 wide takes 160 at scale 0.8 and stays
            // so; one 300 wide would take 240, so its scale becomes 180 / 300 = 0.6. Resetting the
            // scale to 0.8 above keeps a long score from shrinking the next, shorter one.
            const float unscaled = m_bigScore->getContentSize().width;
            if (unscaled * 0.8f >= kBigScoreWidth && unscaled > 0) {
                m_bigScore->setScale(kBigScoreWidth / unscaled);
            }
        }
        m_score->setVisible(false);
    }

    // Stays 0 for other players, whose names may use the full 280. With a label 60 wide, the own
    // name is cut to 220.
    float meWidth = 0;
    if (isSelf) {
        if (m_selfFrame == nullptr) {
            m_selfFrame =
                engine::Scale9Sprite::createWithFrameOrFile("rank/my_records_frame.png", engine::Rect(28, 28, 2, 2));
            if (m_selfFrame != nullptr) {
                m_selfFrame->setContentSize(kBgSize);
                m_selfFrame->setPosition(kBgSize.width / 2, kBgSize.height / 2 + 4);
                m_bg->addChild(m_selfFrame);
            }
            m_me = tessera::makeBoldLabel(m_bg, tessera::L_STR("(Me)"), 34, color);
            if (m_me != nullptr) {
                m_me->setAnchorPoint({0, 0.5f});
            }
        }
        show(m_selfFrame, true);
        show(m_me, true);
        if (m_me != nullptr) {
            // An earlier binding with an empty name may have left "Me" in this label, so the text
            // is restored before it is measured.
            m_me->setString(tessera::L_STR("(Me)"));
            meWidth = m_me->getContentSize().width * m_me->getScaleX();
        }
    } else {
        show(m_selfFrame, false);
        show(m_me, false);
    }

    m_name->setVisible(true);
    m_name->setTextColor(color);
    m_name->setString(user.name);
    if (m_name->getContentSize().width > kNameWidth - meWidth) {
        m_name->cutToWidth(kNameWidth - meWidth);
    }

    // This has to follow the cut, as the label starts 6 to the right of the name's final width:
    // 156 for a name 150 wide. The negative vertical offset takes back the name's height, putting
    // the label beside the name instead of under it. Without a name, the label takes the name's
    // place.
    if (m_me != nullptr) {
        if (!user.name.empty()) {
            const engine::Size nameSize = m_name->getContentSize();
            tessera::Align(m_me).belowLeft(m_name, nameSize.width + 6, -2 - nameSize.height);
        } else {
            m_me->setPosition(m_name->getPosition());
            m_me->setString(tessera::L_STR("Me"));
        }
    }
    m_avatar->setVisible(true);
    m_avatar->setAvatar(user.avatar);
}
