/*
 * Turns the stored JSON of a small puzzle into pieces, writes it back, and answers questions about
 * its bounds, place, image and difficulty. Reading runs from fromJson through readPiece to
 * readCellByte, and an accepted piece enters through addPiece, which links it to its puzzle.
 * Title, index and picture image depend on the link made by setPicture, which fromJson leaves
 * null. Finished state is not kept here but passed on to the shared TangramUserData.
 */
#include "tangram/TangramPuzzleData.h"

#include "engine/base/Log.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramImage.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramUserData.h"
#include "tangram/detail/JsonRead.h"
#include "tangram/detail/SkillNames.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

using nlohmann::json;
using namespace tangram_detail;

const std::array<uint32_t, 20> TANGRAM_SHAPE_COLORS = {
    0xFFFFF728, 0xFFFF3A7B, 0xFF36C4FF, 0xFF93F651, 0xFF0FF0AE, //
    0xFFFFC600, 0xFFC91115, 0xFFFF7200, 0xFFEA00FF, 0xFF0060FF, //
    0xFF00C500, 0xFF169A76, 0xFF353B4D, 0xFFE18C24, 0xFFFF9F9F, //
    0xFFFF1010, 0xFF5D42FF, 0xFF3156A9, 0xFFF5F2F1, 0xFF898FA0,
};

namespace {

struct BoundsAccumulator {
    int minX = INT_MAX;
    int minY = INT_MAX;
    int maxX = INT_MIN;
    int maxY = INT_MIN;
    void add(int x, int y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    [[nodiscard]] IRect rect() const {
        // Only an accumulator that was given no cell still has minX above maxX.
        if (minX > maxX) {
            return {};
        }
        // Both ends count, so columns 2..4 give width 3. Offsets and cells read from JSON are
        // 0..15 each, so their sum is at most 30 and fits int8_t.
        return {static_cast<int8_t>(minX), static_cast<int8_t>(minY), static_cast<int8_t>(maxX - minX + 1),
                static_cast<int8_t>(maxY - minY + 1)};
    }
};

bool readCellByte(const json& value, BlockData& out) {
    // The range is tested before the narrowing cast, which would turn 256 into cell (0, 0). Byte
    // 33 (0x21) becomes column 1, row 2.
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 255) {
        return false;
    }
    out = BlockData::fromByte(static_cast<uint8_t>(value.get<int64_t>()));
    return true;
}

// The offset is packed like a cell, so it too is 0..15 on both axes. On false, out may be partly
// filled and has to be dropped, as fromJson does.
bool readPiece(const json& value, TangramShapeData& out) {
    const json* offset = member(value, "o");
    const json* cells = member(value, "b");
    BlockData origin;
    if (offset == nullptr || cells == nullptr || !cells->is_array() || !readCellByte(*offset, origin)) {
        return false;
    }
    out.offset = origin.toIVec2();
    out.cells.clear();
    out.cells.reserve(cells->size());
    for (const json& c : *cells) {
        BlockData cell;
        if (!readCellByte(c, cell)) {
            return false;
        }
        out.cells.push_back(cell);
    }
    return true;
}

} // namespace

template <>
IRect computeBounds<TangramShapeData>(const TangramShapeData& shape) {
    BoundsAccumulator acc;
    for (const BlockData& c : shape.cells) {
        acc.add(c.x, c.y);
    }
    return acc.rect();
}

template <>
IRect computeBounds<TangramPuzzleData>(const TangramPuzzleData& puzzle) {
    BoundsAccumulator acc;
    for (const TangramShapeData& piece : puzzle.getPieces()) {
        for (const BlockData& c : piece.cells) {
            // Moves the cell into silhouette space: cell (1, 0) of a piece at offset (2, 1) counts
            // as (3, 1).
            acc.add(piece.offset.x + c.x, piece.offset.y + c.y);
        }
    }
    return acc.rect();
}

int SkillLevel::fromPieceCount(size_t pieces) {
    if (pieces < 5) {
        return 0;
    }
    if (pieces == 5) {
        return 1;
    }
    if (pieces <= 7) {
        return 2;
    }
    return pieces == 8 ? 3 : 4;
}

std::string getSkillLevelName(int level) {
    return tangram_detail::skillLevelName(level);
}

// Constructor and destructor are defined here because m_image needs the complete TangramImage,
// which the header only forward-declares.
TangramPuzzleData::TangramPuzzleData() = default;
TangramPuzzleData::~TangramPuzzleData() = default;

engine::RefPtr<TangramPuzzleData> TangramPuzzleData::fromJson(const json& value) {
    if (!value.is_object()) {
        engine::logAt(engine::LogLevel::Error, "TangramPuzzleData: not a map");
        return nullptr;
    }
    engine::RefPtr<TangramPuzzleData> puzzle(new TangramPuzzleData());
    // Gives up the reference that came with new, so the RefPtr is the one owner and an early
    // return frees the puzzle.
    puzzle->release();

    uint16_t origin = 0;
    if (readInt(value, "o", origin)) {
        // The low byte is the column and the high byte the row: 1283 (0x0503) gives (3, 5).
        puzzle->m_origin = {origin & 0xFF, origin >> 8};
    }
    readInt(value, "h", puzzle->m_skillLevel);
    if (const json* shapes = member(value, "s"); shapes != nullptr && shapes->is_array()) {
        puzzle->m_pieces.reserve(shapes->size());
        for (const json& s : *shapes) {
            TangramShapeData piece;
            // One bad piece rejects the whole puzzle, while a missing "s" just leaves it without
            // pieces. The logged number is the bad piece's 0-based position, since those before it
            // were all added.
            if (!readPiece(s, piece)) {
                engine::logAt(engine::LogLevel::Error, "TangramPuzzleData: piece %zu lacks \"o\" or \"b\"",
                              puzzle->m_pieces.size());
                return nullptr;
            }
            puzzle->addPiece(std::move(piece));
        }
    }
    // An explicit null counts as no image.
    if (const json* image = member(value, "i"); image != nullptr && !image->is_null()) {
        engine::RefPtr<TangramImage> own = TangramImage::fromJson(*image);
        if (own == nullptr) {
            return nullptr;
        }
        puzzle->setImage(own.get());
    }
    return puzzle;
}

void TangramPuzzleData::addPiece(TangramShapeData piece) {
    // Appending may move the stored pieces, so pointers into the list, such as SolverShape::piece,
    // must not be kept across a call.
    piece.puzzle = this;
    m_pieces.push_back(std::move(piece));
}

TangramBigPuzzle* TangramPuzzleData::getBigPuzzle() const {
    return m_picture != nullptr ? m_picture->getBigPuzzle() : nullptr;
}

int TangramPuzzleData::getBigId() const {
    const TangramBigPuzzle* big = getBigPuzzle();
    return big != nullptr ? big->getId() : 0;
}

int TangramPuzzleData::getIndex() const {
    if (m_picture == nullptr) {
        return -1;
    }
    const auto& subs = m_picture->getSubPuzzles();
    for (size_t i = 0; i < subs.size(); ++i) {
        // Compares addresses, so an equal copy of a listed puzzle is not found.
        if (subs[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string TangramPuzzleData::getTitle() const {
    if (m_picture == nullptr) {
        return {};
    }
    const TangramBigPuzzle* big = getBigPuzzle();
    const int bigIndex = big != nullptr ? big->getIndex() : -1;
    // The + 1 also turns a -1 for "not found" into 0. The first puzzle of the third picture reads
    // "3-1".
    return std::to_string(bigIndex + 1) + "-" + std::to_string(getIndex() + 1);
}

std::string TangramPuzzleData::getStatKey() const {
    // Unlike the title, this uses the picture's id and a 0-based index: the first puzzle of
    // picture 7 gives "7-0".
    return std::to_string(getBigId()) + "-" + std::to_string(getIndex());
}

TangramImage* TangramPuzzleData::getImage() const {
    // Inside a picture the puzzle's own image is not a fallback, even when the picture has none.
    return m_picture != nullptr ? m_picture->getImage() : m_image.get();
}

void TangramPuzzleData::setImage(TangramImage* image) {
    m_image = image;
}

uint32_t TangramPuzzleData::getColor(const IVec2& cell) const {
    const TangramImage* image = getImage();
    // The cell is passed on as it is; callers holding a board cell must add the origin first.
    return image != nullptr ? image->getColor(cell, 0) : 0u;
}

bool TangramPuzzleData::isFinished() const {
    return TangramUserData::shared()->isFinished(this);
}

void TangramPuzzleData::setFinished(int seconds, int hints) {
    TangramUserData::shared()->saveFinished(this, seconds, hints);
}

int TangramPuzzleData::getSkillLevel() const {
    // Six pieces with no stored level give 2. A stored 0 is a real level and is kept.
    return m_skillLevel == SkillLevel::kDerived ? SkillLevel::fromPieceCount(m_pieces.size()) : m_skillLevel;
}

std::string TangramPuzzleData::getSkillLevelName() const {
    // The leading :: is needed because the member of the same name hides the free function.
    return ::getSkillLevelName(getSkillLevel());
}

void to_json(json& out, const BlockData& cell) {
    out = cell.toByte();
}

void to_json(json& out, const TangramShapeData& piece) {
    json cells = json::array();
    for (const BlockData& c : piece.cells) {
        cells.push_back(c.toByte());
    }
    // toByte keeps four bits per coordinate, so an offset survives only within 0..15. The puzzle
    // link is not written; addPiece restores it on reading.
    out = json{{"o", BlockData{piece.offset.x, piece.offset.y}.toByte()}, {"b", std::move(cells)}};
}

void to_json(json& out, const TangramPuzzleData& puzzle) {
    json shapes = json::array();
    for (const TangramShapeData& piece : puzzle.getPieces()) {
        shapes.push_back(piece);
    }
    const IVec2 o = puzzle.getOrigin();
    // Mirrors the unpacking in fromJson; each coordinate keeps its low 8 bits.
    const auto origin = static_cast<uint16_t>(((o.y & 0xFF) << 8) | (o.x & 0xFF));
    out = json{{"s", std::move(shapes)}, {"o", origin}, {"h", puzzle.getStoredSkillLevel()}};
}
