#pragma once

#include "engine/base/Geometry.h"
#include "engine/event/Event.h"
#include "engine/scene/ColorLayer.h"

#include <cstdint>
#include <functional>

namespace engine {
class Scale9Sprite;
class Scene;
class Touch;
} // namespace engine

namespace tessera {

class FlatButton;

/// The base of every dialog: a full-window black layer that dims what is under it and swallows every touch
/// that misses its own controls, holding one content node that the subclass builds in makeContent(). It
/// plays an enter animation, closes at most once with an exit animation that ends in removing itself,
/// optionally closes on a touch outside the content or on Back, reports one int result, and can survive
/// one scene change. Owned by its parent (usually the scene, at z 500 through show<>). Main thread only.
///
/// Results: the first notifyCallback that reaches a callback is the dialog's result; later ones are
/// ignored, whether or not the dialog is closing (a late ad reward must not report twice).
///
/// A subclass that overrides one form of showEnterAnimation / showExitAnimation brings the other in with
/// a using-declaration.
class DialogBase : public engine::ColorLayer {
public:
    enum AnimationStyle : int32_t {
        Pop = 0,
        SlideTop = 1,
        SlideRight = 2,
        SlideBottom = 3,
        SlideLeft = 4,
        Subtle = 5,
    };

    DialogBase();
    /// Takes the dialog off the kept list, wherever it is on it.
    ~DialogBase() override;

    /// delay: seconds before the enter animation. False only when the layer cannot be made.
    virtual bool init(float delay);
    bool init() override { return init(0.0f); }
    /// Replaces any earlier callback.
    virtual void setCallback(const std::function<void(int)>& fn);
    /// Builds `content`; may set the dismiss flags, the style and the callback. The base builds nothing.
    virtual void makeContent();
    virtual void showEnterAnimation(float delay);
    virtual void showExitAnimation();
    virtual void showEnterAnimation(AnimationStyle style, float delay);
    virtual void showExitAnimation(AnimationStyle style);

    /// Reports code to the callback, once per dialog (see the class comment); nothing without a callback.
    void notifyCallback(int code);
    /// Closes the dialog: blocks its controls and plays the exit animation. Later calls do nothing.
    void dismiss();
    /// Carries the dialog into the scene that the next scene change brings in (once).
    void setKeepDuringTransition();
    /// Moves every kept dialog under scene, keeping its place on screen. Transitions call it.
    static void transit2NewSceneIfAny(engine::Scene* scene);

    /// The usual dialog background ("dialog/bg.png" sliced at 30, 30, 10, 10) sized to size and centred in
    /// the visible area; not added anywhere. Null when the frame is missing.
    static engine::Scale9Sprite* createBg(const engine::Size& size);
    /// A close button at the content's top right that dismisses the dialog; null without content.
    FlatButton* createCloseBtn();

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onKeyPressed(engine::KeyCode code, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

    void onEnter() override;
    void onExit() override;

protected:
    using engine::ColorLayer::initWithColor;

    /// Owned by the dialog once init adds it.
    engine::Node* content = nullptr;
    std::function<void(int)> callback;
    bool dismissOnTouchOutside = false;
    bool dismissOnBack = false;
    bool dismissed = false;
    bool keyPressed = false;
    AnimationStyle animationStyle;
    uint8_t bgOpacity;

private:
    bool m_resultReported = false;
};

/// For dialogs constructed afterwards: the backdrop's opacity (102 at start) and the animation style (Pop).
void setDefaultDialogBgOpacity(unsigned char opacity);
void setDefaultDialogAnimation(DialogBase::AnimationStyle style);

} // namespace tessera
