#include "services/net/BaseUpdateDialog.h"

#include "engine/text/Label.h"

#include "framework/widgets/FlatButton.h"
#include "services/net/detail/AnnouncementId.h"

#include "bridge/Maple.h"
#include "shell/Settings.h"

#include <nlohmann/json.hpp>

namespace tessera {

namespace {

/// object[key] when object is an object holding a string there; else "".
std::string stringAt(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return "";
    }
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

} // namespace

void BaseUpdateDialog::bindMessage(const nlohmann::json& result) {
    // An announcement without an id (or with one that is no number) has none to skip.
    std::optional<int> id;
    if (result.is_object()) {
        if (const auto found = result.find("id"); found != result.end()) {
            id = detail::readAnnouncementId(*found);
        }
    }
    if (engine::Label* title = getTitleLabel()) {
        title->setString(stringAt(result, "title"));
    }
    if (engine::Label* message = getMessageLabel()) {
        message->setString(stringAt(result, "msg"));
    }

    static const nlohmann::json kNoButtons = nlohmann::json::array();
    const nlohmann::json* buttons = &kNoButtons;
    if (result.is_object()) {
        if (const auto found = result.find("buttons"); found != result.end() && found->is_array()) {
            buttons = &*found;
        }
    }
    buttonCount = static_cast<int>(buttons->size());
    for (int i = 0; i < buttonCount; ++i) {
        FlatButton* button = getButton(i);
        if (button == nullptr) {
            continue;
        }
        const nlohmann::json& entry = (*buttons)[static_cast<size_t>(i)];
        button->setText(stringAt(entry, "title"), 0);
        // The button is the dialog's child, so `this` outlives the callback.
        button->setCallBack([this, entry, id] { runAction(entry, id); });
    }

    if (content == nullptr) {
        updateLayout();
        return;
    }
    // The enter animation may have the content at any scale: lay out at 1.
    const float scaleX = content->getScaleX();
    const float scaleY = content->getScaleY();
    content->setScale(1.0f);
    updateLayout();
    content->setScale(scaleX, scaleY);
}

engine::Label* BaseUpdateDialog::getTitleLabel() {
    return nullptr;
}

engine::Label* BaseUpdateDialog::getMessageLabel() {
    return nullptr;
}

FlatButton* BaseUpdateDialog::getButton(int /*index*/) {
    return nullptr;
}

void BaseUpdateDialog::updateLayout() {}

void BaseUpdateDialog::runAction(const nlohmann::json& button, std::optional<int> id) {
    const std::string action = stringAt(button, "action");
    if (action == "update") {
        maple::openMarket();
        notifyCallback(0);
    } else if (action == "openUrl") {
        // The link is the server's to choose; opening it outside the game is this button's job.
        maple::openLink(stringAt(button, "url"));
        notifyCallback(1);
        dismiss();
    } else if (action == "cancel") {
        dismiss();
        notifyCallback(2);
    } else if (action == "skip") {
        if (id) {
            Settings::set(kSkipUpdateKey, *id);
        }
        notifyCallback(3);
        dismiss();
    }
}

} // namespace tessera
