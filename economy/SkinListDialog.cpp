/*
 * Lists the catalogue in a table of two-card rows and keeps the ad banner away while the dialog is
 * on stage. makeContent takes its own list of the skins, then createTableView names the dialog as
 * the table's data source, and the table asks it for counts, heights and rows. Rows are reused, so
 * cellAtIndex binds both cards anew each time.
 */
#include "economy/SkinListDialog.h"

#include "engine/base/Log.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/TableView.h"
#include "framework/widgets/TableViewRow.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "economy/SkinCard.h"
#include "economy/SkinManager.h"

namespace {

constexpr float kRowHeight = 330;
constexpr float kCardMargin = 14;

} // namespace

bool SkinListDialog::init(float delay) {
    return DialogBase::init(delay);
}

void SkinListDialog::onEnter() {
    DialogBase::onEnter();
    AdManager* ads = AdManager::shared();
    // Asked before hiding, so that onExit brings back only a banner that was up.
    m_bannerWasShowing = ads->isBannerShowing();
    ads->hideBanner();
}

void SkinListDialog::onExit() {
    if (m_bannerWasShowing) {
        AdManager::shared()->showBanner();
    }
    DialogBase::onExit();
}

void SkinListDialog::makeContent() {
    bgOpacity = 178;
    content =
        tessera::makeNodeWithXml(nullptr, "layout/settings/skin_list_dialog.xml", activeSkinOrEmpty().getConfig());
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "SkinListDialog: layout/settings/skin_list_dialog.xml makes no node");
        return;
    }
    // Emptied first so that a second call cannot double the list. It must be filled before the
    // table gets its data source, since row count and cards come from it.
    m_skins.clear();
    for (Skin* skin : SkinManager::shared()->getSkins()) {
        m_skins.pushBack(skin);
    }
    createTableView();
    if (auto* close = tessera::findChildById<tessera::FlatButton>(content, "btn_close")) {
        close->setCallBack([this] {
            notifyCallback(0);
            dismiss();
        });
    }
    Stats::onEvent("Skin_list_show");
}

void SkinListDialog::createTableView() {
    engine::Node* place = tessera::findChildById<engine::Node>(content, "table_view");
    if (place == nullptr) {
        engine::logAt(engine::LogLevel::Error, "SkinListDialog: the layout has no \"table_view\"");
        return;
    }
    m_tableView = tessera::make<tessera::TableView>(place, place->getContentSize());
    if (m_tableView == nullptr) {
        return;
    }
    m_tableView->setDataSource(this);
    tessera::enableCascadeOpacityRecursively(m_tableView);
}

int SkinListDialog::numOfSections() {
    return 1;
}

// Three skins make (3 + 2) / 2 = 2 rows, the coming-soon card sitting beside the third skin; four
// make 3 rows, the last with that card alone. An empty catalogue still gives one row.
int SkinListDialog::numOfCellsInSection(int /*section*/) {
    // The skins and one coming-soon card, two a row.
    return static_cast<int>((m_skins.size() + 2) / 2);
}

float SkinListDialog::heightOfCell(int /*section*/, int /*row*/) {
    return kRowHeight;
}

tessera::TableViewCell* SkinListDialog::cellAtIndex(int /*section*/, int row) {
    auto* cell = m_tableView != nullptr ? m_tableView->dequeueCell<tessera::TableViewRow>() : nullptr;
    if (cell == nullptr) {
        SkinCard* first = tessera::create<SkinCard>();
        SkinCard* second = tessera::create<SkinCard>();
        if (first == nullptr || second == nullptr) {
            return nullptr;
        }
        // The order counts: the first widget is bound to column 0, the second to column 1.
        cell = tessera::create<tessera::TableViewRow>(std::vector<engine::ui::Widget*>{first, second});
        if (cell == nullptr) {
            return nullptr;
        }
        cell->setMargin({kCardMargin, kCardMargin, kCardMargin, kCardMargin});
        tessera::enableCascadeOpacityRecursively(cell);
    }
    // Every row of this table is made above, of two cards.
    auto* first = static_cast<SkinCard*>(cell->getWidgets().at(0));
    auto* second = static_cast<SkinCard*>(cell->getWidgets().at(1));
    first->bindSkin(getSkin(row, 0));
    second->bindSkin(getSkin(row, 1));
    // When the first card is already the coming-soon one, the second would repeat it. With four
    // skins, row 2 asks for indexes 4 and 5, both null, and hides its second card. Set both ways
    // because the row may be reused for a full pair.
    second->setVisible(first->getSkin() != nullptr);
    return cell;
}

Skin* SkinListDialog::getSkin(int row, int column) const {
    const int index = 2 * row + column;
    return index >= 0 && static_cast<size_t>(index) < m_skins.size() ? m_skins.at(static_cast<size_t>(index)) : nullptr;
}
