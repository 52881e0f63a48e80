#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace engine::ui {

/// What receives typed text while it is attached (the edit box being edited).
class TextInputClient {
public:
    virtual ~TextInputClient() = default;
    /// UTF-8 text as the keyboard produced it (one character or a composed run).
    virtual void insertText(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
    virtual void insertReturn() = 0;
    /// Another client took the keyboard, or it was closed from outside.
    virtual void didDetachWithTextInput() = 0;
};

/// The platform side of the keyboard: on the desktop, SDL's text input (engine/app).
class TextInputBackend {
public:
    virtual ~TextInputBackend() = default;
    /// `worldRect`: where the text is, for the platform's candidate window.
    virtual void start(const Rect& worldRect) = 0;
    virtual void stop() = 0;
};

/// The one keyboard: at most one client is attached at a time. The backend (or a test) feeds it
/// through insertText / deleteBackward / insertReturn, which go to the attached client. Without a
/// backend (headless) attaching still works and only the feeding calls bring text. Main thread only.
class TextInput {
public:
    static TextInput* shared();

    /// Not owned; null for none. The runner sets it when it has a window.
    void setBackend(TextInputBackend* backend);
    [[nodiscard]] TextInputBackend* getBackend() const { return m_backend; }

    /// Detaches the current client (telling it) and starts the backend for `client`.
    void attach(TextInputClient* client, const Rect& worldRect);
    /// Does nothing when `client` is not the attached one.
    void detach(TextInputClient* client);
    [[nodiscard]] TextInputClient* getClient() const { return m_client; }
    [[nodiscard]] bool isActive() const { return m_client != nullptr; }

    // Keyboard input; ignored while no client is attached.
    void insertText(const std::string& utf8);
    void deleteBackward();
    void insertReturn();

private:
    TextInput() = default;

    TextInputBackend* m_backend = nullptr;
    TextInputClient* m_client = nullptr;
};

} // namespace engine::ui
