#pragma once

namespace tessera {

class TableViewCell;

/// What a TableView shows. Counts and heights are read at each reload; call a reload after changing them.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numOfSections() = 0;
    virtual int numOfCellsInSection(int section) = 0;
    /// Points reserved for the row.
    virtual float heightOfCell(int section, int row) = 0;
    /// A cell for the row, from dequeueCell<T>() or new; the table view then owns it. Never null.
    virtual TableViewCell* cellAtIndex(int section, int row) = 0;
};

} // namespace tessera
