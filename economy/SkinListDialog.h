#pragma once

#include "engine/base/RefVector.h"

#include "framework/scene/DialogBase.h"
#include "framework/widgets/TableViewDataSource.h"

#include "economy/Skin.h"

namespace tessera {
class TableView;
}

/// The skin catalogue as cards, two a row; choosing an unlocked skin makes it the player's.
///
/// Not built in this version: init logs and fails, so show<> and create<> give null and nothing opens.
class SkinListDialog : public tessera::DialogBase, public tessera::TableViewDataSource {
public:
    using tessera::DialogBase::init;
    /// False in this version.
    bool init(float delay) override;

    void onEnter() override;
    void onExit() override;
    void makeContent() override;
    void createTableView();

    int numOfSections() override;
    int numOfCellsInSection(int section) override;
    float heightOfCell(int section, int row) override;
    tessera::TableViewCell* cellAtIndex(int section, int row) override;

    /// The skin at list index 2 * row + column; null beyond the list.
    [[nodiscard]] Skin* getSkin(int row, int column) const;

private:
    engine::RefVector<Skin> m_skins;
    tessera::TableView* m_tableView = nullptr;
    bool m_bannerWasShowing = false;
};
