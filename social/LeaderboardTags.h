#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace tessera {
class FlatButton;
}

/// The tab bar of the leaderboard: "btn_week" (0) and "btn_all" (1). Made with tessera::make<LeaderboardTags>.
/// Main thread.
class LeaderboardTags : public engine::Node {
public:
    bool init() override;
    void makeContent();
    /// Shows the selected tab as selected (not tappable) and moves the tab backgrounds under the tabs.
    void updateBtns();

    [[nodiscard]] int getSelected() const { return selected; }
    [[nodiscard]] tessera::FlatButton* getButton(int index) const { return buttons[index]; }

    /// Told the newly selected index; not told a tap on the selected tab.
    std::function<void(int)> callback;

private:
    engine::Node* root = nullptr;
    engine::Node* showBg = nullptr;
    engine::Node* hideBg = nullptr;
    tessera::FlatButton* buttons[2] = {nullptr, nullptr};
    int selected = 0;
};
