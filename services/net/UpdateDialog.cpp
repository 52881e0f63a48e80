/*
 * Builds the announcement panel from a layout file, dresses its buttons and then sizes the panel
 * to the message. makeContent comes first, as the label lookups, getButton and updateLayout all
 * work on the content it makes. buttonCount must be set before getButton, which picks a button's
 * look from it. Each button carries its index as a tag, and updateLayout finds it again by that
 * tag.
 */
#include "services/net/UpdateDialog.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "economy/SkinManager.h"

#include <algorithm>

namespace {

constexpr const char* kLayout = "layout/common/update_dialog.xml";
const engine::Rect kButtonInsets{76, 62, 8, 2};
const engine::Size kButtonSize{535, 138};
constexpr float kTitleTop = 40;
constexpr float kMessageTop = 171;
// The lowest green or blue button's bottom edge above the content's, and each one's share of the height.
constexpr float kBottomMargin = 80;
constexpr float kButtonStep = 163;
// With two buttons the link hangs below the panel, one link height lower.
constexpr float kTwoButtonRoom = 218;
constexpr float kLinkStep = 138;

struct ButtonLook {
    const char* background;
    engine::Color4B outline;
};
const ButtonLook kGreen{"common/btn_green_l", {5, 134, 69, 255}};
const ButtonLook kBlue{"common/btn_blue_l", {0, 111, 157, 255}};

} // namespace

// When the layout builds nothing, content stays null: the failure is logged, getButton then makes
// no buttons and updateLayout returns at once.
void UpdateDialog::makeContent() {
    bgOpacity = 178;
    const nlohmann::json& params = activeSkinOrEmpty().getConfig();
    content = tessera::makeNodeWithXml(nullptr, kLayout, params);
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "UpdateDialog: '%s' builds nothing; the dialog is empty", kLayout);
    }
}

engine::Label* UpdateDialog::getTitleLabel() {
    return tessera::findChildById<engine::Label>(content, "title");
}

engine::Label* UpdateDialog::getMessageLabel() {
    return tessera::findChildById<engine::Label>(content, "label_msg");
}

tessera::FlatButton* UpdateDialog::getButton(int index) {
    if (content == nullptr) {
        return nullptr;
    }
    auto* button = tessera::make<tessera::FlatButton>(content);
    if (button == nullptr) {
        return nullptr;
    }
    button->setTag(index);
    // The last of two or three buttons is a text link: two give green and link, three give green,
    // blue and link. A single button is green.
    const bool link = index >= 2 || (index == 1 && buttonCount == 2);
    if (link) {
        button->setFontSize(38);
        button->setTextColor({223, 223, 223, 255});
        button->enableBold();
        button->enableUnderline();
        return button;
    }
    const ButtonLook& look = index == 0 ? kGreen : kBlue;
    button->setBackground(look.background, kButtonInsets);
    button->setFontSize(42);
    button->setTextColor(engine::Color4B::white());
    button->enableBold();
    button->enableOutline(look.outline, 4);
    button->setContentSize(kButtonSize);
    button->setTextMargin(-6);
    button->setClickInnerOffset({0, -2});
    return button;
}

void UpdateDialog::updateLayout() {
    if (content == nullptr) {
        return;
    }
    const int n = buttonCount;
    const int m = std::min(n, 2);
    engine::Label* message = getMessageLabel();
    const float messageHeight = message != nullptr ? message->getContentSize().height * message->getScaleY()
                                                   : engine::Director::shared()->getVisibleSize().height;
    // One button needs 163 - 25 + 80 = 218, the same as kTwoButtonRoom, since a second one hangs
    // outside the panel. Three need 326 - 25 + 80 = 381; the third adds nothing, as m stops at 2.
    const float buttonRoom = n == 2 ? kTwoButtonRoom : static_cast<float>(m) * kButtonStep - 25 + kBottomMargin;
    const engine::Size size = content->getContentSize();
    content->setContentSize(
        {size.width * content->getScaleX(), messageHeight + kMessageTop + kBottomMargin + buttonRoom});

    if (engine::Label* title = getTitleLabel()) {
        tessera::Align(title).centerX(0).topMargin(kTitleTop);
    }
    if (message != nullptr) {
        tessera::Align(message).centerX(0).topMargin(kMessageTop);
    }
    for (int i = 0; i < n; ++i) {
        engine::Node* button = content->getChildByTag(i);
        if (button == nullptr) {
            continue;
        }
        const auto step = static_cast<float>(i);
        // Three buttons start at 80 + 326 - 163 = 243, then 80, then -83, which the 20 below lifts
        // to -63. Two start at 80 and -58.
        float bottom = n == 2 ? kBottomMargin - kLinkStep * step
                              : kBottomMargin + static_cast<float>(m) * kButtonStep - kButtonStep - kButtonStep * step;
        if (i == 2) {
            bottom += 20;
        }
        tessera::Align(button).centerX(0);
        const float height = button->getContentSize().height * button->getScaleY();
        // A node's position is that of its anchor point, so the anchor's share of the scaled
        // height is added to put the bottom edge at bottom.
        button->setPositionY(bottom + button->getAnchorPoint().y * height);
    }
}
