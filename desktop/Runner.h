#pragma once

namespace desktop {

struct Options {
    /// Frames to step before quitting; 0 runs until the director ends.
    int frames = 5;
    float dt = 1.0f / 60.0f;
    bool help = false;
};

/// Reads `--frames N`; unknown arguments are logged and ignored.
Options parseOptions(int argc, char** argv);
/// Runs the app headless; returns the process exit code.
int run(const Options& options);

} // namespace desktop
