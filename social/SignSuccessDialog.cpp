/*
 * Builds the dialog from its layout and hooks its one button, which closes the dialog first and
 * then replaces the running scene with the one that scene's own state restores.
 */
#include "social/SignSuccessDialog.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"

#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"

#include "social/detail/AccountDialogs.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kWho = "SignSuccessDialog";

void rebuildRunningScene() {
    // The cast gives null both without a running scene and for one that is not a StatefulScene;
    // either way nothing is replaced.
    auto* scene = dynamic_cast<tessera::StatefulScene*>(engine::Director::shared()->getRunningScene());
    if (scene == nullptr) {
        return;
    }
    const engine::RefPtr<tessera::SceneState> state(scene->getState());
    engine::Scene* rebuilt = state ? state->restore() : nullptr;
    if (rebuilt == nullptr) {
        // Replacing with nothing would leave no scene at all: keep the one that runs.
        engine::logAt(engine::LogLevel::Error, "SignSuccessDialog: the running scene could not be rebuilt; it stays");
        return;
    }
    engine::Director::shared()->replaceScene(rebuilt);
}

} // namespace

void SignSuccessDialog::makeContent() {
    content = social::detail::makeSkinnedLayout(kWho, "layout/sign/sign_succ_dialog.xml", nlohmann::json::object());
    // After dismiss() the handler calls only a free function, so the rebuild needs nothing from
    // this dialog.
    social::detail::bindButton(kWho, content, "btn_ok", [this] {
        dismiss();
        rebuildRunningScene();
    });
}
