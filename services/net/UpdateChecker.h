#pragma once

#include "services/net/BaseUpdateDialog.h"
#include "services/net/UpdateDialog.h"

#include <functional>
#include <memory>

namespace tessera {

class UpdateCheckerImpl;

/// The launch's update check: the splash starts it, the game's first scene asks for its dialog. One checker
/// exists from startCheck until its dialog is shown, so one launch sends one request unless a dialog was
/// shown. A failed or rejected reply shows nothing in that run. Main thread only.
class UpdateChecker {
public:
    /// Creates the checker and sends the request; nothing while a checker exists.
    static void startCheck();
    /// False when no check was started. Otherwise keeps factory (replacing an earlier one), shows the
    /// dialog now when the announcement is there (on the running scene, or the incoming one during a
    /// transition, at z 500), else once it arrives; returns whether it was there. The factory returns an
    /// autoreleased dialog that is not added anywhere, or null to show nothing this time.
    static bool showUpdateIfAny(const std::function<BaseUpdateDialog*()>& factory);

private:
    friend class UpdateCheckerImpl;
    friend void resetUpdateCheckerForTesting();
    friend bool hasUpdateCheckerForTesting();
    /// Destroys the checker when it is `which` (a checker made elsewhere leaves the launch's alone).
    static void destroy(const UpdateCheckerImpl* which);
    static std::shared_ptr<UpdateCheckerImpl>& current();
};

} // namespace tessera
