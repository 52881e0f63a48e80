#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/ui/ScrollView.h"
#include "framework/widgets/TableViewCell.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace tessera {

class TableViewDataSource;

/// A vertical, sectioned list that creates only the cells intersecting the view and pools the ones that
/// scroll out for reuse by type (dequeueCell<T>). Cell positions are computed once per reload, so a
/// scroll step finds its visible rows by binary search without asking the data source. Main thread only.
///
/// Flat indices count the rows of all earlier sections first, then the row. Positions are in the inner
/// container's space (y up from its bottom).
class TableView : public engine::ui::ScrollView {
public:
    using engine::ui::ScrollView::init;
    bool init(const engine::Size& size);

    /// Not owned; must not be null. Reloads.
    void setDataSource(TableViewDataSource* source);
    [[nodiscard]] TableViewDataSource* getDataSource() const { return dataSource; }
    /// Empty space above the first and below the last row, from the next reload.
    void setPadding(float top, float bottom);

    /// The first load starts at the top; later ones keep the inner container's position.
    void reloadData();
    /// Keeps the distance between the content's top and the view's top, so appended rows move nothing.
    void reloadAndKeepPosition();
    void reloadAndJumpToItem(int section, int row);
    void reloadAndJumpToPosition(const engine::Vec2& pos);

    void jumpToPosition(const engine::Vec2& pos);
    /// Centres the row in the view as far as the scroll range allows; (0, 0) for a row that does not exist.
    void jumpToItem(int section, int row);
    void scrollToItem(int section, int row, float duration);

    /// The cell shown for the row, made when it is not; null for a row that does not exist.
    TableViewCell* getCell(int section, int row);
    TableViewCell* getCellByIdx(int index);

    /// The first pooled cell that is a T, taken out of the pool and autoreleased; null when none is.
    template <typename T> T* dequeueCell() {
        for (size_t i = 0; i < reusePool.size(); ++i) {
            if (auto* cell = dynamic_cast<T*>(reusePool[i])) {
                cell->retain();
                cell->autorelease();
                reusePool.erase(i);
                return cell;
            }
        }
        return nullptr;
    }

    [[nodiscard]] const engine::RefVector<TableViewCell>& getReusePool() const { return reusePool; }
    [[nodiscard]] size_t getActiveCellCount() const { return activeCells.size(); }
    /// The cell shown for a flat index, or null; makes nothing.
    [[nodiscard]] TableViewCell* getActiveCell(int index) const;
    [[nodiscard]] const std::vector<float>& getCellOffsets() const { return cellOffsets; }

    void _updateCellPositions();
    void _ensureVisibleCells();
    /// Null outside 0 .. cell count - 1, or when the data source gives no cell (logged).
    TableViewCell* _ensureCellAt(int index);
    void _recycleAll();
    [[nodiscard]] engine::Vec2 _getCellPosition(int section, int row);
    [[nodiscard]] std::pair<int, int> _getIndexPath(int index) const;

    TableView() = default;

protected:
    void moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) override;

private:
    /// The flat index of a row that exists, else -1.
    [[nodiscard]] int flatIndex(int section, int row) const;
    void recycleCell(int index);

    TableViewDataSource* dataSource = nullptr;
    engine::RefVector<TableViewCell> reusePool;
    std::unordered_map<int, engine::RefPtr<TableViewCell>> activeCells;
    std::vector<int> sectionEnds;
    std::vector<float> cellOffsets;
    float paddingTop = 0;
    float paddingBottom = 0;
    /// Set while cells are made or recycled: a data source that scrolls from cellAtIndex moves nothing.
    bool m_updatingCells = false;
};

} // namespace tessera
