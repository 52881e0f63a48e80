#pragma once

#include <string>

namespace desktop {

struct Options {
    /// Frames to step before quitting; 0 runs until the director ends.
    int frames = 5;
    float dt = 1.0f / 60.0f;
    /// Asked for by tools/play; until the renderer exists every run is headless and draws nothing.
    bool headless = true;
    std::string screenshot;
    bool help = false;
    /// Without the JVM every bridge call answers as a call that cannot be made.
    bool jvm = true;
    /// The Java side's answers; empty for the packaged default.
    std::string javaConfig;
};

/// Reads `--frames N`, `--seconds S` (frames at 60 per second), `--headless`, `--screenshot FILE`,
/// `--no-jvm`, `--java-config PATH`; unknown arguments are logged and ignored.
Options parseOptions(int argc, char** argv);
/// Runs the app headless; returns the process exit code.
int run(const Options& options);

} // namespace desktop
