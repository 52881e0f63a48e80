/*
 * Shows a long list by holding cells for the rows in view. A reload recycles the active cells,
 * asks the data source for counts and heights, and stores each row's bottom edge in `cellOffsets`
 * and running row totals in `sectionEnds`. Moves of the inner container lead to
 * _ensureVisibleCells, which finds the visible range from these edges, puts cells outside it into
 * `reusePool` and gets missing ones from the source. Both tables stay as they are until the next
 * reload, so a change of rows needs one.
 */
#include "framework/widgets/TableView.h"

#include "engine/base/Log.h"
#include "framework/widgets/TableViewDataSource.h"
#include "framework/widgets/detail/FlagScope.h"

#include <algorithm>

namespace tessera {

namespace {

using detail::FlagScope;

} // namespace

bool TableView::init(const engine::Size& size) {
    if (!ScrollView::init()) {
        return false;
    }
    setContentSize(size);
    setBounceEnabled(true);
    setDirection(Direction::VERTICAL);
    return true;
}

void TableView::setDataSource(TableViewDataSource* source) {
    ENGINE_CHECK_RETURN(source != nullptr, , "TableView::setDataSource: pass the object that provides the rows");
    dataSource = source;
    reloadData();
}

void TableView::setPadding(float top, float bottom) {
    // Takes effect at the next reload, when the row positions are worked out.
    paddingTop = top;
    paddingBottom = bottom;
}

TableViewCell* TableView::getActiveCell(int index) const {
    auto it = activeCells.find(index);
    return it == activeCells.end() ? nullptr : it->second.get();
}

void TableView::moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) {
    ScrollView::moveInnerContainer(deltaMove, canStartBounceBack);
    _ensureVisibleCells();
}

// ---- reloads

void TableView::_recycleAll() {
    FlagScope scope(m_updatingCells);
    // recycleCell erases from `activeCells`, so the indices are copied before the loop; sorting
    // makes the cells enter the pool in row order.
    std::vector<int> indices;
    indices.reserve(activeCells.size());
    for (const auto& entry : activeCells) {
        indices.push_back(entry.first);
    }
    std::sort(indices.begin(), indices.end());
    for (int index : indices) {
        recycleCell(index);
    }
    activeCells.clear();
}

void TableView::recycleCell(int index) {
    auto it = activeCells.find(index);
    if (it == activeCells.end()) {
        return;
    }
    // This reference keeps the cell alive between leaving the map and entering the pool.
    engine::RefPtr<TableViewCell> cell = it->second;
    activeCells.erase(it);
    reusePool.pushBack(cell.get());
    // Without cleanup: a pooled cell keeps its actions and schedules for its next use.
    if (cell->getParent() != nullptr) {
        cell->removeFromParentAndCleanup(false);
    }
}

void TableView::reloadData() {
    _recycleAll();
    if (dataSource == nullptr) {
        return;
    }
    const engine::Vec2 position = getInnerContainerPosition();
    _updateCellPositions();
    // The pool is non-empty here if cells were on show before the reload; a first load keeps the
    // position the container already has.
    if (!reusePool.empty()) {
        setInnerContainerPosition(clampToRange(position));
    }
    _ensureVisibleCells();
}

void TableView::reloadAndKeepPosition() {
    if (dataSource == nullptr) {
        return;
    }
    const float oldHeight = getInnerContainerSize().height;
    const engine::Vec2 position = getInnerContainerPosition();
    _recycleAll();
    _updateCellPositions();
    const float newHeight = getInnerContainerSize().height;
    const float viewHeight = getContentSize().height;
    // Keeps the distance from the top of the content. With a view of 300, growing from 600 to 800
    // turns y = -100 into -300, and the view's top edge stays 200 below the content's top.
    const float y = oldHeight < viewHeight ? viewHeight - newHeight : position.y - (newHeight - oldHeight);
    // A running scroll would carry on to a place worked out for the old rows.
    stopAutoScroll();
    setInnerContainerPosition({position.x, y});
    _ensureVisibleCells();
}

void TableView::reloadAndJumpToItem(int section, int row) {
    if (dataSource == nullptr) {
        return;
    }
    _recycleAll();
    _updateCellPositions();
    jumpToItem(section, row);
}

void TableView::reloadAndJumpToPosition(const engine::Vec2& pos) {
    if (dataSource == nullptr) {
        return;
    }
    _recycleAll();
    _updateCellPositions();
    jumpToPosition(pos);
}

// ---- positions

void TableView::_updateCellPositions() {
    sectionEnds.clear();
    cellOffsets.clear();
    if (dataSource == nullptr) {
        return;
    }
    const int sections = std::max(0, dataSource->numOfSections());
    float total = 0;
    int count = 0;
    for (int s = 0; s < sections; ++s) {
        const int rows = std::max(0, dataSource->numOfCellsInSection(s));
        for (int r = 0; r < rows; ++r) {
            total += dataSource->heightOfCell(s, r);
            // At this stage the value is the distance from the first row's top down to this row's
            // lower edge; the last loop flips it.
            cellOffsets.push_back(total);
        }
        count += rows;
        // Sections of 3, 0 and 2 rows store 3, 3 and 5.
        sectionEnds.push_back(count);
    }
    if (cellOffsets.empty()) {
        return;
    }
    const engine::Size& view = getContentSize();
    const float height = std::max(view.height, total + paddingTop + paddingBottom);
    // Positions count upward from the container's bottom. In a view of 300, three rows of 200 with
    // padding 10 above and 20 below make a height of 630 and bottom edges of 420, 220 and 20.
    for (float& offset : cellOffsets) {
        offset = height - offset - paddingTop;
    }
    setInnerContainerSize({view.width, height});
}

int TableView::flatIndex(int section, int row) const {
    if (section < 0 || static_cast<size_t>(section) >= sectionEnds.size() || row < 0) {
        return -1;
    }
    const int start = section == 0 ? 0 : sectionEnds[static_cast<size_t>(section) - 1];
    const int index = start + row;
    return index < sectionEnds[static_cast<size_t>(section)] ? index : -1;
}

std::pair<int, int> TableView::_getIndexPath(int index) const {
    // upper_bound passes over empty sections: with ends 3, 3 and 5, index 3 is row 0 of section 2.
    auto it = std::upper_bound(sectionEnds.begin(), sectionEnds.end(), index);
    if (it == sectionEnds.end()) {
        return {0, index};
    }
    const auto section = static_cast<int>(it - sectionEnds.begin());
    const int start = section == 0 ? 0 : sectionEnds[static_cast<size_t>(section) - 1];
    return {section, index - start};
}

engine::Vec2 TableView::_getCellPosition(int section, int row) {
    const int index = flatIndex(section, row);
    if (dataSource == nullptr || index < 0 || static_cast<size_t>(index) >= cellOffsets.size()) {
        return {0, 0};
    }
    const float rowHeight = dataSource->heightOfCell(section, row);
    const float viewHeight = getContentSize().height;
    const float contentHeight = getInnerContainerSize().height;
    // Aims the row's middle at the view's middle, then keeps y between viewHeight - contentHeight
    // (top of the list) and 0 (bottom). In a view of 300 with three unpadded rows of 200, row 1
    // gives -150, while row 0 gives -350 and is held at -300.
    const float c = cellOffsets[static_cast<size_t>(index)] + rowHeight / 2 - viewHeight / 2;
    float y = c < 0 ? 0 : -c;
    y = std::max(y, viewHeight - contentHeight);
    return {0, y};
}

// ---- cells

void TableView::_ensureVisibleCells() {
    if (m_updatingCells || dataSource == nullptr || sectionEnds.empty() || cellOffsets.empty()) {
        return;
    }
    FlagScope scope(m_updatingCells);
    const float viewHeight = getContentSize().height;
    const float p = getInnerContainerPosition().y;
    // A container at y = -150 in a view of 300 shows its own heights 150 to 450.
    const float top = viewHeight - p;
    const float bottom = -p;
    // The bottom edges fall as the index grows, so both ends are binary searches.
    const auto below = [](float edge) { return [edge](float offset) { return offset >= edge; }; };
    // The first row whose bottom edge lies under the view's top; `last` is the first whose edge
    // lies under the view's bottom. Both searches need row heights that are not negative.
    const auto first = static_cast<int>(
        std::partition_point(cellOffsets.begin(), cellOffsets.end(), below(top)) - cellOffsets.begin());
    const int lastCandidate = static_cast<int>(cellOffsets.size()) - 1;
    // The final row is left out of the search, so `last` cannot run past it.
    const auto last = static_cast<int>(
        std::partition_point(cellOffsets.begin(), cellOffsets.begin() + lastCandidate, below(bottom)) -
        cellOffsets.begin());
    const int firstShown = first > lastCandidate ? 0 : first;

    // Recycling these before the fill below lets the source reuse them for rows coming into view.
    std::vector<int> outside;
    for (const auto& entry : activeCells) {
        if (entry.first < firstShown || entry.first > last) {
            outside.push_back(entry.first);
        }
    }
    std::sort(outside.begin(), outside.end());
    for (int index : outside) {
        recycleCell(index);
    }
    for (int index = firstShown; index <= last; ++index) {
        _ensureCellAt(index);
    }
}

TableViewCell* TableView::_ensureCellAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= cellOffsets.size() || dataSource == nullptr) {
        return nullptr;
    }
    if (TableViewCell* shown = getActiveCell(index)) {
        return shown;
    }
    const auto [section, row] = _getIndexPath(index);
    engine::RefPtr<TableView> self(this);
    TableViewCell* cell = dataSource->cellAtIndex(section, row);
    if (cell == nullptr) {
        engine::logAt(engine::LogLevel::Error, "TableView: cellAtIndex(%d, %d) gave no cell; return one for every row",
                      section, row);
        return nullptr;
    }
    // The data source may have reloaded or shown this row while making the cell.
    if (static_cast<size_t>(index) >= cellOffsets.size()) {
        return nullptr;
    }
    if (TableViewCell* shown = getActiveCell(index)) {
        return shown;
    }
    reusePool.eraseObject(cell);
    const float height = dataSource->heightOfCell(section, row);
    // The position is the row's centre, so heightOfCell must answer as it did when the edges were
    // stored.
    cell->setPosition(getContentSize().width / 2, cellOffsets[static_cast<size_t>(index)] + height / 2);
    if (cell->getParent() != getInnerContainer()) {
        if (cell->getParent() != nullptr) {
            cell->removeFromParentAndCleanup(false);
        }
        addChild(cell);
    }
    activeCells[index] = cell;
    return cell;
}

// An unknown row becomes index -1 and gives null. A cell made here for a row out of view is
// recycled by the next pass of _ensureVisibleCells.
TableViewCell* TableView::getCell(int section, int row) { return _ensureCellAt(flatIndex(section, row)); }

TableViewCell* TableView::getCellByIdx(int index) { return _ensureCellAt(index); }

// ---- moves

void TableView::jumpToPosition(const engine::Vec2& pos) {
    stopAutoScroll();
    setInnerContainerPosition(pos);
    _ensureVisibleCells();
}

void TableView::jumpToItem(int section, int row) { jumpToPosition(_getCellPosition(section, row)); }

void TableView::scrollToItem(int section, int row, float duration) {
    startAutoScrollToDestination(_getCellPosition(section, row), duration, true);
}

} // namespace tessera
