/*
 * Builds the dialog of other games and connects each product button to its store link. Whether a
 * classic game is running decides the event, the click prefix and the campaign together, so
 * reports from the two places stay apart. The products are taken from the catalogue by their keys.
 */
#include "shell/MoreGameDialog.h"

#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "classic/GameScene.h"
#include "shell/MoreGameProduct.h"
#include "shell/detail/DialogLayout.h"
#include "shell/detail/ProductButtons.h"

#include <string>

void MoreGameDialog::makeContent() {
    bgOpacity = 178;
    content = shell_detail::makeSkinnedLayout("layout/home/more_game_dialog.xml");
    if (content == nullptr) {
        return;
    }
    shell_detail::bindButton(content, "btn_close", [this] { dismiss(); });

    // The crossed names are the ones the analytics reports have always used.
    const bool fromGame = GameScene::getCurrent() != nullptr;
    Stats::onEvent(fromGame ? "Recommend_play_show" : "More_game_show");
    const std::string prefix = fromGame ? "More_game_click_" : "Recommend_play_click_";
    const std::string campaign = fromGame ? "quillset_play" : "quillset_moregame";
    // Each key must have its row in the catalogue for the button to get a link.
    for (const kMoreGameProductType type : {6, 0, 5, 2, 4, 1}) {
        tessera::FlatButton* button = shell_detail::bindProductButton(content, type, prefix, campaign);
        const ProductLook* look = getMoreGameProductLook(type);
        // Only product 6 has its layout icon replaced, and only when the catalogue names a
        // picture; otherwise the layout's own icon stays.
        if (type == 6 && button != nullptr && look != nullptr && !look->androidIcon.empty()) {
            button->setIcon(look->androidIcon, "");
        }
    }
}
