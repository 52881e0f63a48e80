#include "shell/ConfirmDialog.h"

#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"

#include "shell/detail/DialogLayout.h"

bool ConfirmDialog::init(const std::string& message) {
    if (!DialogBase::init(0.0f)) {
        return false;
    }
    setMessage(message);
    return true;
}

void ConfirmDialog::setMessage(const std::string& message) {
    if (auto* label = tessera::findChildById<engine::Label>(content, "desc_label")) {
        label->setString(tessera::L_STR(message));
    }
}

void ConfirmDialog::makeContent() {
    bgOpacity = 178;
    setKeepDuringTransition();
    content = shell_detail::makeSkinnedLayout("layout/common/confirm_dialog.xml");
    if (content == nullptr) {
        return;
    }
    shell_detail::bindButton(content, "btn_ok", [this] { dismiss(); });
}
