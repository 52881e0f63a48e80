/*
 * Shows the failed sign-in notice from its skinned layout; both buttons run the same dismiss, so
 * closing it neither retries nor reports anything.
 */
#include "social/SignErrorDialog.h"

#include "social/detail/AccountDialogs.h"

#include <nlohmann/json.hpp>

namespace {
constexpr const char* kWho = "SignErrorDialog";
}

void SignErrorDialog::makeContent() {
    content = social::detail::makeSkinnedLayout(kWho, "layout/sign/sign_error_dialog.xml", nlohmann::json::object());
    social::detail::bindButton(kWho, content, "btn_close", [this] { dismiss(); });
    social::detail::bindButton(kWho, content, "btn_ok", [this] { dismiss(); });
}
