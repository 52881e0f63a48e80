#pragma once

#include "engine/base/Geometry.h"

#include <memory>
#include <string>

namespace engine {

class GLRenderer;
class Renderer;
class SdlTextInput;

struct WindowConfig {
    std::string title = "tessera";
    /// In screen points (the drawable may have more pixels on a high-density display).
    int width = 375;
    int height = 667;
    bool resizable = true;
    /// SDL's offscreen driver on the software GL: no display needed, frames can still be captured.
    bool headless = false;
    /// Wait for the display's refresh on present (ignored headless).
    bool vsync = true;
};

/// An SDL2 window with an OpenGL ES 2 context and its renderer. One at a time; main thread only.
/// Input goes to the director's event dispatcher: the left mouse button is touch 0, Escape and the
/// Android back key are key 6, Backspace key 7. The director's frame size follows the drawable size.
/// While an edit box is being edited, typed text, Backspace and Return go to it instead (SDL text
/// input, started by the edit box's tap and stopped when its editing ends).
class Window {
public:
    /// Null (logged with SDL's reason) when no window or context can be made.
    static std::unique_ptr<Window> create(const WindowConfig& config);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles pending events; false once the window was asked to close.
    bool pollEvents();
    /// Shows the frame drawn since the last present.
    void present();
    [[nodiscard]] Renderer* getRenderer() const;
    /// Drawable size in pixels.
    [[nodiscard]] Size getFrameSize() const;
    [[nodiscard]] bool isHeadless() const { return m_headless; }
    [[nodiscard]] bool isCloseRequested() const { return m_closeRequested; }
    /// Makes the director draw through this window's renderer and match its frame size, and makes
    /// this window the keyboard of edit boxes.
    void attachToDirector();

private:
    Window() = default;
    void updateFrameSize();

    struct Sdl;
    std::unique_ptr<Sdl> m_sdl;
    std::unique_ptr<GLRenderer> m_renderer;
    std::unique_ptr<SdlTextInput> m_textInput;
    bool m_headless = false;
    bool m_closeRequested = false;
    bool m_mouseDown = false;
};

} // namespace engine
