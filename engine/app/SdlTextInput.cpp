#include "engine/app/SdlTextInput.h"

#include <SDL.h>

namespace engine {

void SdlTextInput::start(const Rect& worldRect) {
    SDL_Rect rect{static_cast<int>(worldRect.origin.x), static_cast<int>(worldRect.origin.y),
                  static_cast<int>(worldRect.size.width), static_cast<int>(worldRect.size.height)};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void SdlTextInput::stop() { SDL_StopTextInput(); }

bool SdlTextInput::handleEvent(const SDL_Event& event) {
    ui::TextInput* input = ui::TextInput::shared();
    if (!input->isActive()) {
        return false;
    }
    switch (event.type) {
    case SDL_TEXTINPUT: input->insertText(event.text.text); return true;
    case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE: input->deleteBackward(); return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: input->insertReturn(); return true;
        default: return false;
        }
    case SDL_KEYUP:
        // The matching releases of the keys taken above.
        return event.key.keysym.sym == SDLK_BACKSPACE || event.key.keysym.sym == SDLK_RETURN ||
               event.key.keysym.sym == SDLK_KP_ENTER;
    default: return false;
    }
}

} // namespace engine
