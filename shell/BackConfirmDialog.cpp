#include "shell/BackConfirmDialog.h"

#include "engine/text/Label.h"

#include "framework/scene/NodeTemplates.h"

#include "shell/detail/DialogLayout.h"

bool BackConfirmDialog::init(const std::string& message) {
    m_message = message;
    return DialogBase::init(0.0f);
}

void BackConfirmDialog::makeContent() {
    bgOpacity = 178;
    dismissOnBack = true;
    content = shell_detail::makeSkinnedLayout("layout/common/back_confirm_dialog.xml");
    if (content == nullptr) {
        return;
    }
    if (auto* label = tessera::findChildById<engine::Label>(content, "label_back")) {
        label->setString(m_message);
    }
    shell_detail::bindButton(content, "btn_yes", [this] {
        notifyCallback(0);
        dismiss();
    });
    shell_detail::bindButton(content, "btn_cancel", [this] { dismiss(); });
}
