#pragma once

#include <string>

namespace desktop {

/// Starts the embedded JVM with the desktop Java side (answers from `configPath`, or the packaged
/// "desktop/maple.json" when empty) and registers the library's natives. False (logged) on failure.
bool startJavaSide(const std::string& configPath);
/// The Java side's per-frame hand-over (scripted ad, sign-in and picture answers); nothing without a JVM.
void runJavaSideFrame();

} // namespace desktop
