#pragma once

#include "engine/base/RefPtr.h"
#include "engine/event/TouchListener.h"

#include "framework/scene/DialogBase.h"

namespace engine {
class Event;
class Node;
class Touch;
} // namespace engine

namespace tessera {

/// Counts taps on one node; `threshold` taps in a row (no time limit, any touch elsewhere starts again) open
/// the EasterEggDialog. At most one lives at a time: EasterEggTrigger makes it and it ends when its target
/// leaves the scene. It never swallows a touch. Main thread only.
class EasterEggDetector {
public:
    /// Taps that open the dialog; startTrigger sets it.
    static int threshold;

    EasterEggDetector() = default;
    /// Takes its listener out of the dispatcher.
    ~EasterEggDetector();
    EasterEggDetector(const EasterEggDetector&) = delete;
    EasterEggDetector& operator=(const EasterEggDetector&) = delete;

    /// Watches target (borrowed: the detector must end before it, as the trigger arranges).
    void startDetector(engine::Node* target);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// Whether the touch lies in the target's tap box (at least 100 x 80 points around its centre).
    [[nodiscard]] bool detectTarget(engine::Touch* touch) const;

    /// The living detector, or null.
    [[nodiscard]] static EasterEggDetector* current();
    [[nodiscard]] engine::Node* getTarget() const { return m_target; }

private:
    int m_count = 0;
    engine::Node* m_target = nullptr;
    engine::RefPtr<engine::TouchListener> m_listener;
};

class EasterEggTrigger {
public:
    /// Starts the one detector on target with `threshold` taps; nothing while one lives. Replaces target's
    /// exit callback with the detector's end.
    static void startTrigger(engine::Node* target, int threshold);
};

/// The greeting: the logo, "PRODUCT", the motto and a "BACK" button that closes it.
class EasterEggDialog : public DialogBase {
public:
    void makeContent() override;

private:
    /// Owned by the dialog (it is the content).
    engine::Node* m_panel = nullptr;
};

} // namespace tessera
