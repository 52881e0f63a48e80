/*
 * Skins and builds the prompt from its XML layout and wires its two buttons; when the layout
 * builds nothing, content stays null and no button is bound.
 */
#include "shell/OpenSystemSettingDialog.h"

#include "bridge/Maple.h"
#include "shell/detail/DialogLayout.h"

bool OpenSystemSettingDialog::init() {
    return DialogBase::init(0.0f);
}

void OpenSystemSettingDialog::makeContent() {
    content = shell_detail::makeSkinnedLayout("layout/common/permission_dialog.xml");
    if (content == nullptr) {
        return;
    }
    shell_detail::bindButton(content, "btn_setting", [this] {
        maple::openSetting();
        dismiss();
    });
    shell_detail::bindButton(content, "btn_close", [this] { dismiss(); });
}
