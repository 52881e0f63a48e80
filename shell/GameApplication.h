#pragma once

#include "engine/app/Application.h"
#include "engine/io/DeviceInfo.h"

#include <functional>
#include <vector>

/// The game's application object: sets up languages, analytics, the design resolution and the sounds,
/// runs the splash, and follows the app into the background and back. The start hook creates the one
/// instance into the holder; whoever runs the frame loop destroys it (destroy()) before the engine's
/// singletons go, never a static destructor. Main thread only, apart from the start hook.
class GameApplication : public engine::Application {
public:
    /// The GL view's name (the desktop's window title).
    static constexpr const char* kViewName = "plindor";

    /// The held instance, or null before the start hook or after destroy().
    [[nodiscard]] static GameApplication* get();
    /// Creates the instance into the holder; nothing when one is held.
    static void create();
    /// Destroys the held instance.
    static void destroy();

    /// The launch: false (logged) when the splash cannot initialise, since nothing else can run.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    /// Told the name of each phase of the launch as it ends (the desktop's --startup-report); empty for none.
    static void setLaunchPhaseObserver(std::function<void(const char*)> observer);

    /// The languages the player can choose, in the chooser's order; each has its string tables.
    [[nodiscard]] static const std::vector<engine::LanguageType>& offeredLanguages();

    /// The launch's coin event: the bucket of `coins` ("Coin_left_lower_500" up to 500, and so on).
    [[nodiscard]] static const char* coinEventName(int coins);
};
