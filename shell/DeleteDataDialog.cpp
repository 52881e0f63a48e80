#include "shell/DeleteDataDialog.h"

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"

#include "shell/detail/DialogLayout.h"

#include <string>

namespace {

// The buttons stand 24 points higher in a frame 24 points taller, so that Cancel keeps clear of the rim.
constexpr float kTextsAndButtonsGap = 483;
constexpr float kIconAboveTop = 68;
constexpr float kTitleBelowTop = 140;
constexpr float kTitleToContent = 48;
constexpr float kYesHeight = 247;
constexpr float kCancelHeight = 96;

float scaledHeight(const engine::Node* node) {
    return node != nullptr ? node->getContentSize().height * node->getScaleY() : 0.0f;
}

} // namespace

bool DeleteDataDialog::init(int page) {
    m_page = page;
    return DialogBase::init(0.0f);
}

void DeleteDataDialog::makeContent() {
    bgOpacity = 178;
    content =
        shell_detail::makeSkinnedLayout(m_page == kWarningPage ? "layout/settings/delete_data_dialog.xml"
                                                               : "layout/settings/delete_data_confirm_dialog.xml");
    if (content == nullptr) {
        return;
    }
    shell_detail::bindButton(content, "btn_yes", [this] { onYes(); });
    shell_detail::bindButton(content, "btn_cancel", [this] {
        notifyCallback(1);
        dismiss();
    });
    updateLayout();
}

void DeleteDataDialog::onYes() {
    if (m_page >= kConfirmPage) {
        notifyCallback(0);
        dismiss();
        return;
    }
    auto* next = tessera::show<DeleteDataDialog>(m_page + 1);
    if (next == nullptr) {
        return;
    }
    next->setKeepDuringTransition();
    // The next page may outlive this one (a scene change): then it reports nothing and just closes itself.
    std::weak_ptr<bool> alive = m_alive;
    next->setCallback([this, alive](int code) {
        if (alive.expired()) {
            return;
        }
        notifyCallback(code);
        dismiss();
    });
    hideDialog();
}

void DeleteDataDialog::updateLayout() {
    if (content == nullptr) {
        return;
    }
    engine::Node* icon = tessera::findChildById<engine::Node>(content, "icon_warning");
    engine::Node* title = tessera::findChildById<engine::Node>(content, "label_title");
    engine::Node* text = tessera::findChildById<engine::Node>(content, "label_content");
    engine::Node* yes = tessera::findChildById<engine::Node>(content, "btn_yes");
    engine::Node* cancel = tessera::findChildById<engine::Node>(content, "btn_cancel");

    const float titleHeight = scaledHeight(title);
    const float height = titleHeight + kTextsAndButtonsGap + scaledHeight(text) + scaledHeight(yes);
    content->setContentSize({content->getContentSize().width, height});

    if (icon != nullptr) {
        tessera::Align(icon).topMargin(-kIconAboveTop);
    }
    if (title != nullptr) {
        tessera::Align(title).topMargin(kTitleBelowTop);
    }
    if (text != nullptr) {
        tessera::Align(text).topMargin(titleHeight + kTitleToContent + kTitleBelowTop);
    }
    if (yes != nullptr) {
        tessera::Align(yes).centerBottom(kYesHeight);
    }
    if (cancel != nullptr) {
        tessera::Align(cancel).centerBottom(kCancelHeight);
    }
}

void DeleteDataDialog::hideDialog() {
    // An enter animation still running would fight the hiding.
    stopAllActions();
    if (content != nullptr) {
        content->stopAllActions();
        content->runAction(engine::ScaleTo::create(0.2f, 0));
    }
    runAction(engine::FadeOut::create(0.3f));
}
