/*
 * Shows one leaderboard as a scrolling table with loading and offline states, jump buttons and, on
 * the weekly board, a countdown. The view holds no rows itself: it registers as the listener of a
 * board owned elsewhere, asks it to load, and reloads the table when the board reports back. The
 * table in turn pulls counts and cells from the data source methods here, and building cells far
 * down the list triggers the next page. For a player without a name, the row methods together
 * insert an own row that the board's data lacks, so their counts and indexes must agree.
 */
#include "social/LeaderboardContent.h"

#include "engine/action/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/DateUtils.h"
#include "framework/util/DeviceHelpers.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/TableView.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "social/AccountStore.h"
#include "social/LeaderboardCell.h"
#include "social/LeaderboardLoadingCell.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

constexpr int kMaxRows = 1000;
// schedule and unschedule must use the same key, or the countdown would not stop.
const char* const kUpdateKey = "update";

engine::Color4B tagColor() {
    Skin* skin = SkinManager::shared()->getActiveSkin();
    return skin != nullptr ? skin->getColor4B("rankShowTagColor") : engine::Color4B(255, 255, 255, 255);
}

/// For texts on the pale board itself (loading, offline, retry): the tab colour is made for the dark tabs.
engine::Color4B boardTextColor() {
    Skin* skin = SkinManager::shared()->getActiveSkin();
    return skin != nullptr ? skin->getColor4B("rankCellNameColor") : engine::Color4B(74, 58, 42, 255);
}

// The banner takes space from one edge only: from the top here, or from the bottom in boardBottom.
// Both start from the safe area.
float boardTop() {
    const engine::Rect& safe = tessera::getSafeAreaRect();
    float top = safe.getMaxY();
    if (isBannerOnTop()) {
        top -= getBannerAdHeight();
    }
    return top;
}

float boardBottom() {
    const engine::Rect& safe = tessera::getSafeAreaRect();
    float bottom = safe.getMinY();
    if (!isBannerOnTop()) {
        bottom += getBannerAdHeight();
    }
    return bottom;
}

/// A holder at the view's origin whose children sit at the centre of the visible size plus an offset.
engine::Node* makeHolder(engine::Node* parent) {
    // Order 2 puts the holder above the jump buttons, which are added at 1.
    auto* holder = engine::Node::create();
    parent->addChild(holder, 2);
    return holder;
}

engine::Vec2 holderPoint(float dy) {
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    // On a visible size of 720 x 1280, an offset of -220 gives the point (360, 420).
    return {visible.width / 2, visible.height / 2 + dy};
}

} // namespace

bool LeaderboardContent::init(LeaderboardManager::Type type) {
    if (!engine::ui::Widget::init()) {
        return false;
    }
    m_type = type;
    const float top = boardTop();
    const float bottom = boardBottom();
    // Together with the position below, this puts the upper edge 312 under the board top. With top
    // 1280 and bottom 100, the height is 714, the view starts at 254 and ends at 968.
    const engine::Size size{engine::Director::shared()->getVisibleSize().width, top - 466 - bottom};
    setContentSize(size);
    setAnchorPoint({0, 0});
    setPositionY(bottom + 154);
    // The board must be known before the table gets its data source, since the row counts and
    // cells are read from it.
    m_board = LeaderboardManager::shared()->getLeaderboardData(type);
    createBtn();

    m_table = tessera::make<tessera::TableView>(this, size);
    if (m_table == nullptr) {
        return false;
    }
    m_table->setName("table");
    m_table->setPosition(0, 0);
    m_table->setScrollBarEnabled(false);
    m_table->setDataSource(this);
    // A board has a single listener slot. It is filled, and the loading state shown, before the
    // load is requested, so that the result finds the view ready however soon it comes.
    m_board->listener = this;

    showOffline(false);
    m_table->setVisible(true);
    showLoading(true);
    m_board->loadTopUsers(false);
    updateTopInfo();
    return true;
}

LeaderboardContent::~LeaderboardContent() {
    // The slot is cleared only while it still points here; another view may have taken the same
    // board since. onExit does the same, and this covers a view destroyed without having been on
    // stage.
    if (m_board != nullptr && m_board->listener == this) {
        m_board->listener = nullptr;
    }
}

void LeaderboardContent::onExit() {
    unschedule(kUpdateKey);
    if (m_board != nullptr && m_board->listener == this) {
        m_board->listener = nullptr;
    }
    engine::ui::Widget::onExit();
}

void LeaderboardContent::update(float /*dt*/) {
    // Each call takes one second off and shows what is left: from 3, successive calls show 2, 1
    // and 0, and the next one stops the timer, leaving the last text in place.
    const int32_t a = remaining;
    remaining = a - 1;
    if (a <= 0) {
        unschedule(kUpdateKey);
        return;
    }
    if (m_countdown != nullptr) {
        m_countdown->setString(tessera::formatDuration(a - 1));
    }
}

void LeaderboardContent::createBtn() {
    m_toTop = tessera::make<tessera::FlatButton>(nullptr, "rank/btn_arrow.png");
    if (m_toTop != nullptr) {
        m_toTop->setName("btn_to_top");
        addChild(m_toTop, 1);
        tessera::Align(m_toTop).centerX(0).topMargin(4);
        // m_table is read when the button is tapped, not here, so init can create the buttons
        // before the table.
        m_toTop->setCallBack([this] { m_table->jumpToTop(); });
    }
    m_toBottom = tessera::make<tessera::FlatButton>(nullptr, "rank/btn_arrow.png");
    if (m_toBottom != nullptr) {
        m_toBottom->setName("btn_to_bottom");
        m_toBottom->setRotation(180);
        addChild(m_toBottom, 1);
        tessera::Align(m_toBottom).centerX(0);
        // This leaves the button's lower edge 6 above the view's: a button 60 high with a centred
        // anchor and scale 1 is placed at 36.
        m_toBottom->setPositionY(
            m_toBottom->getAnchorPoint().y * m_toBottom->getContentSize().height * m_toBottom->getScaleY() + 6);
        m_toBottom->setCallBack([this] { m_table->jumpToBottom(); });
    }
}

void LeaderboardContent::updateBtn(int row) {
    if (m_table == nullptr) {
        return;
    }
    // Counts whole rows that fit. For a height of 714 that is 5; with 100 rows the lower button
    // shows up to row 94, and the upper one from row 7.
    const int visible = static_cast<int>(m_table->getContentSize().height / LeaderboardCell::CELL_HEIGHT);
    const int n = static_cast<int>(m_board->rows.size());
    if (m_toBottom != nullptr) {
        m_toBottom->setVisible(!(n - visible - 1 < row));
    }
    if (m_toTop != nullptr) {
        m_toTop->setVisible(visible + 1 < row);
    }
}

void LeaderboardContent::reloadTopUser(bool force) {
    // Leaving the offline state makes the table visible, so the loading state has to come last to
    // hide it again.
    showOffline(false);
    m_table->setVisible(true);
    showLoading(true);
    m_board->loadTopUsers(force);
}

void LeaderboardContent::showLoading(bool on) {
    if (!on) {
        if (m_loading != nullptr) {
            m_loading->setVisible(false);
        }
        m_table->setVisible(true);
        return;
    }
    // The holder is built on first use and afterwards only shown or hidden.
    if (m_loading == nullptr) {
        m_loading = makeHolder(this);
        m_loading->setName("board_loading");
        if (auto* spinner = engine::Sprite::createWithFrameOrFile("rank/icon_loading.png")) {
            spinner->setPosition(holderPoint(-220));
            spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(2, 360)));
            m_loading->addChild(spinner);
        }
        if (engine::Label* text = tessera::makeBoldLabel(m_loading, tessera::L_STR("Loading"), 40, boardTextColor())) {
            text->setPosition(holderPoint(-296));
            text->setTag(0);
            // The label's tag counts the dots, running 1, 2, 3, 0 and round again. The timer
            // belongs to the label it changes, so the captured pointer does not outlive it.
            text->schedule(
                [text](float) {
                    const int dots = (text->getTag() + 1) % 4;
                    text->setTag(dots);
                    text->setString(tessera::L_STR("Loading") + std::string(static_cast<size_t>(dots), '.'));
                },
                0.6f, "dots");
        }
    }
    m_table->setVisible(false);
    m_loading->setVisible(true);
    // Row 0 hides the upper button; the lower one goes too when the rows fit in the view or there
    // are none.
    updateBtn(0);
}

void LeaderboardContent::showOffline(bool on) {
    if (!on) {
        if (m_offline != nullptr) {
            m_offline->setVisible(false);
        }
        m_table->setVisible(true);
        return;
    }
    if (m_offline == nullptr) {
        m_offline = makeHolder(this);
        m_offline->setName("board_offline");
        if (engine::Label* text =
                tessera::makeLabel(m_offline, tessera::L_STR("Oops! Something went wrong."), 34, boardTextColor())) {
            text->setAlignment(engine::TextHAlignment::Center);
            text->setMaxLineWidth(420);
            text->setPosition(holderPoint(-296));
        }
        if (auto* retry = tessera::make<tessera::FlatButton>(m_offline, "")) {
            retry->setName("btn_retry");
            retry->setText(tessera::L_STR("Retry"), 38);
            retry->enableUnderline();
            retry->enableBold();
            retry->setTextColor(boardTextColor());
            retry->setPosition(holderPoint(-496));
            // The table is shown and at once hidden again by the loading state; it returns when
            // the load reports its end.
            retry->setCallBack([this] {
                m_offline->setVisible(false);
                m_table->setVisible(true);
                showLoading(true);
                m_board->loadTopUsers(false);
            });
        }
    }
    m_table->setVisible(false);
    m_offline->setVisible(true);
    updateBtn(0);
}

void LeaderboardContent::updateTopInfo() {
    if (m_type != LeaderboardManager::kWeekly) {
        return;
    }
    if (m_countdown == nullptr) {
        m_countdown = tessera::makeBoldLabel(this, "--", 26, tagColor());
        if (m_countdown != nullptr) {
            m_countdown->setName("countdown");
            m_countdown->setAnchorPoint({0.5f, 1});
            m_countdown->setPosition(getContentSize().width / 2 - 172, getContentSize().height + 42);
        }
    }
    // With a time stamp of 0 there is nothing to count from, and the remaining time is left as it
    // was.
    if (m_board->ts != 0) {
        remaining = LeaderboardManager::getRemainTimeThisWeek(static_cast<long>(m_board->ts));
    }
    // Called once directly so that the text appears now and not a second later; this already takes
    // the first second off.
    update(0);
    schedule([this](float dt) { update(dt); }, 1.0f, kUpdateKey);
}

void LeaderboardContent::onLoadTopUsersFinished(bool ok) {
    // Must come first: it makes the table visible, which showOffline(true) may then have to
    // reverse.
    showLoading(false);
    if (ok) {
        // A first page that came through ends an offline state from an earlier failure too.
        showOffline(false);
        m_table->reloadData();
        m_table->jumpToTop();
        updateTopInfo();
    } else {
        Stats::onEvent("leaderboard_load_failed", nlohmann::json{{"type", static_cast<int>(m_type)}});
        // A failed refresh keeps rows loaded earlier on screen; the offline state is only for an
        // empty board.
        if (m_board->rows.empty()) {
            showOffline(true);
        }
    }
    if (owner != nullptr) {
        owner->onLoadRankUsersFinished(ok);
    }
}

void LeaderboardContent::onLoadMoreUsersFinished(bool ok) {
    if (ok) {
        updateTableView();
    }
}

void LeaderboardContent::updateTableView() {
    // Position and height are read before the reload changes them. The container is placed by its
    // lower edge, so added height must be taken off to keep the same rows in view: at y 0, growing
    // from 1400 to 2000 gives -600, and the top stays at 1400. Automatic scrolling is stopped
    // first, as it would move the table away from there.
    const float y = m_table->getInnerContainerPosition().y;
    const float oldHeight = m_table->getInnerContainerSize().height;
    m_table->stopAutoScroll();
    m_table->reloadData();
    const float newHeight = m_table->getInnerContainerSize().height;
    m_table->jumpToPosition({0, y + oldHeight - newHeight});
}

bool LeaderboardContent::isFakeSelfOnLeaderboard() {
    const int n = static_cast<int>(m_board->rows.size());
    const int best = LeaderboardManager::shared()->getBestScore(m_type);
    // The own row waits until its place is certain. With rank 40 and 30 rows loaded it is held
    // back while more may come; it appears once 40 rows are there, the list has ended or the row
    // limit is reached. A best score of 0 gives no row.
    return !AccountStore::shared()->hasName() && m_board->rank >= 1 &&
           (n >= m_board->rank || m_board->noMore || n >= kMaxRows) && best != 0;
}

int LeaderboardContent::numOfSections() {
    // The second section is the spinner row, present while further pages may come.
    return m_board->noMore || m_board->rows.size() >= static_cast<size_t>(kMaxRows) ? 1 : 2;
}

int LeaderboardContent::numOfCellsInSection(int section) {
    if (section != 0) {
        return 1;
    }
    const int n = static_cast<int>(m_board->rows.size());
    // Must match rowAt: 30 loaded rows and the inserted one give 31.
    return isFakeSelfOnLeaderboard() ? std::min(n + 1, kMaxRows) : n;
}

float LeaderboardContent::heightOfCell(int /*section*/, int /*row*/) {
    return LeaderboardCell::CELL_HEIGHT;
}

bool LeaderboardContent::rowAt(int row, RankUser& user, bool& isSelf) {
    const auto& rows = m_board->rows;
    const int n = static_cast<int>(rows.size());
    // Rows taken straight from the board for a nameless player keep this value; only the inserted
    // row is marked as the player's own.
    isSelf = false;
    if (AccountStore::shared()->hasName()) {
        if (row < 0 || row >= n) {
            return false;
        }
        user = rows[static_cast<size_t>(row)];
        isSelf = user.id == AccountStore::shared()->getAccountId();
        return true;
    }
    if (!isFakeSelfOnLeaderboard()) {
        if (row < 0 || row >= n) {
            return false;
        }
        user = rows[static_cast<size_t>(row)];
        return true;
    }
    // The own row sits at the player's rank, or after the last row when the rank lies beyond the board.
    const int own = std::min(m_board->rank, n + 1);
    // With rank 3 among 5 rows, rows 0 and 1 are unchanged, row 2 is the player, and rows 3 to 5
    // show entries 2 to 4. As own is at most n + 1, an entry read here lies before the end of the
    // list.
    if (row + 1 < own) {
        user = rows[static_cast<size_t>(row)];
        return true;
    }
    if (row + 1 == own) {
        // The score is the local best. The empty name makes the cell show "Me" in place of a name.
        user = RankUser{AccountStore::shared()->getAccountId(), m_board->rank,
                        LeaderboardManager::shared()->getBestScore(m_type), "", AccountStore::shared()->getAvatar()};
        isSelf = true;
        return true;
    }
    if (row - 1 < 0 || row - 1 >= n) {
        return false;
    }
    user = rows[static_cast<size_t>(row - 1)];
    // The inserted row pushes later users down one rank. user is a copy, so the board's own entry
    // keeps its rank.
    user.rank += 1;
    return true;
}

tessera::TableViewCell* LeaderboardContent::cellAtIndex(int section, int row) {
    if (section == 1) {
        auto* cell = m_table->dequeueCell<LeaderboardLoadingCell>();
        if (cell == nullptr) {
            cell = tessera::make<LeaderboardLoadingCell>(nullptr);
        }
        if (m_board->noMore || m_board->rows.size() >= static_cast<size_t>(kMaxRows)) {
            // Not from inside the table's own request for a cell: the spinner row goes on the next frame.
            scheduleOnce([this](float) { m_table->reloadData(); }, 0, "reload_table");
        }
        // Reaching the spinner asks for the next page, unless a load is running or the first page
        // has not arrived.
        if (!m_board->loading && !m_board->rows.empty()) {
            m_board->loadMoreUsers();
        }
        return cell;
    }
    auto* cell = m_table->dequeueCell<LeaderboardCell>();
    if (cell == nullptr) {
        cell = tessera::make<LeaderboardCell>(nullptr, row);
    }
    if (cell == nullptr) {
        return tessera::make<LeaderboardLoadingCell>(nullptr);
    }
    // Asks for more before the end is reached: with 60 rows loaded, from row 41 on.
    if (static_cast<float>(m_board->rows.size()) / 1.5f < static_cast<float>(row)) {
        m_board->loadMoreUsers();
    }
    RankUser user;
    bool isSelf = false;
    if (rowAt(row, user, isSelf)) {
        cell->bindUser(row, user, isSelf);
    } else {
        // Binding an entry even when the row has no user keeps a reused cell from showing the
        // player it held before.
        cell->bindUser(row, RankUser{}, false);
    }
    updateBtn(row);
    return cell;
}
