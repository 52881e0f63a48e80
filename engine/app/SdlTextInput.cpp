#include "engine/app/SdlTextInput.h"

#include "engine/scene/Director.h"

#include <SDL.h>

namespace engine {

void SdlTextInput::start(const Rect& worldRect) {
    if (m_window != nullptr) {
        // World points (y up) to window coordinates (y down), through the frame's pixels.
        Rect frame = Director::shared()->getWorldToFrameTransform().apply(worldRect);
        int ww = 0;
        int wh = 0;
        int fw = 0;
        int fh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        SDL_GL_GetDrawableSize(m_window, &fw, &fh);
        if (fw > 0 && fh > 0) {
            float sx = static_cast<float>(ww) / static_cast<float>(fw);
            float sy = static_cast<float>(wh) / static_cast<float>(fh);
            SDL_Rect rect{static_cast<int>(frame.getMinX() * sx),
                          static_cast<int>((static_cast<float>(fh) - frame.getMaxY()) * sy),
                          static_cast<int>(frame.size.width * sx), static_cast<int>(frame.size.height * sy)};
            SDL_SetTextInputRect(&rect);
        }
    }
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
    case SDL_KEYUP: {
        SDL_Keycode key = event.key.keysym.sym;
        // Back still reaches the game; every other key belongs to
        // the box, as with an on-screen keyboard, so that Space or the arrows do not also act in the game.
        if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
            return false;
        }
        if (event.type == SDL_KEYDOWN && key == SDLK_BACKSPACE) {
            input->deleteBackward();
        } else if (event.type == SDL_KEYDOWN && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
            input->insertReturn();
        }
        return true;
    }
    default: return false;
    }
}

} // namespace engine
