#pragma once

#include "engine/ui/Widget.h"

namespace tessera {

/// Base of every cell of a TableView; centred anchor, placed in the middle of its row's band.
class TableViewCell : public engine::ui::Widget {
public:
    TableViewCell() = default;
};

} // namespace tessera
