#include "tangram/BigPuzzleWidget.h"

#include "engine/base/Log.h"

#include "tangram/TangramImage.h"
#include "tangram/TangramPuzzleData.h"
#include "tangram/detail/VisibleSize.h"

float BigPuzzleWidget::getBlockWidth(const TangramImage* image) {
    // A puzzle outside any picture has no image: nothing to scale by.
    if (image == nullptr || image->getWidth() <= 0) {
        return 0;
    }
    return kBigPicSize.width / static_cast<float>(image->getWidth());
}

engine::Vec2 BigPuzzleWidget::getOrigin(const TangramImage* /*image*/) {
    const float visibleHeight = tangram_detail::visibleSize().height;
    return {kBigPicFrameSize / 2 - kBigPicSize.width / 2 + kBigPicOffset.x,
            visibleHeight / 2 - kBigPicSize.height / 2 + kBigPicOffset.y};
}

engine::Vec2 BigPuzzleWidget::getDestPosition(const TangramPuzzleData* puzzle) {
    const TangramImage* image = puzzle != nullptr ? puzzle->getImage() : nullptr;
    const engine::Vec2 origin = getOrigin(image);
    const float w = getBlockWidth(image);
    const IVec2 cell = puzzle != nullptr ? puzzle->getOrigin() : IVec2{};
    return origin + engine::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)) * w;
}

void BigPuzzleWidget::insetShape(engine::Node* /*node*/) {
    // The picture page itself comes with the picture scene; until then no page takes the figure.
    static bool logged = false;
    if (!logged) {
        logged = true;
        engine::logAt(engine::LogLevel::Warning, "picture page: no picture is drawn yet; the figure stays");
    }
}
