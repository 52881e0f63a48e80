/*
 * Sets a fixed content size on a widget that has no content.
 */
#include "framework/widgets/Spacer.h"

namespace tessera {

bool Spacer::init(const engine::Size& size) {
    if (!engine::ui::Widget::init()) {
        return false;
    }
    setContentSize(size);
    return true;
}

} // namespace tessera
