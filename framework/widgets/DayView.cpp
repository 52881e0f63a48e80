#include "framework/widgets/DayView.h"

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"

#include <string>
#include <tuple>

namespace tessera {

namespace {
constexpr float kCellSide = 70;
constexpr float kFontSize = 32;
} // namespace

bool DayView::init(int y, int m, int d) {
    if (!Widget::init()) {
        return false;
    }
    year = y;
    month = m;
    day = d;
    makeContent(y, m, d);
    setTag(d);
    setTouchEnabled(true);
    return true;
}

void DayView::makeContent(int /*year*/, int /*month*/, int d) {
    setContentSize(engine::Size(kCellSide, kCellSide));
    label = makeBoldLabel(this, std::to_string(d), kFontSize, getTextColor());
    if (label != nullptr) {
        label->setPosition(kCellSide / 2, kCellSide / 2);
    }
}

engine::Color4B DayView::getTextColor() {
    return isSelectable() ? engine::Color4B(77, 89, 117, 255) : engine::Color4B(204, 206, 211, 255);
}

bool DayView::isSelectable() {
    const std::tm today = engine::timezone::toLocal(engine::wallclock::now());
    return std::make_tuple(year, month, day) <= std::make_tuple(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
}

void DayView::setSelected(bool on) {
    if (on) {
        if (selector == nullptr) {
            selector = engine::Sprite::createWithFrameOrFile("calendar/selector.png");
            if (selector != nullptr) {
                engine::Size size = getContentSize();
                if (size.width == 0 && size.height == 0) {
                    size = engine::Director::shared()->getVisibleSize();
                }
                selector->setPosition(size.width / 2, size.height / 2);
                addChild(selector, -1);
            }
        }
        if (selector != nullptr) {
            selector->setVisible(true);
        }
        if (label != nullptr) {
            label->setTextColor(engine::Color4B::white());
        }
        return;
    }
    if (selector != nullptr) {
        selector->setVisible(false);
    }
    if (label != nullptr) {
        label->setTextColor(getTextColor());
    }
}

time_t DayView::getDate() {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // Let the C library decide whether daylight saving is in effect that day.
    tm.tm_isdst = -1;
    return engine::timezone::fromLocal(tm);
}

} // namespace tessera
