/*
 * Holds the helpers with which the account dialogs build a skinned layout, bind its buttons and
 * adjust single nodes.
 */
#include "social/detail/AccountDialogs.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "economy/SkinManager.h"

#include <nlohmann/json.hpp>

namespace social::detail {

engine::Node* makeSkinnedLayout(const char* who, const std::string& path, const nlohmann::json& extra) {
    nlohmann::json params = activeSkinOrEmpty().getConfig();
    // Keys can be set only on a JSON object; nlohmann throws for arrays, strings or numbers, so
    // any other configuration is replaced by an empty object.
    if (!params.is_object()) {
        params = nlohmann::json::object();
    }
    if (extra.is_object()) {
        for (const auto& [key, value] : extra.items()) {
            // A key present in both takes the value from extra. The skin's own configuration is
            // untouched, since params is a copy.
            params[key] = value;
        }
    }
    engine::Node* node = tessera::makeNodeWithXml(nullptr, path, params);
    if (node == nullptr) {
        engine::logAt(engine::LogLevel::Error, "%s: %s makes no node", who, path.c_str());
    }
    return node;
}

void bindButton(const char* who, const engine::Node* root, const std::string& id, const std::function<void()>& onTap) {
    auto* button = tessera::findChildById<tessera::FlatButton>(root, id);
    if (button == nullptr) {
        // A null root is passed over silently: makeSkinnedLayout() has already logged that its
        // layout built nothing.
        if (root != nullptr) {
            engine::logAt(engine::LogLevel::Error, "%s: the layout has no button '%s'", who, id.c_str());
        }
        return;
    }
    button->setCallBack(onTap);
}

void removeAppleButton(const engine::Node* root) {
    if (auto* apple = tessera::findChildById<engine::Node>(root, "btn_sign_apple")) {
        apple->removeFromParent();
    }
}

void placeUnderIcon(const engine::Node* root, const std::string& labelId, const std::string& iconId) {
    auto* label = tessera::findChildById<engine::Node>(root, labelId);
    auto* icon = tessera::findChildById<engine::Node>(root, iconId);
    if (label == nullptr || icon == nullptr) {
        return;
    }
    // The gap is measured to the label's top edge, so half its height is taken off: a height of 40
    // gives 66 and one of 120 gives 26, and the centre lies at 86 both times.
    const float gap = 86 - 0.5f * label->getContentSize().height * label->getScaleY();
    tessera::Align(label).belowCenter(icon, gap);
}

} // namespace social::detail
