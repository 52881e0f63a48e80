#include "social/SignOutDialog.h"

#include "engine/base/Log.h"

bool SignOutDialog::init(float /*delay*/) {
    engine::logAt(engine::LogLevel::Warning, "SignOutDialog: sign-out is not in this build; it opens nothing");
    return false;
}

void SignOutDialog::makeContent() {}
