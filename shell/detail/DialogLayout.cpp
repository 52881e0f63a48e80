/*
 * Gives dialogs two steps to use in order: build the layout with the skin's values, then bind its
 * buttons by id. Both report failure by return value and a log line, so the caller decides whether
 * to go on.
 */
#include "shell/detail/DialogLayout.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "economy/SkinManager.h"

namespace shell_detail {

engine::Node* makeSkinnedLayout(const std::string& path) {
    const nlohmann::json params = activeSkinOrEmpty().getConfig();
    engine::Node* root = tessera::makeNodeWithXml(nullptr, path, params);
    if (root == nullptr) {
        engine::logAt(engine::LogLevel::Error, "dialog layout '%s' builds nothing; the dialog is empty", path.c_str());
    }
    return root;
}

bool bindButton(const engine::Node* root, const std::string& id, const std::function<void()>& onTap) {
    auto* button = tessera::findChildById<tessera::FlatButton>(root, id);
    if (button == nullptr) {
        engine::logAt(engine::LogLevel::Error, "dialog layout has no button '%s'", id.c_str());
        return false;
    }
    // The button keeps `onTap`, so whatever it captures must stay valid for as long as the button
    // can be tapped.
    button->setCallBack(onTap);
    return true;
}

} // namespace shell_detail
