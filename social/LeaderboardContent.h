#pragma once

#include "engine/ui/Widget.h"

#include "framework/widgets/TableViewDataSource.h"

#include "social/LeaderboardManager.h"

namespace engine {
class Label;
class Node;
} // namespace engine

namespace tessera {
class FlatButton;
class TableView;
} // namespace tessera

/// Told each first-page result of a board view (the leaderboard dialog).
class LeaderboardContentListener {
public:
    virtual void onLoadRankUsersFinished(bool ok) = 0;

protected:
    ~LeaderboardContentListener() = default;
};

/// One board (weekly or all time) as a table of rows, with its loading and offline states, the jump buttons
/// and, on the weekly board, the countdown to the reset. A nameless player is shown at their rank among the
/// server's rows. Made with tessera::make<LeaderboardContent>(parent, type); listens to its board while it is
/// in the scene. Main thread.
class LeaderboardContent : public engine::ui::Widget, public tessera::TableViewDataSource, public LeaderboardListener {
public:
    /// A view dropped without ever leaving a scene (built into a node that never ran) lets go of its board too.
    ~LeaderboardContent() override;

    using engine::ui::Widget::init;
    virtual bool init(LeaderboardManager::Type type);

    void onExit() override;
    void update(float dt) override;

    int numOfSections() override;
    int numOfCellsInSection(int section) override;
    float heightOfCell(int section, int row) override;
    tessera::TableViewCell* cellAtIndex(int section, int row) override;

    void onLoadTopUsersFinished(bool ok) override;
    void onLoadMoreUsersFinished(bool ok) override;

    /// Shows the loading state and asks the board for its first page.
    void reloadTopUser(bool force);
    /// The weekly countdown from the board's server time; nothing on the all-time board.
    void updateTopInfo();
    void showOffline(bool on);
    void showLoading(bool on);
    /// Reloads after an appended page, keeping the rows on screen where they are.
    void updateTableView();
    void updateBtn(int row);
    /// Whether the player's own row is inserted among the server's rows.
    [[nodiscard]] bool isFakeSelfOnLeaderboard();
    void createBtn();

    [[nodiscard]] LeaderboardData* getBoard() const { return m_board; }
    [[nodiscard]] tessera::TableView* getTableView() const { return m_table; }

    /// Not owned; the dialog sets and clears it.
    LeaderboardContentListener* owner = nullptr;

private:
    /// The row of the board shown at a table row; false when there is none (a background-only row).
    bool rowAt(int row, RankUser& user, bool& isSelf);

    LeaderboardManager::Type m_type = LeaderboardManager::kWeekly;
    LeaderboardData* m_board = nullptr;
    tessera::TableView* m_table = nullptr;
    int32_t remaining = 0;
    engine::Label* m_countdown = nullptr;
    engine::Node* m_loading = nullptr;
    engine::Node* m_offline = nullptr;
    tessera::FlatButton* m_toTop = nullptr;
    tessera::FlatButton* m_toBottom = nullptr;
};
