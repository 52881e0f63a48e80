/*
 * Routes keyboard input to the one attached client, and starts or stops the platform backend as
 * that client comes and goes.
 */
#include "engine/ui/TextInput.h"

namespace engine::ui {

TextInput* TextInput::shared() {
    static TextInput* instance = new TextInput();
    return instance;
}

void TextInput::setBackend(TextInputBackend* backend) {
    if (m_backend != nullptr && m_client != nullptr) {
        m_backend->stop();
    }
    m_backend = backend;
}

void TextInput::attach(TextInputClient* client, const Rect& worldRect) {
    if (client == nullptr || client == m_client) {
        return;
    }
    if (TextInputClient* previous = m_client) {
        // Cleared before the callback, so a detach call the old client makes from inside it
        // matches nothing and returns without stopping the backend.
        m_client = nullptr;
        previous->didDetachWithTextInput();
    }
    m_client = client;
    if (m_backend != nullptr) {
        m_backend->start(worldRect);
    }
}

// The client gets no didDetachWithTextInput from here, since it asked to leave itself; attach
// sends that when another client takes over.
void TextInput::detach(TextInputClient* client) {
    if (client == nullptr || client != m_client) {
        return;
    }
    m_client = nullptr;
    if (m_backend != nullptr) {
        m_backend->stop();
    }
}

void TextInput::insertText(const std::string& utf8) {
    if (m_client != nullptr && !utf8.empty()) {
        m_client->insertText(utf8);
    }
}

void TextInput::deleteBackward() {
    if (m_client != nullptr) {
        m_client->deleteBackward();
    }
}

void TextInput::insertReturn() {
    if (m_client != nullptr) {
        m_client->insertReturn();
    }
}

} // namespace engine::ui
