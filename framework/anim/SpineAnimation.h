#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class SkeletonAnimation;
}

namespace tessera {

/// A plain node showing one skeletal animation: it owns the engine's skeleton node as its only child and
/// offers skins, animations on tracks, random animations with pauses, attachments, one completion listener
/// and a tint. Main thread only.
class SpineAnimation : public engine::Node {
public:
    SpineAnimation();
    ~SpineAnimation() override;

    /// A ".json" skeleton (".skel" binaries are handed to the engine, which does not read them); an empty
    /// atlasPath takes the skeleton path with ".atlas" in place of its extension. False when the path has
    /// neither ending or the files do not load.
    bool init(const std::string& skeletonPath, const std::string& atlasPath);
    using engine::Node::init;

    void setSkin(const std::string& name);
    void setAnimation(int32_t track, const std::string& name, bool loop);
    /// Plays random animations of names on track, each followed by a pause of minDelay up to (not
    /// including) maxDelay whole seconds, for as long as the node lives. Replaces the completion listener.
    /// With no names nothing starts and the listener stays.
    void randomAnimation(int32_t track, const std::vector<std::string>& names, int32_t minDelay, int32_t maxDelay);
    void setAttachment(const std::string& slotName, const std::string& attachmentName);
    /// Called with the name of each animation that completes, on any track; replaces randomAnimation's
    /// listener. An empty callback silences completions.
    void setOnCompleteCallback(const std::function<void(const std::string&)>& callback);
    /// Tints the skeleton and this node.
    void setColor(const engine::Color3B& colour) override;
    /// Drops the atlas's page textures from the texture cache; for a skeleton about to go away.
    void forceReleaseTexture();

    [[nodiscard]] engine::SkeletonAnimation* getSkeletonNode() const { return m_skeleton; }

private:
    engine::SkeletonAnimation* m_skeleton = nullptr;
};

/// The operations that reach into the engine's skeleton node directly. Used only by SpineAnimation.
class STesseraSpine {
public:
    STesseraSpine() = delete;

    static void forceReleaseTexture(engine::SkeletonAnimation* skeleton);
    static void randomAnimation(engine::SkeletonAnimation* skeleton, int32_t track,
                                const std::vector<std::string>& names, int32_t minDelay, int32_t maxDelay);
    static void setAttachment(engine::SkeletonAnimation* skeleton, const std::string& slotName,
                              const std::string& attachmentName);
};

} // namespace tessera
