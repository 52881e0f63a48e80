#pragma once

#include "engine/jni/JvmHost.h"

#include <future>
#include <string>

namespace desktop {

/// The embedded JVM with the desktop Java side, being made.
struct PendingJavaSide {
    engine::JvmConfig config;
    std::string configPath;
    std::future<bool> made;
};

/// Starts making the JVM (answers from `configPath`, or the packaged "desktop/maple.json" when empty) on a
/// thread of its own: the VM takes about as long to make as the window, so the two are made side by side.
/// Call on the main thread, once the resource paths are set.
[[nodiscard]] PendingJavaSide beginJavaSide(const std::string& configPath);
/// Waits for the VM, then registers the library's natives and runs its entry (main thread). False
/// (logged) when the VM could not be made.
bool finishJavaSide(PendingJavaSide& pending);
/// The Java side's per-frame hand-over (scripted ad, sign-in and picture answers); nothing without a JVM.
void runJavaSideFrame();

} // namespace desktop
