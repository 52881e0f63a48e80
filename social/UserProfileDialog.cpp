/*
 * Builds the profile editor, keeps the chosen picture and name, and hands both to the account
 * store on confirm. makeContent() creates the name field and the avatar grid, lays them out at
 * full height and schedules the marking of the account's present avatar. The grid pulls its rows
 * through the data source methods, and a tap on an avatar goes through onSelectedAvatar(), which
 * updates the selection that updateAccount() later sends. Focus on the name field switches between
 * two sets of measures, both applied by applyGeometry(). The child pointers may be null when the
 * layout or a widget could not be made, so the methods test them.
 */
#include "social/UserProfileDialog.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/TableView.h"
#include "framework/widgets/TableViewRow.h"
#include "framework/widgets/Toast.h"

#include "analytics/Stats.h"
#include "economy/SkinManager.h"
#include "shell/LoadingLayer.h"
#include "social/AccountStore.h"
#include "social/PrefabAvatar.h"
#include "social/detail/AccountDialogs.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace {

constexpr const char* kWho = "UserProfileDialog";
constexpr float kRowHeight = 138;
constexpr float kGridWidth = 594;
constexpr float kFrameSide = 124;
constexpr float kSelectDelay = 0.3f;
constexpr int kFontSize = 36;

engine::Size halfSize(const engine::Node* node) {
    engine::Size size = node->getContentSize();
    // A node without any size is measured as the visible screen instead, so the result is not
    // simply zero.
    if (size.width == 0 && size.height == 0) {
        size = engine::Director::shared()->getVisibleSize();
    }
    return {size.width / 2, size.height / 2};
}

/// y of a node whose bottom edge lies `bottom` above its parent's bottom.
float bottomAt(const engine::Node* node, float bottom) {
    // With anchor 0.5, height 468 and scale 1, a bottom of 236 gives y = 234 + 236 = 470. The
    // height is read here, so resize the node before calling this.
    return node->getAnchorPoint().y * node->getContentSize().height * node->getScaleY() + bottom;
}

} // namespace

// One set of measures for applyGeometry(); the initialisers in showFullContent() and
// showShortContent() are positional, so the order of the fields matters.
struct UserProfileDialog::Geometry {
    float contentHeight;
    float contentRaise;
    float gridHeight;
    float gridBottom;
    float confirmBottom;
};

void UserProfileDialog::makeContent() {
    bgOpacity = 178;
    const AccountInfo account = AccountStore::shared()->getAccount();
    m_accountAvatar = account.avatar;
    // The present avatar is the starting choice, so confirming without a tap on the grid sends the
    // same picture again.
    selectedAvatar = account.avatar;

    content =
        social::detail::makeSkinnedLayout(kWho, "layout/leaderboard/user_profile_dialog.xml", nlohmann::json::object());
    if (content == nullptr) {
        return;
    }
    social::detail::bindButton(kWho, content, "btn_close", [this] { dismiss(); });
    social::detail::bindButton(kWho, content, "btn_confirm", [this] { confirm(); });

    const Skin* skin = &activeSkinOrEmpty();
    if (auto* field = tessera::findChildById<engine::Node>(content, "bg_input")) {
        const engine::Size size = field->getContentSize();
        // Stays null when the layout has no bg_input; confirm() then answers as it does for an
        // empty name. The field is 10 smaller than its background each way, which leaves 5 on each
        // side.
        nameField = engine::ui::EditBox::create({size.width - 10, size.height - 10}, engine::Scale9Sprite::create());
    }
    if (nameField != nullptr) {
        nameField->setName("edit_name");
        nameField->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
        nameField->setPlaceHolder(tessera::L_STR("Enter text..."));
        nameField->setPlaceholderFontSize(kFontSize);
        nameField->setPlaceholderFontColor(skin->getColor4B("inputTextDefault"));
        nameField->setText(account.name);
        nameField->setFontSize(kFontSize);
        nameField->setFontColor(skin->getColor4B("inputTextColor"));
        nameField->setMaxLength(kMaxNameLength);
        nameField->setDelegate(this);
        content->addChild(nameField);
        tessera::Align(nameField).centerX(0).topMargin(200);
    }

    grid = tessera::create<tessera::TableView>(engine::Size(kGridWidth, 468));
    if (grid != nullptr) {
        grid->setName("avatar_grid");
        grid->setAnchorPoint({0.5f, 0.5f});
        grid->setScrollBarEnabled(false);
        grid->setSwallowTouches(false);
        content->addChild(grid);
        grid->setDataSource(this);
    }
    showFullContent();
    // Marking the avatar needs the grid's cells, which selectOwnAvatar() looks up with getCell(),
    // so it is put off a little instead of being done here.
    scheduleOnce([this](float) { selectOwnAvatar(); }, kSelectDelay, "select_box");
}

void UserProfileDialog::selectOwnAvatar() {
    if (grid == nullptr) {
        return;
    }
    const std::vector<std::string>& defaults = AccountStore::shared()->defaultAvatars;
    for (size_t i = 0; i < defaults.size(); ++i) {
        // Avatar 6 is sought in row 6 / 4 = 1 at position 6 % 4 = 2. A row that the grid does not
        // return, or one with fewer widgets, is skipped.
        const int row = static_cast<int>(i) / kAvatarsPerRow;
        auto* cells = dynamic_cast<tessera::TableViewRow*>(grid->getCell(0, row));
        if (cells == nullptr) {
            continue;
        }
        const size_t position = i % kAvatarsPerRow;
        if (position >= cells->getWidgets().size()) {
            continue;
        }
        auto* avatar = dynamic_cast<PrefabAvatar*>(cells->getWidgets().at(position));
        // Compared with the avatar copied in makeContent(), not with the current selection. The
        // loop goes on after a match, so of equal entries the last one found ends up selected.
        if (avatar != nullptr && avatar->getAvatar() == m_accountAvatar) {
            onSelectedAvatar(avatar);
        }
    }
}

int UserProfileDialog::numOfSections() {
    return 1;
}

int UserProfileDialog::numOfCellsInSection(int /*section*/) {
    const auto count = static_cast<int>(AccountStore::shared()->defaultAvatars.size());
    // Rounds up, so that a partly filled last row counts: 9 avatars give 12 / 4 = 3 rows, 8 give
    // 11 / 4 = 2, and none give 0.
    return (count + kAvatarsPerRow - 1) / kAvatarsPerRow;
}

float UserProfileDialog::heightOfCell(int /*section*/, int /*row*/) {
    return kRowHeight;
}

tessera::TableViewCell* UserProfileDialog::cellAtIndex(int /*section*/, int row) {
    // A recycled row already has its avatars and their click handlers, so only a new one goes
    // through the block below; both are then bound to the entries of the requested row.
    auto* cells = grid != nullptr ? grid->dequeueCell<tessera::TableViewRow>() : nullptr;
    if (cells == nullptr) {
        std::vector<engine::ui::Widget*> avatars;
        for (int i = 0; i < kAvatarsPerRow; ++i) {
            auto* avatar = tessera::create<PrefabAvatar>();
            if (avatar == nullptr) {
                continue;
            }
            avatar->setTouchEnabled(true);
            avatar->setSwallowTouches(false);
            // The handler holds the widget, not an index: onSelectedAvatar() reads the tag and
            // picture at the moment of the tap, which stays right after the row is reused for
            // other entries.
            avatar->addClickEventListener([this, avatar](engine::Ref*) { onSelectedAvatar(avatar); });
            avatars.push_back(avatar);
        }
        cells = tessera::make<tessera::TableViewRow>(nullptr, avatars);
        if (cells == nullptr) {
            return nullptr;
        }
        cells->setMargin({8, 0, 8, 0});
    }
    const std::vector<std::string>& defaults = AccountStore::shared()->defaultAvatars;
    for (size_t i = 0; i < cells->getWidgets().size(); ++i) {
        // Row 2, position 1 shows entry 2 * 4 + 1 = 9.
        const size_t index = static_cast<size_t>(row) * kAvatarsPerRow + i;
        auto* avatar = dynamic_cast<PrefabAvatar*>(cells->getWidgets().at(i));
        if (avatar != nullptr && index < defaults.size()) {
            avatar->bindAvatar(static_cast<int>(index), defaults[index]);
        }
    }
    return cells;
}

void UserProfileDialog::onSelectedAvatar(PrefabAvatar* avatar) {
    if (avatar == nullptr || grid == nullptr) {
        return;
    }
    selectedIndex = avatar->getTag();
    selectedAvatar = avatar->getAvatar();
    engine::Node* inner = grid->getInnerContainer();
    // One frame serves all selections: it is made on the first one and only moved afterwards. As a
    // child of the inner container it scrolls together with the avatars.
    if (selectionFrame == nullptr) {
        selectionFrame = engine::Scale9Sprite::createWithFrameOrFile("rank/img_pitch_on.png", {17, 17, 2, 2});
        if (selectionFrame != nullptr) {
            selectionFrame->setContentSize({kFrameSide, kFrameSide});
            inner->addChild(selectionFrame);
        }
    }
    if (selectionFrame != nullptr) {
        const engine::Size half = halfSize(avatar);
        // The avatar sits inside a row, so its centre goes through world coordinates to reach
        // those of the inner container, the frame's parent.
        selectionFrame->setPosition(inner->convertToNodeSpace(avatar->convertToWorldSpace({half.width, half.height})));
    }
    Stats::onEvent("Leaderboard_picture_select");
}

void UserProfileDialog::confirm() {
    if (nameField == nullptr || nameField->getText().empty()) {
        tessera::Toast::show(tessera::L_STR("The name cannot be empty"), {0, 0});
        return;
    }
    updateAccount();
    Stats::onEvent("Leaderboard_profile_confirm");
}

void UserProfileDialog::updateAccount() {
    LoadingLayer::show();
    // The weak pointer goes into the reply handler beside this; it does not prolong the dialog's
    // life, it only tells whether the dialog still exists.
    std::weak_ptr<bool> alive = m_alive;
    AccountStore::shared()->updateAccount(
        selectedAvatar, nameField != nullptr ? nameField->getText() : "", [this, alive](bool ok) {
            // Gone with its scene: no toast, no result.
            if (alive.expired() || !isRunning()) {
                return;
            }
            LoadingLayer::dismiss();
            if (ok) {
                // The result is reported before the dialog closes.
                notifyCallback(1);
                dismiss();
            } else {
                tessera::Toast::show(tessera::L_STR("failed to modify profile"), {0, 0});
            }
        });
}

void UserProfileDialog::editBoxEditingDidBegin(engine::ui::EditBox* /*editBox*/) {
    showShortContent();
    Stats::onEvent("Leaderboard_nickname_enter");
}

void UserProfileDialog::editBoxEditingDidEnd(engine::ui::EditBox* /*editBox*/) {
    showFullContent();
}

void UserProfileDialog::editBoxTextChanged(engine::ui::EditBox* /*editBox*/, const std::string& /*text*/) {}
void UserProfileDialog::editBoxReturn(engine::ui::EditBox* /*editBox*/) {}
void UserProfileDialog::editBoxEditingDidEndWithAction(engine::ui::EditBox* /*editBox*/, EditBoxEndAction /*action*/) {}

void UserProfileDialog::showFullContent() {
    // At 468 high the grid shows a little over three rows of 138.
    applyGeometry({1026, 20, 468, 236, 62});
}

void UserProfileDialog::showShortContent() {
    // At 154 high the grid shows one row of 138 and a bit; applyGeometry() scrolls to the row of
    // the selected avatar.
    applyGeometry({656, 240, 154, 180, 30});
}

void UserProfileDialog::applyGeometry(const Geometry& geometry) {
    if (content == nullptr) {
        return;
    }
    const engine::Director* director = engine::Director::shared();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    content->setContentSize({content->getContentSize().width, geometry.contentHeight});
    const float anchorY = content->getAnchorPoint().y;
    // Puts the centre of the content contentRaise above the middle of the visible area, whatever
    // its anchor. With anchor 0, scale 1 and a visible height of 1280 from 0, the full layout gets
    // y = 640 + 20 - 513 = 147 and the short one 640 + 240 - 328 = 552.
    content->setPositionY(origin.y + visible.height / 2 + geometry.contentRaise +
                          (anchorY - 0.5f) * geometry.contentHeight * content->getScaleY());
    if (grid != nullptr) {
        grid->setContentSize({kGridWidth, geometry.gridHeight});
        grid->setPosition(content->getContentSize().width / 2, bottomAt(grid, geometry.gridBottom));
        // Selected index 6 scrolls to row 6 / 4 = 1, so the chosen avatar is in view after the
        // grid has changed its height.
        grid->jumpToItem(0, selectedIndex / kAvatarsPerRow);
    }
    if (auto* confirmButton = tessera::findChildById<engine::Node>(content, "btn_confirm")) {
        confirmButton->setPositionY(bottomAt(confirmButton, geometry.confirmBottom));
    }
    doFixLayout();
}

void UserProfileDialog::doFixLayout() {
    if (content == nullptr) {
        return;
    }
    // These parts keep their distance from the top edge, so they are placed again after each
    // change of the content's height. edit_name lies 5 below bg_input, half of the 10 by which it
    // is smaller.
    const std::pair<const char*, float> kMargins[] = {
        {"btn_close", 14}, {"label_name", 134}, {"bg_input", 195}, {"edit_name", 200}, {"label_avatar", 282}};
    for (const auto& [id, margin] : kMargins) {
        if (auto* node = tessera::findChildById<engine::Node>(content, id)) {
            tessera::Align(node).topMargin(margin);
        }
    }
}
