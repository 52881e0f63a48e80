#pragma once

namespace engine {

/// Bits of the GL context the game asks for.
struct GLContextAttrs {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    int multisamplingCount = 0;
};

/// The game's application object: the runner (or the harness) drives its life hooks. One at a time;
/// the runner owns it. Main thread only.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The live application, or null.
    static Application* shared();

    /// Sets up and runs the first scene; false stops the run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    /// Asked before the view exists; the default requests RGBA8888, depth 24, stencil 8.
    virtual void initGLContextAttrs();

    /// The process-wide attributes the window is created with.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    [[nodiscard]] static GLContextAttrs getGLContextAttrs();

    /// initGLContextAttrs, then applicationDidFinishLaunching; returns what the latter returned.
    bool launch();
    /// The runner's background / foreground notices; repeated notices are ignored.
    void enterBackground();
    void enterForeground();
    [[nodiscard]] bool isInBackground() const { return m_background; }

private:
    bool m_background = false;
};

} // namespace engine
