#pragma once

#include "framework/scene/DialogBase.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace engine {
class Label;
}

namespace tessera {

class FlatButton;

/// The stored setting: the id of the announcement the player skipped last (one id; a new skip replaces it).
inline constexpr const char* kSkipUpdateKey = "skip_update";

/// The dialog of an update announcement: bindMessage fills it from the server's "result" object and wires
/// each button to its action. A subclass builds the content and supplies the labels, makes the buttons and
/// lays them out. Results through the callback, once per dialog: 0 "update" (the dialog stays open),
/// 1 "openUrl", 2 "cancel", 3 "skip"; any other action does nothing. Main thread only.
class BaseUpdateDialog : public DialogBase {
public:
    /// Texts that are not strings show as "". The result is read as given: it has passed the checker's
    /// verification, but a result that breaks it binds without a crash.
    virtual void bindMessage(const nlohmann::json& result);
    /// Borrowed from the content; null when the dialog has none.
    virtual engine::Label* getTitleLabel();
    virtual engine::Label* getMessageLabel();
    /// A new button for the announcement's button `index` (counted from the top), added to the content; null
    /// when the dialog makes none. Called once per button, after the count is known.
    virtual FlatButton* getButton(int index);
    /// Sizes the content and places the labels and buttons. Runs with the content at scale 1.
    virtual void updateLayout();

protected:
    /// The number of the announcement's buttons, set by bindMessage before the first getButton.
    int buttonCount = 0;

private:
    void runAction(const nlohmann::json& button, std::optional<int> id);
};

} // namespace tessera
