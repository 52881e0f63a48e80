#pragma once

#include <string>

namespace engine {

class Node;
class Touch;

/// Key codes the game compares literally: back and escape are 6, backspace is 7.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Escape = 6,
    Backspace = 7,
    Tab = 8,
    Enter = 35,
    Space = 59,
    Left = 26,
    Right = 27,
    Up = 28,
    Down = 29,
};

/// The base of everything the dispatcher delivers. Lives for one dispatch.
class Event {
public:
    enum class Type { Touch, Keyboard, Custom };

    explicit Event(Type type) : m_type(type) {}
    virtual ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Type getType() const { return m_type; }
    /// No later listener gets this event.
    void stopPropagation() { m_stopped = true; }
    [[nodiscard]] bool isStopped() const { return m_stopped; }
    /// The node of the listener being called (null for fixed-priority listeners).
    [[nodiscard]] Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* node) { m_currentTarget = node; }

private:
    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    EventTouch(Phase phase, Touch* touch) : Event(Type::Touch), m_phase(phase), m_touch(touch) {}
    [[nodiscard]] Phase getPhase() const { return m_phase; }
    [[nodiscard]] Touch* getTouch() const { return m_touch; }

private:
    Phase m_phase;
    Touch* m_touch;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::Keyboard), m_code(code), m_pressed(pressed) {}
    [[nodiscard]] KeyCode getKeyCode() const { return m_code; }
    [[nodiscard]] bool isPressed() const { return m_pressed; }

private:
    KeyCode m_code;
    bool m_pressed;
};

/// A named event; the user data belongs to the sender and is valid only during the dispatch.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), m_name(std::move(name)), m_userData(userData) {}
    [[nodiscard]] const std::string& getEventName() const { return m_name; }
    [[nodiscard]] void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }

private:
    std::string m_name;
    void* m_userData;
};

} // namespace engine
