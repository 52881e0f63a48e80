#include "social/SignInDialog.h"

#include "engine/base/Log.h"

bool SignInDialog::init(float /*delay*/) {
    engine::logAt(engine::LogLevel::Warning, "SignInDialog: sign-in is not in this build; it opens nothing");
    return false;
}

void SignInDialog::makeContent() {}
void SignInDialog::onAccountChanged() {}
