#pragma once

#include "engine/base/RefPtr.h"
#include "engine/event/TouchListener.h"

#include "framework/scene/DialogBase.h"

#include <functional>
#include <string>

namespace engine {
class Event;
class Node;
class Touch;
} // namespace engine

namespace tessera {

class TextField;

/// The hidden cheat mode for testers. Nothing in the game calls these: the tools stay dormant until a
/// build wires them. Main thread only.
class CheatTool {
public:
    /// The stored "cheating" flag.
    [[nodiscard]] static bool isEnabled();
    /// Starts the one enabler (quick taps on target open the password dialog) unless cheat mode is on or an
    /// enabler lives. Replaces target's exit callback with the enabler's end.
    static void detectEnableGuesture(engine::Node* target);
    /// Starts the tick-stroke detector with callback once (later calls keep the first callback); every call
    /// reports "Cheat_enabled".
    static void startMonitor(const std::function<void()>& callback);

    static constexpr const char* kCheatingKey = "cheating";
};

/// Counts taps on its target that each begin within kTapSeconds of the previous one (steady clock); the
/// eleventh of such a run opens the password dialog. Never swallows a touch.
class EnableGuestureDetector {
public:
    EnableGuestureDetector() = default;
    ~EnableGuestureDetector();
    EnableGuestureDetector(const EnableGuestureDetector&) = delete;
    EnableGuestureDetector& operator=(const EnableGuestureDetector&) = delete;

    /// Watches node (borrowed: the enabler ends before it, as CheatTool arranges).
    void startMonitor(engine::Node* node);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// Whether the touch lies in the target's tap box (at least 100 x 80 points around its centre).
    [[nodiscard]] bool hitTest(engine::Touch* touch) const;

    /// The living enabler, or null.
    [[nodiscard]] static EnableGuestureDetector* current();

    static constexpr double kTapSeconds = 0.3;
    static constexpr int kTapsBeforeDialog = 10;

private:
    engine::Node* m_target = nullptr;
    int m_count = 0;
    double m_lastBegin = -1e9;
    engine::RefPtr<engine::TouchListener> m_listener;
};

/// A tick drawn with one finger anywhere (at least 50 points down-right, then 50 up-right) calls back. It sees
/// every touch before the scene does, through the global dispatcher, and takes none.
class CheatGuestureDetector {
public:
    explicit CheatGuestureDetector(const std::function<void()>& callback);
    ~CheatGuestureDetector();
    CheatGuestureDetector(const CheatGuestureDetector&) = delete;
    CheatGuestureDetector& operator=(const CheatGuestureDetector&) = delete;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    /// The process's detector, or null before startMonitor.
    [[nodiscard]] static CheatGuestureDetector* current();

    static constexpr float kLegPoints = 50;

private:
    enum State { Start = 0, Down = 1, Up = 2, Failed = 3 };

    std::function<void()> m_callback;
    int m_state = Start;
    float m_refX = 0;
    float m_refY = 0;
    engine::RefPtr<engine::TouchListener> m_listener;
};

/// Asks for the access code (a setting of the build); the right one stores "cheating" and asks for a
/// restart. What is typed is never logged.
class CheatPasswordDialog : public DialogBase {
public:
    void makeContent() override;
    /// Whether text is the whole access code.
    [[nodiscard]] static bool isAccessCode(const std::string& text);

private:
    void save();

    /// Owned by the dialog (it is the content).
    engine::Node* m_panel = nullptr;
    TextField* m_field = nullptr;
};

} // namespace tessera
