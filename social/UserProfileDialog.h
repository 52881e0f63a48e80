#pragma once

#include "engine/ui/EditBoxDelegate.h"

#include "framework/scene/DialogBase.h"
#include "framework/widgets/TableViewDataSource.h"

#include <memory>
#include <string>

namespace engine {
class Scale9Sprite;
namespace ui {
class EditBox;
}
} // namespace engine

namespace tessera {
class TableView;
}

class PrefabAvatar;

/// Lets the player choose the name and the picture the leaderboards show: a name field and a grid of the
/// default avatars, four to a row. Confirming sends both through the account store and closes with result 1;
/// a failure keeps the dialog open with the input. While the name is edited the dialog takes a compact
/// layout, so that the field stays above the keyboard. A reply that comes after the dialog has gone does
/// nothing.
class UserProfileDialog : public tessera::DialogBase,
                          public tessera::TableViewDataSource,
                          public engine::ui::EditBoxDelegate {
public:
    static constexpr int kAvatarsPerRow = 4;
    static constexpr int kMaxNameLength = 40;

    void makeContent() override;

    int numOfSections() override;
    int numOfCellsInSection(int section) override;
    float heightOfCell(int section, int row) override;
    tessera::TableViewCell* cellAtIndex(int section, int row) override;

    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEndWithAction(engine::ui::EditBox* editBox, EditBoxEndAction action) override;

    void onSelectedAvatar(PrefabAvatar* avatar);
    void updateAccount();
    void showFullContent();
    void showShortContent();
    void doFixLayout();

private:
    struct Geometry;
    void applyGeometry(const Geometry& geometry);
    void selectOwnAvatar();
    void confirm();

    // Copied when the content is built: a registration reply replaces the store's record.
    std::string m_accountAvatar;
    std::string selectedAvatar;
    int selectedIndex = 0;
    // Children of the tree, owned by it.
    engine::Scale9Sprite* selectionFrame = nullptr;
    tessera::TableView* grid = nullptr;
    engine::ui::EditBox* nameField = nullptr;
    // Expires with the dialog: the update's reply may come after it has gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
