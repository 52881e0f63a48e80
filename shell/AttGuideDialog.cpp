#include "shell/AttGuideDialog.h"

#include "engine/text/Label.h"

#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/EmbedScrollView.h"

#include "shell/detail/DialogLayout.h"

namespace {

const engine::Size kViewSize{640, 540};
constexpr float kInnerWidth = 540;
constexpr float kTextPadding = 50;
// An inner container above this height gets the scroll bar.
constexpr float kScrollBarFrom = 480;
const engine::Color3B kScrollBarColor{148, 94, 41};

} // namespace

void AttGuideDialog::makeContent() {
    bgOpacity = 178;
    content = shell_detail::makeSkinnedLayout("layout/common/attguide_dialog.xml");
    if (content == nullptr) {
        return;
    }
    shell_detail::bindButton(content, "btn_close", [this] { dismiss(); });

    auto* scroll = tessera::findChildById<tessera::EmbedScrollView>(content, "scroll");
    auto* label = tessera::findChildById<engine::Label>(scroll, "label_content");
    if (scroll == nullptr || label == nullptr) {
        return;
    }
    scroll->setContentSize(kViewSize);
    scroll->setAnchorPoint({0.5f, 0.5f});
    scroll->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    tessera::Align(scroll).centerX(-20).centerY(40);

    const float height = label->getContentSize().height * label->getScaleY() + kTextPadding;
    scroll->setInnerContainerSize({kInnerWidth, height});
    label->setPositionY(height / 2);
    if (height > kScrollBarFrom) {
        scroll->setScrollBarEnabled(true);
        scroll->setScrollBarColor(kScrollBarColor);
        scroll->setScrollBarAutoHideEnabled(false);
    } else {
        scroll->setScrollBarEnabled(false);
    }
    scroll->jumpToTop();
}
