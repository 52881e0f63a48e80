/*
 * Joins a catalogue entry to its button in the layout. Everything that can fail at binding time
 * returns null; the link is looked up only when the player taps.
 */
#include "shell/detail/ProductButtons.h"

#include "engine/base/Log.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "bridge/Maple.h"

namespace shell_detail {

tessera::FlatButton* bindProductButton(const engine::Node* root, kMoreGameProductType type,
                                       const std::string& eventPrefix, const std::string& campaign) {
    // Used only during binding: the callback takes the finished event name, not this pointer.
    const ProductLook* look = getMoreGameProductLook(type);
    if (look == nullptr || look->buttonId.empty()) {
        engine::logAt(engine::LogLevel::Error, "MoreGame: the catalogue has no button of product %d", type);
        return nullptr;
    }
    auto* button = tessera::findChildById<tessera::FlatButton>(root, look->buttonId);
    if (button == nullptr) {
        engine::logAt(engine::LogLevel::Error, "MoreGame: the layout has no button '%s'", look->buttonId.c_str());
        return nullptr;
    }
    // Each button keeps its own copies: the dialog's choice of events must not change under it.
    button->setCallBack([type, event = eventPrefix + look->eventWord, campaign] {
        // Sent before the link is looked up, so a tap counts even when nothing opens. A prefix
        // "More_" and a word "chess" give "More_chess".
        Stats::onEvent(event);
        const std::string url = getMoreGameProductUrl(type, campaign);
        if (url.empty()) {
            engine::logAt(engine::LogLevel::Warning, "MoreGame: product %d has no link; nothing opens", type);
            return;
        }
        maple::openLink(url);
    });
    return button;
}

} // namespace shell_detail
