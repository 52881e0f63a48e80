#include "shell/AllowTrackingDialog.h"

#include "engine/text/RichText.h"

#include "framework/scene/NodeTemplates.h"

#include "analytics/Stats.h"
#include "bridge/Maple.h"
#include "shell/Settings.h"
#include "shell/detail/DialogLayout.h"

void AllowTrackingDialog::makeContent() {
    bgOpacity = 178;
    content = shell_detail::makeSkinnedLayout("layout/common/allow_tracking_dialog.xml");
    if (content == nullptr) {
        return;
    }
    shell_detail::bindButton(content, "btn_close", [this] {
        notifyCallback(0);
        dismiss();
    });
    shell_detail::bindButton(content, "btn_ok", [] {
        Settings::set(Settings::kHaveAllowTrackingTask, true);
        maple::openAppTrackingSettings();
        Stats::onEvent("Lat_setting_click_ok");
    });
    if (auto* desc = tessera::findChildById<engine::RichText>(content, "desc")) {
        desc->setHorizontalAlignment(engine::RichText::HorizontalAlignment::Left);
    }
}
