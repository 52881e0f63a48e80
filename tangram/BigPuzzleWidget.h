#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Sprite;
class SpriteBatchNode;
} // namespace engine

class TangramBigPuzzle;
class TangramImage;
class TangramPuzzleData;

/// The picture area's frame width (the widget's height is the visible height), the picture area, and the
/// offset of the picture area's centre from the widget's centre; points.
inline constexpr float kBigPicFrameSize = 636.5f;
inline constexpr engine::Size kBigPicSize{630, 630};
inline constexpr engine::Vec2 kBigPicOffset{0, 160};

/// One page of the picture scene: a big picture drawn as blocks. Its static geometry, in the widget's own
/// coordinates (which are the picture scene's), also tells the tangram scene where a solved puzzle goes.
/// Its content is built on the page's first visibility and never redrawn. Main thread only.
class BigPuzzleWidget : public engine::ui::Widget {
public:
    /// The container's scale: the drawn content sits slightly inside the page.
    static constexpr float kContentScale = 0.95f;
    /// The delay before the puzzle just solved shows in its picture, seconds.
    static constexpr float kJustSolvedDelay = 1.2f;

    /// The side of one picture cell in points; 0 for a null or empty image.
    static float getBlockWidth(const TangramImage* image);
    /// The bottom-left corner of the picture area.
    static engine::Vec2 getOrigin(const TangramImage* image);
    /// The bottom-left corner of the puzzle's cell box inside the picture; the origin when the puzzle lies in
    /// no picture.
    static engine::Vec2 getDestPosition(const TangramPuzzleData* puzzle);

    using engine::ui::Widget::init;
    /// picture (retained) may be null: the coming-soon page.
    bool init(TangramBigPuzzle* picture);

    /// Loads and draws the page the first time; later calls do nothing.
    void ensureVisible();
    /// The first unfinished small puzzle, else the first one; null without a picture or with an empty one.
    [[nodiscard]] TangramPuzzleData* getSelected() const;

    /// The lock badge and its hint; a second call changes only the text and the icon's scale.
    void setLocked(bool canUnlock);
    /// The finished badge ("icon_finish") and the light sweep over the picture.
    void showFinish();
    void showComingSoon();
    void drawFrame();
    void drawBlocks();
    /// The picture-finished bounce, flower burst and badge fade-in, with its sound.
    void runFinishAnim();
    /// Fades the lock badge and its hint out.
    void runUnlockAnim();

    /// Takes a solved figure into the picture, keeping its place on screen.
    void insetShape(engine::Node* node);

    [[nodiscard]] TangramBigPuzzle* getPicture() const { return m_picture.get(); }
    /// Holds everything drawn; scaled by kContentScale about the page's centre.
    [[nodiscard]] engine::Node* getContainer() const { return m_container; }
    [[nodiscard]] engine::SpriteBatchNode* getBlockBatch() const { return m_blockBatch; }
    [[nodiscard]] engine::Sprite* getLockIcon() const { return m_lockIcon; }
    [[nodiscard]] engine::Label* getLockText() const { return m_lockText; }
    [[nodiscard]] bool isDrawn() const { return m_drawn; }

private:
    void ensureBatch(size_t capacity);
    void drawPuzzle(const TangramPuzzleData* puzzle);
    void drawCell(const TangramPuzzleData* puzzle, int x, int y);
    [[nodiscard]] engine::Vec2 centre() const;

    engine::RefPtr<TangramBigPuzzle> m_picture;
    engine::Node* m_container = nullptr;
    engine::SpriteBatchNode* m_blockBatch = nullptr;
    engine::Sprite* m_lockIcon = nullptr;
    engine::Label* m_lockText = nullptr;
    bool m_drawn = false;
};
