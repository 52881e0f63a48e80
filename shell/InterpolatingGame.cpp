#include "shell/InterpolatingGame.h"

#include "engine/base/Log.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/widgets/FlatButton.h"

#include "shell/MoreGameProduct.h"
#include "shell/detail/ProductButtons.h"

bool InterpolatingGame::init() {
    if (!engine::Node::init()) {
        return false;
    }
    makeContent();
    return true;
}

void InterpolatingGame::makeContent() {
    engine::Node* root = tessera::makeNodeWithXml(this, "layout/common/interpolating_game.xml", nlohmann::json());
    if (root == nullptr) {
        engine::logAt(engine::LogLevel::Error,
                      "InterpolatingGame: layout/common/interpolating_game.xml builds nothing");
        return;
    }
    root->setPosition(0, 0);
    for (const kMoreGameProductType type : {0, 6, 5, 2}) {
        tessera::FlatButton* button =
            shell_detail::bindProductButton(this, type, "Recommend_result_click_", "quillset_result");
        const ProductLook* look = getMoreGameProductLook(type);
        if (type == 6 && button != nullptr && look != nullptr && !look->stripIcon.empty()) {
            button->setIcon(look->stripIcon, "");
        }
    }
}
