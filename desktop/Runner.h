#pragma once

#include <string>

namespace desktop {

struct Options {
    /// Frames to step before quitting; 0 runs until the director ends or the window closes. Unset (-1):
    /// 5 frames headless, until closed in a window.
    int frames = -1;
    float dt = 1.0f / 60.0f;
    /// Offscreen on the software GL (SDL's offscreen driver), at a fixed step of `dt`.
    bool headless = false;
    /// Written after the last frame.
    std::string screenshot;
    /// Window (or offscreen frame) size in points.
    int width = 375;
    int height = 667;
    bool help = false;
    /// Without the JVM every bridge call answers as a call that cannot be made.
    bool jvm = true;
    /// The Java side's answers; empty for the packaged default.
    std::string javaConfig;
    /// Empty runs the game; otherwise the demo: "board", "widgets", "scenes", "scenes-tour" (plays itself)
    /// or "classic" (the classic scene alone, without the launch).
    std::string demo;
    /// The writable folder (settings, stores, database); empty for the per-user default.
    std::string dataDir;
    /// Logs how long each phase of the cold start took, from the library entry on.
    bool startupReport = false;
    /// Set when an argument is unknown or malformed: the usage is printed and the run exits with 2.
    std::string badArgument;
};

/// Reads `--frames N`, `--seconds S` (frames at 60 per second), `--headless`, `--screenshot FILE`,
/// `--size WxH`, `--no-jvm`, `--java-config PATH`, `--data-dir DIR`, `--demo NAME`, `--startup-report`.
Options parseOptions(int argc, char** argv);
/// Opens the window (or the offscreen frame), runs the app; returns the process exit code.
int run(const Options& options);

} // namespace desktop
