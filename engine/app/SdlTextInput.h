#pragma once

#include "engine/ui/TextInput.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

/// The desktop keyboard for edit boxes: SDL text input. The window's event loop offers each event
/// to `handleEvent` first; while an edit box is attached, typed text, Backspace and Return go to it
/// (and are not delivered as key events, as an on-screen keyboard would keep them).
class SdlTextInput : public ui::TextInputBackend {
public:
    /// `window` (borrowed) places the platform's candidate window; null leaves it where SDL puts it.
    explicit SdlTextInput(SDL_Window* window = nullptr) : m_window(window) {}

    void start(const Rect& worldRect) override;
    void stop() override;

    /// True when the event was text input for the attached edit box.
    static bool handleEvent(const SDL_Event& event);

private:
    SDL_Window* m_window;
};

} // namespace engine
