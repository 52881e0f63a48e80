#pragma once

#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace skeletal {
class Animation;
class Atlas;
class Skeleton;
class SkeletonData;
} // namespace skeletal

/// A node that poses and draws one skeleton. The skeleton's origin is the node's origin (skeleton units
/// are points at scale 1, y up). Advanced every frame by the scheduler from the frame clock while the
/// node runs; draws its slots in order, tinted by the node's displayed colour and opacity.
class SkeletonAnimation : public Node {
public:
    using CompleteListener = skeletal::AnimationState::CompleteListener;
    using TrackEntry = skeletal::TrackEntry;

    /// Loads a JSON skeleton and its text atlas (pages' textures through the texture cache); lengths are
    /// multiplied by `scale`. Null when either file is missing or malformed; logs one line saying why.
    /// Loaded data is shared by every node made from the same files and scale while one of them lives.
    static SkeletonAnimation* createWithJsonFile(const std::string& skeletonJsonFile, const std::string& atlasFile,
                                                 float scale = 1.0f);
    /// Binary skeletons are not read: null, with one log line that names the file.
    static SkeletonAnimation* createWithBinaryFile(const std::string& skeletonBinaryFile, const std::string& atlasFile,
                                                   float scale = 1.0f);
    /// Null when data is null.
    static SkeletonAnimation* createWithData(std::shared_ptr<const skeletal::SkeletonData> data);
    ~SkeletonAnimation() override;

    // Playing. See AnimationState for the rules; a new animation is posed at once.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int trackIndex = 0);
    [[nodiscard]] TrackEntry* getCurrent(int trackIndex = 0) const;
    /// Null when the skeleton has no animation of that name.
    [[nodiscard]] const skeletal::Animation* findAnimation(const std::string& name) const;
    void setTimeScale(float scale);
    [[nodiscard]] float getTimeScale() const;
    /// The one completion listener (track entry: track index and animation); replaces the earlier one.
    void setCompleteListener(CompleteListener listener);

    // Look. False (and a log line) when the name is unknown; nothing changes then.
    bool setSkin(const std::string& skinName);
    /// "" empties the slot.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    [[nodiscard]] skeletal::Skeleton* getSkeleton() const { return m_skeleton.get(); }
    [[nodiscard]] skeletal::AnimationState* getState() const { return m_state.get(); }
    [[nodiscard]] const skeletal::SkeletonData& getSkeletonData() const { return *m_data; }
    /// The atlas the attachments draw from; its pages hold their textures.
    [[nodiscard]] const std::shared_ptr<skeletal::Atlas>& getAtlas() const;
    /// The drawn attachments' bounds in the node's space (zero when nothing is shown).
    [[nodiscard]] Rect getSkeletonBounds() const;

    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

protected:
    SkeletonAnimation();
    bool initWithData(std::shared_ptr<const skeletal::SkeletonData> data);

private:
    void pose();

    std::shared_ptr<const skeletal::SkeletonData> m_data;
    std::unique_ptr<skeletal::Skeleton> m_skeleton;
    std::unique_ptr<skeletal::AnimationState> m_state;
    std::vector<float> m_scratch;
};

} // namespace engine
