/*
 * Protects a stored cheat flag with one touch gesture and offers a second gesture that runs a
 * callback. While the flag is off, a tap counter hangs on one node; a run of quick taps opens the
 * password dialog, and the right code there stores the flag. The other detector follows a
 * tick-shaped stroke anywhere on the screen. It does not read the flag, so a caller that wants the
 * two tied together has to ask isEnabled first. Two file-level pointers keep each detector single:
 * the enabler goes when its node leaves the scene, the stroke detector stays.
 */
#include "bridge/CheatTool.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

#include "framework/anim/Labels.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/TextField.h"
#include "framework/widgets/Toast.h"

#include "analytics/Stats.h"
#include "bridge/detail/TapBox.h"

#ifndef TESSERA_CHEAT_ACCESS_CODE
#error "the build sets TESSERA_CHEAT_ACCESS_CODE"
#endif

namespace tessera {

namespace {

EnableGuestureDetector* g_enabler = nullptr;
CheatGuestureDetector* g_monitor = nullptr;

const engine::Size kPanelSize(662, 350);
const engine::Size kButtonSize(200, 88);

// Returns null when the button could not be made; makeContent then leaves that button out and
// builds the rest.
FlatButton* makeDialogButton(engine::Node* panel, const char* text, const engine::Color4B& colour) {
    auto* button = make<FlatButton>(panel);
    if (button == nullptr) {
        return nullptr;
    }
    button->setContentSize(kButtonSize);
    button->setBackgroundColor(colour, colour);
    button->setText(text, 32);
    return button;
}

} // namespace

bool CheatTool::isEnabled() {
    return engine::KeyValueStore::shared().getBoolForKey(kCheatingKey, false);
}

void CheatTool::detectEnableGuesture(engine::Node* target) {
    if (isEnabled() || g_enabler != nullptr || target == nullptr) {
        return;
    }
    g_enabler = new EnableGuestureDetector();
    g_enabler->startMonitor(target);
    // Target is still alive when this runs, which the enabler's destructor needs, as it reaches
    // the dispatcher through m_target. Without the reset to null no later screen could start an
    // enabler, and current() would return a dangling pointer.
    target->setOnExitCallback([] {
        delete g_enabler;
        g_enabler = nullptr;
    });
}

void CheatTool::startMonitor(const std::function<void()>& callback) {
    if (g_monitor == nullptr) {
        // Lives for the rest of the run.
        g_monitor = new CheatGuestureDetector(callback);
    }
    Stats::onEvent("Cheat_enabled");
}

// The listener's lambdas hold a raw this, so the listener has to leave the dispatcher before the
// object goes. Both pointers are tested because startMonitor may have stopped early, and then
// nothing was registered.
EnableGuestureDetector::~EnableGuestureDetector() {
    if (m_listener != nullptr && m_target != nullptr) {
        m_target->getEventDispatcher()->removeEventListener(m_listener.get());
    }
}

EnableGuestureDetector* EnableGuestureDetector::current() {
    return g_enabler;
}

void EnableGuestureDetector::startMonitor(engine::Node* node) {
    m_target = node;
    m_listener = engine::TouchListener::create();
    if (m_listener == nullptr || node == nullptr) {
        return;
    }
    m_listener->setSwallowTouches(false);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    m_listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener.get(), node);
}

bool EnableGuestureDetector::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (m_target == nullptr) {
        return false;
    }
    const double now = engine::steadyclock::now();
    const double since = now - m_lastBegin;
    // Overwritten only after the gap has been taken. It moves on for a miss as well as a hit, so
    // the gap is measured from the previous touch and not from the start of the run.
    m_lastBegin = now;
    const bool claimed = since < kTapSeconds && hitTest(touch);
    // The first tap comes long after m_lastBegin's start value and gives 0; the second, within 0.3
    // s and inside the box, gives 1, and so the eleventh gives 10, the value that onTouchEnded
    // waits for. A late tap or one outside the box sets the count back to 0.
    m_count = claimed ? m_count + 1 : 0;
    return claimed;
}

void EnableGuestureDetector::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    engine::log("count = %d", m_count);
    if (m_count >= kTapsBeforeDialog) {
        (void)show<CheatPasswordDialog>(0.0f);
    }
}

bool EnableGuestureDetector::hitTest(engine::Touch* touch) const {
    return touch != nullptr && bridge_detail::hitsTapBox(m_target, touch->getLocation());
}

CheatGuestureDetector::CheatGuestureDetector(const std::function<void()>& callback)
    : m_callback(callback), m_listener(engine::TouchListener::create()) {
    if (m_listener == nullptr) {
        return;
    }
    m_listener->setSwallowTouches(false);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    m_listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    m_listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    // A fixed priority ties the listener to no node, so it outlasts scene changes; the destructor
    // takes it out.
    engine::Director::shared()->getEventDispatcher()->addEventListenerWithFixedPriority(m_listener.get(), -1);
}

CheatGuestureDetector::~CheatGuestureDetector() {
    if (m_listener != nullptr) {
        engine::Director::shared()->getEventDispatcher()->removeEventListener(m_listener.get());
    }
}

CheatGuestureDetector* CheatGuestureDetector::current() {
    return g_monitor;
}

// A new touch starts the stroke afresh, which also clears Failed. The reference point is where the
// finger came down.
bool CheatGuestureDetector::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    m_state = Start;
    m_refX = touch->getLocation().x;
    m_refY = touch->getLocation().y;
    return true;
}

// Follows the stroke by the direction of each move; y grows upwards. Example: the finger lands at
// (100, 300), goes to (160, 240) and then makes its first rising move to (162, 245). That is 62
// across and 55 down, both at least 50, so the state becomes Up with (162, 245) as the new
// reference. Lifting at (215, 300) adds 53 and 55, and the callback runs.
void CheatGuestureDetector::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    const engine::Vec2 delta = touch->getDelta();
    const engine::Vec2 at = touch->getLocation();
    switch (m_state) {
    case Start:
        // Zero on an axis passes, so a first move straight right or straight down still starts the
        // first leg.
        m_state = delta.x >= 0 && delta.y <= 0 ? Down : Failed;
        break;
    case Down:
        if (delta.x < 0) {
            m_state = Failed;
        } else if (delta.y > 0) {
            // The stroke turns up: the first leg must have been long enough both ways.
            if (at.x - m_refX >= kLegPoints && m_refY - at.y >= kLegPoints) {
                m_state = Up;
                m_refX = at.x;
                m_refY = at.y;
            } else {
                m_state = Failed;
            }
        }
        break;
    case Up:
        if (delta.x < 0 || delta.y < 0) {
            m_state = Failed;
        }
        break;
    // Failed has no way out until the next touch begins; further moves are ignored.
    default:
        break;
    }
}

void CheatGuestureDetector::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    const engine::Vec2 at = touch->getLocation();
    // The second leg is measured only at lift-off, from the turning point. The last test matters
    // because calling an empty std::function throws.
    if (m_state == Up && at.x - m_refX >= kLegPoints && at.y - m_refY >= kLegPoints && m_callback) {
        m_callback();
    }
}

// The match is exact: case and spaces count, and nothing is trimmed.
bool CheatPasswordDialog::isAccessCode(const std::string& text) {
    return text == TESSERA_CHEAT_ACCESS_CODE;
}

void CheatPasswordDialog::makeContent() {
    engine::Scale9Sprite* panel = createBg(kPanelSize);
    if (panel == nullptr) {
        engine::logAt(engine::LogLevel::Error, "CheatPasswordDialog: no dialog background; the dialog is empty");
        return;
    }
    m_panel = panel;
    content = panel;
    panel->setPosition(panel->getPosition() + engine::Vec2(0, 200));

    auto* title = makeLabel(panel, "Password:", 28, engine::Color4B(51, 51, 51, 255));
    if (title != nullptr) {
        title->setAnchorPoint(engine::Vec2(0, 0.5f));
        title->setPositionX(32);
        Align(title).topMargin(60);
    }
    m_field = make<TextField>(panel, engine::Size(600, 60), 28.0f);
    if (m_field != nullptr) {
        m_field->setInputFlag(engine::ui::EditBox::InputFlag::PASSWORD);
        Align(m_field).belowLeft(title, 0, 0);
    }
    // Cancel covers x 65 to 265 of the 662-point panel; Save is anchored on its right side with
    // the same margin of 65, which mirrors it.
    if (auto* cancel = makeDialogButton(panel, "CANCEL", engine::Color4B(21, 101, 192, 255))) {
        cancel->setAnchorPoint(engine::Vec2(0, 0));
        cancel->setPosition(65, 64);
        cancel->setName("btn_cancel");
        cancel->setCallBack([this] { dismiss(); });
    }
    if (auto* saveButton = makeDialogButton(panel, "SAVE", engine::Color4B(30, 136, 229, 255))) {
        saveButton->setAnchorPoint(engine::Vec2(1, 0));
        saveButton->setPositionY(64);
        Align(saveButton).rightMargin(65);
        saveButton->setName("btn_save");
        saveButton->setCallBack([this] { save(); });
    }
}

// A wrong code changes nothing and leaves the dialog open for another try. The right one is
// flushed before the dialog closes, because the restart that the toast asks for has to find the
// flag stored.
void CheatPasswordDialog::save() {
    if (m_field == nullptr || !isAccessCode(m_field->getString())) {
        return;
    }
    engine::KeyValueStore::shared().setBoolForKey(CheatTool::kCheatingKey, true);
    (void)engine::KeyValueStore::shared().flush();
    dismiss();
    Toast::show("Restart to enjoy!");
}

} // namespace tessera
