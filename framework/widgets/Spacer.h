#pragma once

#include "engine/ui/Widget.h"

namespace tessera {

/// An empty widget that takes room in a layout.
class Spacer : public engine::ui::Widget {
public:
    Spacer() = default;

    using engine::ui::Widget::init;
    bool init(const engine::Size& size);
};

} // namespace tessera
