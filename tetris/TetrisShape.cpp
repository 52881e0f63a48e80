/*
 * Turns a pattern text into sprites and keeps the two in step through turns. The pattern data says
 * which cells are filled, and cellPlace alone maps a cell to a point in the content node, so
 * building, turning and the anchor agree. A turn changes the data first and then moves the
 * existing sprites to new slots, so each block keeps its own decor. The vertical offset is a
 * stored field and has to be refreshed before cellPlace whenever the pattern's height changes.
 */
#include "tetris/TetrisShape.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"

#include "framework/scene/NodeTemplates.h"

#include "classic/BlockDecorManager.h"
#include "economy/RewardHelper.h"
#include "tetris/TetrisShapeCellSprite.h"

namespace {

constexpr int kBoxCells = 5;
constexpr float kBlockPictureSize = 70;
constexpr int kMoveTag = 7;

} // namespace

bool TetrisShape::init(const std::string& text, int size, int newDecor) {
    if (!engine::Node::init()) {
        return false;
    }
    if (size <= 0 || !data.init(text, 0)) {
        engine::logAt(engine::LogLevel::Warning, "[TetrisShape] '%s' at cell size %d is no piece", text.c_str(), size);
        return false;
    }
    cellSize = size;
    // Shrinks the block picture to one cell: 54 / 70 is about 0.77.
    cellScale = static_cast<float>(size) / kBlockPictureSize;
    decor = BlockDecorManager::shared()->validDecor(newDecor);

    const auto a = static_cast<float>(cellSize);
    contentNode = engine::Node::create();
    contentNode->setContentSize({kBoxCells * a, kBoxCells * a});
    contentNode->setAnchorPoint(engine::Vec2::anchorMiddle());
    addChild(contentNode);
    // Needs the content node, cell size, scale and decor set above.
    createBlocks();

    // The node is larger than the 5-cell box. With 54-point cells it is about 279 x 490, and the
    // scale below brings the width to 150 and a cell to 29.
    setContentSize({a * 150 / 29, kBoxCells * a + 220});
    setAnchorPoint(engine::Vec2::anchorMiddle());
    contentNode->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    setScale(29 / a);
    return true;
}

bool TetrisShape::init(const std::string& text, int size) {
    // Has to come before the shared init, which already builds the blocks and reads this flag.
    coinCells = false;
    return init(text, size, 0);
}

int TetrisShape::offsetFor(int extent) const {
    // Integer division first: patterns of even size sit half a cell off the box centre.
    return extent <= 6 ? cellSize * ((kBoxCells - extent) / 2) : 0;
}

// Pattern rows count down from the top while node y grows upwards, hence height - y. For a 3 x 2
// pattern at size 54 both offsets are 54, so cell (0, 0) is centred at (81, 135).
engine::Vec2 TetrisShape::cellPlace(int x, int y) const {
    const int a = cellSize;
    return {static_cast<float>(offsetFor(data.width) + x * a + a / 2),
            static_cast<float>(offsetY + (data.height - y) * a - a / 2)};
}

void TetrisShape::createBlocks() {
    for (TetrisShapeCellSprite* block : blocks) {
        if (block != nullptr) {
            block->removeFromParent();
        }
    }
    blocks.assign(static_cast<size_t>(data.width * data.height), nullptr);
    offsetY = offsetFor(data.height);
    RewardHelper* rewards = RewardHelper::shared();
    for (int y = 0; y < data.height; ++y) {
        for (int x = 0; x < data.width; ++x) {
            if (!data.getValue(x, y)) {
                continue;
            }
            const int blockDecor = coinCells && rewards->isCoinRewardReady() ? BlockDecorManager::kCoinDecor : decor;
            auto* block = tessera::make<TetrisShapeCellSprite>(contentNode, blockDecor);
            if (block == nullptr) {
                // The slot stays null; getDecor then reports 0 there and turns skip it.
                continue;
            }
            block->setPosition(cellPlace(x, y));
            block->setScale(cellScale);
            blocks[static_cast<size_t>(x + y * data.width)] = block;
        }
    }
    anchor = cellPlace(0, 0);
}

engine::Vec2 TetrisShape::getShapeAnchorPos() const {
    return contentNode != nullptr ? contentNode->convertToWorldSpace(anchor) : engine::Vec2();
}

int TetrisShape::getDecor(int x, int y) const {
    if (x < 0 || y < 0 || x >= data.width || y >= data.height) {
        return 0;
    }
    const TetrisShapeCellSprite* block = blocks[static_cast<size_t>(x + y * data.width)];
    return block != nullptr ? block->decor : 0;
}

bool TetrisShape::canRotate() const {
    return data.canRotate && !rotating;
}

void TetrisShape::rotateShape(bool animated) {
    if (!canRotate()) {
        return;
    }
    // updateBlocks expects the pattern to be turned already.
    data.rotate();
    if (animated) {
        rotating = true;
    }
    updateBlocks(animated);
}

void TetrisShape::updateBlocks(bool animated) {
    const int oldWidth = data.height; // the pattern has already turned
    offsetY = offsetFor(data.height);
    std::vector<TetrisShapeCellSprite*> turned(static_cast<size_t>(data.width * data.height), nullptr);
    for (int y = 0; y < data.height; ++y) {
        for (int x = 0; x < data.width; ++x) {
            if (!data.getValue(x, y)) {
                continue;
            }
            // Cell (x, y) of the turned pattern was cell (y, width - 1 - x) before the clockwise turn.
            const auto from = static_cast<size_t>(y + (data.width - 1 - x) * oldWidth);
            TetrisShapeCellSprite* block = from < blocks.size() ? blocks[from] : nullptr;
            if (block == nullptr) {
                continue;
            }
            // An unfinished move would go on pulling the block towards its former cell.
            block->stopActionByTag(kMoveTag);
            if (animated) {
                engine::Action* move = engine::MoveTo::create(0.08f, cellPlace(x, y));
                move->setTag(kMoveTag);
                block->runAction(move);
            } else {
                block->setPosition(cellPlace(x, y));
            }
            turned[static_cast<size_t>(x + y * data.width)] = block;
        }
    }
    blocks = std::move(turned);
    // Takes the final place at once, even while the sprites still glide.
    anchor = cellPlace(0, 0);
    if (animated) {
        unschedule("rotating");
        // Slightly longer than the 0.08 s move, so the next turn starts from settled sprites.
        scheduleOnce([this](float) { rotating = false; }, 0.1f, "rotating");
    }
}

void TetrisShape::placeShape(const std::function<void(int)>& done) {
    // The fade runs on this node, so opacity has to pass through the content node to reach the
    // blocks.
    setCascadeOpacityEnabled(true);
    for (engine::Node* child : getChildren()) {
        child->setCascadeOpacityEnabled(true);
    }
    // Copied so that the callback does not read the piece. It runs before RemoveSelf, while the
    // piece is still in the tree.
    const int pieceDecor = decor;
    runAction(engine::Sequence::create(engine::FadeOut::create(0.02f), engine::CallFunc::create([done, pieceDecor] {
                                           if (done) {
                                               done(pieceDecor);
                                           }
                                       }),
                                       engine::RemoveSelf::create(true)));
}
