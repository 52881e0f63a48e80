#include "services/feedback/RateDialog.h"

#include "engine/base/Log.h"

bool RateDialog::isReady(int /*n*/) {
    return false;
}

bool RateDialog::init(float /*delay*/) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        engine::logAt(engine::LogLevel::Warning, "RateDialog: the rating prompt is not in this build; nothing opens");
    }
    return false;
}

void RateDialog::makeContent() {}
