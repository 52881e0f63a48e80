#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace engine {
class SpriteFrame;
class Texture;
} // namespace engine

/// A sprite whose picture switches by name between a whole image file and an atlas frame, and that knows
/// the texture of the batch it lives in (its tessera::LiveSpriteBatchNode, or the LiveSprite it was added
/// to), so that code can ask whether a frame shows without leaving that texture. Main thread only.
class LiveSprite : public engine::Sprite {
public:
    /// An empty sprite.
    static LiveSprite* create();
    /// An image file; null when it does not load.
    static LiveSprite* create(const std::string& file);
    static LiveSprite* createWithTexture(engine::Texture* texture);
    static LiveSprite* createWithTexture(engine::Texture* texture, const engine::Rect& rect);
    /// Null when the frame is null.
    static LiveSprite* createWithSpriteFrame(engine::SpriteFrame* frame);

    using engine::Sprite::initWithFile;
    /// Remembers the name, then loads the file as a sprite does.
    bool initWithFile(const std::string& file) override;

    using engine::Sprite::setSpriteFrame;
    /// An image file (or a texture already cached) of that name shows whole (rectangle = the texture,
    /// offset zero); otherwise the sprite-frame cache's frame of that name. Neither: logged, unchanged.
    void setSpriteFrame(const std::string& name) override;

    /// True when the sprite-frame cache has a frame of that name on the batch texture.
    [[nodiscard]] bool checkSpriteFrameInBatch(const std::string& name) const;

    /// Children that are LiveSprites get this sprite's batch texture, when it has one.
    using engine::Sprite::addChild;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    /// Forgets the batch texture, then leaves the parent.
    void removeFromParentAndCleanup(bool cleanup) override;

    [[nodiscard]] const std::string& getFileName() const { return m_fileName; }
    /// Null when the sprite is in no batch.
    [[nodiscard]] engine::Texture* getBatchTexture() const { return m_batchTexture.get(); }
    /// Set by the batch parent when the sprite is added to it.
    void setBatchTexture(engine::Texture* texture);

    ~LiveSprite() override;

protected:
    LiveSprite() = default;

private:
    void adopt(engine::Node* child) const;

    std::string m_fileName;
    engine::RefPtr<engine::Texture> m_batchTexture;
};
