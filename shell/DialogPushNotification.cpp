#include "shell/DialogPushNotification.h"

#include "analytics/Stats.h"
#include "bridge/Maple.h"
#include "shell/detail/DialogLayout.h"

void DialogPushNotification::makeContent() {
    content = shell_detail::makeSkinnedLayout("layout/common/push_dialog.xml");
    Stats::onEvent("Dialog_push_page_show");
    if (content == nullptr) {
        return;
    }
    shell_detail::bindButton(content, "btn_close", [this] {
        Stats::onEvent("Dialog_push_close");
        dismiss();
    });
    shell_detail::bindButton(content, "btn_update", [this] {
        Stats::onEvent("Dialog_push_update_click");
        // Closed first, so that coming back from the store shows the game, not the prompt.
        dismiss();
        maple::openMarket();
    });
}
