#pragma once

#include "engine/event/Event.h"
#include "engine/ui/Widget.h"

#include <string>

namespace tessera {

/// A full-screen viewer: one picture centred on black, shrunk uniformly when a side is larger than the
/// screen. A tap, or back or backspace, closes it with a 0.1 s fade and shrink, after which it removes
/// itself. While it is in the running scene nothing below it gets touches. Main thread only.
class PictureView : public engine::ui::Widget {
public:
    PictureView() = default;

    using engine::ui::Widget::init;
    /// `image` is a sprite frame name or an image file; false when it is neither.
    bool init(const std::string& image);

    virtual void onKeyPressed(engine::KeyCode code, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    /// Starts the exit once; later calls do nothing.
    void dismiss();

protected:
    bool dismissing = false;
};

namespace detail {
/// The scale that fits a picture into the screen: 1 when it fits, else the smaller ratio of the sides.
[[nodiscard]] float pictureFitScale(const engine::Size& picture, const engine::Size& screen);
} // namespace detail

} // namespace tessera
