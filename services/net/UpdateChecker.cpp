#include "services/net/UpdateChecker.h"

#include "services/net/UpdateCheckerImpl.h"
#include "services/net/detail/UpdateCheckerTesting.h"

namespace tessera {

std::shared_ptr<UpdateCheckerImpl>& UpdateChecker::current() {
    static std::shared_ptr<UpdateCheckerImpl> checker;
    return checker;
}

void UpdateChecker::startCheck() {
    if (current()) {
        return;
    }
    current() = std::make_shared<UpdateCheckerImpl>();
    // Held here: start may in principle hear back at once.
    const std::shared_ptr<UpdateCheckerImpl> checker = current();
    checker->start();
}

bool UpdateChecker::showUpdateIfAny(const std::function<BaseUpdateDialog*()>& factory) {
    // Held for the call: showing the dialog destroys the checker.
    const std::shared_ptr<UpdateCheckerImpl> checker = current();
    if (!checker) {
        return false;
    }
    return checker->showIfAny(factory);
}

void UpdateChecker::destroy(const UpdateCheckerImpl* which) {
    if (current().get() == which) {
        current().reset();
    }
}

void resetUpdateCheckerForTesting() {
    UpdateChecker::current().reset();
}

bool hasUpdateCheckerForTesting() {
    return UpdateChecker::current() != nullptr;
}

} // namespace tessera
