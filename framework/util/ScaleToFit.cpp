/*
 * Shrinks a label's font step by step, measuring it again after each change, and falls back on
 * scaling once the minimum size is reached.
 */
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/util/DeviceHelpers.h"

#include <algorithm>

namespace tessera {

void scaleToFit(engine::Label* label, const engine::Size& box, int minFontSize) {
    if (label == nullptr) {
        return;
    }
    label->setMaxLineWidth(box.width);
    const float minimum = static_cast<float>(minFontSize);
    float font = getFontSize(label);
    const auto fitScale = [&](const engine::Size& size) {
        // The smaller ratio satisfies both sides: 200 x 90 in a 100 x 60 box gives min(0.5, 0.67)
        // = 0.5.
        label->setScale(std::min(box.width / size.width, box.height / size.height));
    };
    const auto shrink = [&] {
        // The last step is clamped: from 15 with a minimum of 12 the sizes are 13, then 12. This
        // also guarantees the loop ends.
        font = std::max(font - 2, minimum);
        setFontSize(label, font);
        if (label->getLabelType() == engine::LabelType::TTF) {
            label->setLineHeight(font);
        }
    };
    engine::Size size = label->getContentSize();
    while (true) {
        size = label->getContentSize();
        if (size.width > box.width) {
            if (font > minimum) {
                shrink();
                continue;
            }
            fitScale(size);
            return;
        }
        if (size.height > box.height && font > minimum) {
            shrink();
            continue;
        }
        break;
    }
    if (size.height > box.height) {
        fitScale(size);
    }
}

} // namespace tessera
