/*
 * Opens the SDL window and its GL ES 2 context, builds the renderer and text input on top, and
 * turns SDL events into touches, keys and application notices. Creation comes first, then
 * attachToDirector, then a loop of pollEvents, drawing and present. Each event is offered to the
 * edit box before the game sees it. Positions go from window coordinates through drawable pixels
 * to world points, with y flipped on the way.
 */
#include "engine/app/Window.h"

#include "engine/app/Application.h"
#include "engine/app/SdlTextInput.h"
#include "engine/base/Log.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"

#include <SDL.h>

namespace engine {

// Owns the SDL handles and one reference on the video subsystem, so it may exist only after
// SDL_InitSubSystem has succeeded. Either handle can still be null when creation stopped halfway.
// The context goes before the window it was made for.
struct Window::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Sdl() {
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<Window> Window::create(const WindowConfig& config) {
    if (config.headless) {
        // The driver is chosen while video starts, so the hint has to come before
        // SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logAt(LogLevel::Error, "Window: no video (%s)", SDL_GetError());
        return nullptr;
    }
    // One extra load that is never undone keeps the GL driver mapped until exit, so the leak checker can
    // name (and the suppressions match) what the driver keeps.
    static bool pinned = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)pinned;
    std::unique_ptr<Window> self(new Window());
    // From here each early return destroys self, and the destructors release just what was made up
    // to that point.
    self->m_sdl = std::make_unique<Sdl>();
    self->m_headless = config.headless;
    // SDL reads these attributes when it creates the window and the context; setting them later
    // would change neither.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (config.headless) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    self->m_sdl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           config.width, config.height, flags);
    if (self->m_sdl->window == nullptr) {
        logAt(LogLevel::Error, "Window: cannot open a %dx%d window (%s)", config.width, config.height, SDL_GetError());
        return nullptr;
    }
    self->m_sdl->context = SDL_GL_CreateContext(self->m_sdl->window);
    if (self->m_sdl->context == nullptr) {
        logAt(LogLevel::Error, "Window: no GL ES 2 context (%s)", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(self->m_sdl->window, self->m_sdl->context);
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent. Headless
    // runs use 0, so present does not wait for a refresh.
    SDL_GL_SetSwapInterval(config.vsync && !config.headless ? 1 : 0);
    // SDL starts text input with the video; the keyboard belongs to edit boxes only while one is edited.
    SDL_StopTextInput();
    self->m_textInput = std::make_unique<SdlTextInput>(self->m_sdl->window);
    self->m_renderer = std::make_unique<GLRenderer>();
    if (!self->m_renderer->init()) {
        return nullptr;
    }
    return self;
}

// The director and the text input hold raw pointers to parts of this object; each is cleared only
// if it still points here, so another window's attachment is left alone. The context is made
// current before the renderer goes, since GL deletes act on the current context, and the SDL
// handles go after it.
Window::~Window() {
    Director* director = Director::shared();
    if (m_renderer != nullptr && director->getRenderer() == m_renderer.get()) {
        director->setRenderer(nullptr);
    }
    if (m_textInput != nullptr && ui::TextInput::shared()->getBackend() == m_textInput.get()) {
        ui::TextInput::shared()->setBackend(nullptr);
    }
    if (m_sdl != nullptr && m_sdl->context != nullptr) {
        SDL_GL_MakeCurrent(m_sdl->window, m_sdl->context);
    }
    m_renderer.reset();
    m_sdl.reset();
}

Renderer* Window::getRenderer() const { return m_renderer.get(); }

Size Window::getFrameSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_sdl->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::updateFrameSize() {
    Size size = getFrameSize();
    // A zero size is skipped, leaving the director with its last usable size, and an unchanged
    // size is not set again.
    if (size.width > 0 && size.height > 0 && !(size == Director::shared()->getFrameSize())) {
        Director::shared()->setFrameSize(size);
    }
}

void Window::attachToDirector() {
    Director::shared()->setRenderer(m_renderer.get());
    ui::TextInput::shared()->setBackend(m_textInput.get());
    updateFrameSize();
}

bool Window::pollEvents() {
    Director* director = Director::shared();
    EventDispatcher* dispatcher = director->getEventDispatcher();
    // Window pixels (y down) to world points through the inverse of the view.
    auto toWorld = [&](int x, int y) {
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(m_sdl->window, &ww, &wh);
        Size frame = getFrameSize();
        // With a 375x667 window over a 750x1334 drawable, a click at (100, 200) gives px = 200 and
        // py = 1334 - 400 = 934, which the inverse view transform turns into the world point. A
        // window dimension of 0 falls back to a scale of 1 instead of dividing by zero.
        float px = static_cast<float>(x) * (ww > 0 ? frame.width / static_cast<float>(ww) : 1.0f);
        float py = frame.height - static_cast<float>(y) * (wh > 0 ? frame.height / static_cast<float>(wh) : 1.0f);
        return director->getWorldToFrameTransform().inverse().apply({px, py});
    };
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // A consumed event stops here: while an edit box is active, Space or Tab never reaches
        // handleKey, but Back does.
        if (SdlTextInput::handleEvent(event)) {
            continue;
        }
        switch (event.type) {
        case SDL_QUIT:
            m_closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                updateFrameSize();
            } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                m_closeRequested = true;
            } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // A minimised window is the app in the background; restoring it brings it back.
                if (Application* app = Application::shared()) {
                    app->enterBackground();
                }
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                if (Application* app = Application::shared()) {
                    app->enterForeground();
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The m_mouseDown flag pairs the calls for touch 0: a second press is ignored, motion
            // counts only during a press, and a release without a press sends nothing.
            if (event.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
                m_mouseDown = true;
                dispatcher->handleTouchBegan(0, toWorld(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_mouseDown) {
                dispatcher->handleTouchMoved(0, toWorld(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                m_mouseDown = false;
                dispatcher->handleTouchEnded(0, toWorld(event.button.x, event.button.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode key = event.key.keysym.sym;
            KeyCode code = KeyCode::None;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                code = KeyCode::Back;
            } else if (key == SDLK_BACKSPACE) {
                code = KeyCode::Backspace;
            } else if (key == SDLK_RETURN) {
                code = KeyCode::Enter;
            } else if (key == SDLK_SPACE) {
                code = KeyCode::Space;
            } else if (key == SDLK_TAB) {
                code = KeyCode::Tab;
            } else if (key == SDLK_LEFT) {
                code = KeyCode::Left;
            } else if (key == SDLK_RIGHT) {
                code = KeyCode::Right;
            } else if (key == SDLK_UP) {
                code = KeyCode::Up;
            } else if (key == SDLK_DOWN) {
                code = KeyCode::Down;
            }
            // Auto-repeat is dropped, so holding a key gives one press and one release. Keys not
            // matched above stay None and are not sent.
            if (code != KeyCode::None && event.key.repeat == 0) {
                dispatcher->handleKey(code, event.type == SDL_KEYDOWN);
            }
            break;
        }
        default:
            break;
        }
    }
    // The queue is drained even after a close request. The flag is never cleared, so later calls
    // return false as well.
    return !m_closeRequested;
}

void Window::present() { SDL_GL_SwapWindow(m_sdl->window); }

} // namespace engine
