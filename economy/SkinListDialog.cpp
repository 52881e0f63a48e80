#include "economy/SkinListDialog.h"

#include "engine/base/Log.h"

bool SkinListDialog::init(float /*delay*/) {
    engine::logAt(engine::LogLevel::Warning, "SkinListDialog: the skin list is not in this build; it opens nothing");
    return false;
}

void SkinListDialog::onEnter() {
    DialogBase::onEnter();
}
void SkinListDialog::onExit() {
    DialogBase::onExit();
}
void SkinListDialog::makeContent() {}
void SkinListDialog::createTableView() {}

int SkinListDialog::numOfSections() {
    return 1;
}
int SkinListDialog::numOfCellsInSection(int /*section*/) {
    return 0;
}
float SkinListDialog::heightOfCell(int /*section*/, int /*row*/) {
    return 330;
}
tessera::TableViewCell* SkinListDialog::cellAtIndex(int /*section*/, int /*row*/) {
    return nullptr;
}

Skin* SkinListDialog::getSkin(int row, int column) const {
    const int index = 2 * row + column;
    return index >= 0 && static_cast<size_t>(index) < m_skins.size() ? m_skins.at(static_cast<size_t>(index)) : nullptr;
}
