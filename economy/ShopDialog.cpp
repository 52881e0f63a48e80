#include "economy/ShopDialog.h"

#include "engine/base/Log.h"

ShopDialog* ShopDialog::getCurrent() {
    return nullptr;
}

bool ShopDialog::init(float /*delay*/) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        engine::logAt(engine::LogLevel::Warning, "ShopDialog: the shop is not in this build; nothing opens");
    }
    return false;
}
