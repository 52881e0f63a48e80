/*
 * Builds the pause dialog from its layout and binds three buttons to the result codes the dialog
 * reports. When the layout makes no node, content stays null and makeContent returns before
 * binding, leaving only the backdrop.
 */
#include "tetris/TetrisExitDialog.h"

#include "engine/base/Log.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "tetris/detail/DialogButtons.h"

void TetrisExitDialog::makeContent() {
    bgOpacity = 226;
    setOpacity(bgOpacity);
    content = tessera::makeNodeWithXml(nullptr, "layout/tetris/tetris_exit_dialog.xml", nullptr);
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "TetrisExitDialog: its layout makes no node");
        return;
    }
    tetris_detail::bindResult(this, content, "btn_replay", kReplay);
    tetris_detail::bindResult(this, content, "btn_exit", kExit);
    tetris_detail::bindResult(this, content, "btn_play", kPlay);
}
