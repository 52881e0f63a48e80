#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class DrawNode;
class ProgressTimer;
class Sprite;
} // namespace engine

namespace tessera {

/// A ring that fills clockwise from 12 o'clock: 50 drawn segments, or a picture swept by a radial timer.
/// The drawn form reads the progress as a percentage (0..100), the picture form as a fraction (0..1).
/// The anchor is the middle; the content is a square of twice the outer radius. Main thread only.
class CircularProgress : public engine::Node {
public:
    struct Options {
        float innerRadius = 0;
        float outerRadius = 0;
        engine::Color4F trackColor;
        engine::Color4F progressColor;
        /// A sprite-frame or image-file name; empty draws the ring. A name that does not load draws it too.
        std::string trackImage;
    };

    ~CircularProgress() override;
    bool init() override;

    void setOptions(const Options& options);
    [[nodiscard]] const Options& getOptions() const { return m_options; }
    void setProgress(float progress);
    [[nodiscard]] float getProgress() const { return m_progress; }

    /// Rebuilds the children for the current options.
    void createImages();
    void drawCircle();
    void drawProgressTime();
    /// Removes every child.
    void clear();

    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    /// Borrowed; null in the other form.
    [[nodiscard]] engine::DrawNode* getDrawNode() const { return m_drawNode; }
    [[nodiscard]] engine::ProgressTimer* getProgressTimer() const { return m_progressTimer; }

    /// Public for the framework's templates (tessera::make / create); call init before use.
    CircularProgress() = default;

private:
    void showProgress();

    Options m_options;
    float m_progress = 0;
    // Children of this node, or null.
    engine::DrawNode* m_drawNode = nullptr;
    engine::Sprite* m_trackSprite = nullptr;
    engine::Sprite* m_progressSprite = nullptr;
    engine::ProgressTimer* m_progressTimer = nullptr;
};

} // namespace tessera
