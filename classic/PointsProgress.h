#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

#include "classic/PointsManager.h"

namespace engine {
class Label;
class RichText;
class Scale9Sprite;
} // namespace engine

/// The points bar under the board's header: the round (points level), the fill toward the next level and the
/// multiplier bubble. Made by the layout element "PointsProgress" with its "size". Listens to PointsManager from
/// construction to destruction, on screen or not. Main thread only.
class PointsProgress : public engine::ui::Widget, public PointsListener {
public:
    PointsProgress();
    ~PointsProgress() override;
    PointsProgress(const PointsProgress&) = delete;
    PointsProgress& operator=(const PointsProgress&) = delete;

    using engine::ui::Widget::init;
    /// `size` in points: the bar's width and height.
    bool init(const engine::Size& size);
    void makeContent();
    /// Replaces the round text with the localised "GAME_ROUND_PROGRESS" of `level`.
    void setRoundLevel(int level);
    /// Shows "x<multiple>" in the bubble, sized to the text.
    void setPointLevel(int multiple);
    /// Follows the level: pops the bubble when the multiplier changed, then the fill, the round and the bubble.
    void onGetExperience() override;
    void runLevelUpAnim();
    /// The fill's width as `fraction` of the bar's.
    void setPercentage(float fraction);

    [[nodiscard]] engine::Scale9Sprite* getBackground() const { return m_background; }
    [[nodiscard]] engine::Scale9Sprite* getFill() const { return m_fill; }
    [[nodiscard]] engine::RichText* getRoundText() const { return m_roundText; }
    [[nodiscard]] engine::Scale9Sprite* getBubble() const { return m_bubble; }
    [[nodiscard]] engine::Label* getMultiplierLabel() const { return m_multiplierLabel; }

private:
    // Children owned by the tree; borrowed here.
    engine::Scale9Sprite* m_background = nullptr;
    engine::Scale9Sprite* m_fill = nullptr;
    engine::RichText* m_roundText = nullptr;
    engine::Scale9Sprite* m_bubble = nullptr;
    engine::Label* m_multiplierLabel = nullptr;
    int m_shownMultiple = 0;
};
