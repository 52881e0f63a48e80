/*
 * Connects a layout button to a dialog's result callback.
 */
#include "tetris/detail/DialogButtons.h"

#include "engine/base/Log.h"

#include "framework/scene/DialogBase.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

namespace tetris_detail {

tessera::FlatButton* bindResult(tessera::DialogBase* dialog, engine::Node* content, const std::string& id, int code) {
    auto* button = tessera::findChildById<tessera::FlatButton>(content, id);
    if (button == nullptr) {
        engine::logAt(engine::LogLevel::Error, "[TetrisDialog] no button '%s' in the layout", id.c_str());
        return nullptr;
    }
    // The dialog is captured as a plain pointer and used again after dismiss, so it has to outlive
    // that call as well as the button's last press.
    button->setCallBack([dialog, code] {
        dialog->dismiss();
        dialog->notifyCallback(code);
    });
    return button;
}

} // namespace tetris_detail
