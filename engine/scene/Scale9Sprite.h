#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class SpriteFrame;

/// A picture cut into nine slices by its cap insets: the corners keep their size, the edges stretch along
/// one axis and the centre along both as the content size changes. Cap insets are a rectangle in the
/// picture's pixels from its top-left corner (the centre slice); a zero rectangle takes the middle third.
/// A content size smaller than the corners shrinks them proportionally. A trimmed frame is sliced as
/// its trimmed rectangle.
class Scale9Sprite : public Node {
public:
    /// Empty: draws nothing until it gets a frame.
    static Scale9Sprite* create();
    /// An image file; null when it does not load.
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    /// Null when the sprite-frame cache has no such frame.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    /// A sprite frame of that name, else an image file; null when neither exists.
    static Scale9Sprite* createWithFrameOrFile(const std::string& name, const Rect& capInsets = Rect());

    bool init() override;
    virtual bool initWithFile(const std::string& filename, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    /// Replaces the picture and the insets; keeps the content size unless it was empty. False for null.
    virtual bool setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    [[nodiscard]] SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    virtual void setCapInsets(const Rect& capInsets);
    [[nodiscard]] Rect getCapInsets() const { return m_capInsets; }
    /// The picture's untrimmed size.
    [[nodiscard]] Size getOriginalSize() const;
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

protected:
    Scale9Sprite() = default;

private:
    RefPtr<SpriteFrame> m_frame;
    Rect m_capInsets;
    BlendFunc m_blend;
};

} // namespace engine
