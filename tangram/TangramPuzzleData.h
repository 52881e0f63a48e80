#pragma once

#include "classic/IVec2.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TangramBigPuzzle;
class TangramBigPuzzleData;
class TangramImage;
class TangramPuzzleData;

/// One cell of a piece (tangram axes: rows grow upwards). Stored as one byte, column in the low
/// nibble, row in the high one.
struct BlockData {
    int32_t x = 0;
    int32_t y = 0;

    static constexpr BlockData fromByte(uint8_t b) { return {b & 0x0F, b >> 4}; }
    /// Each coordinate kept in 0..15.
    [[nodiscard]] constexpr uint8_t toByte() const { return static_cast<uint8_t>(((y & 0x0F) << 4) | (x & 0x0F)); }
    [[nodiscard]] constexpr IVec2 toIVec2() const { return {x, y}; }
    constexpr bool operator==(const BlockData&) const = default;
};

/// A cell rectangle: smallest column, smallest row, width, height.
struct IRect {
    int8_t x = 0;
    int8_t y = 0;
    int8_t width = 0;
    int8_t height = 0;
    constexpr bool operator==(const IRect&) const = default;
};

/// One piece: its cells relative to its own origin (smallest column and row 0 in packaged data) and
/// the silhouette cell its (0, 0) lands on when solved.
struct TangramShapeData {
    std::vector<BlockData> cells;
    IVec2 offset;
    /// The owning puzzle, not owned; set by the reader and by `TangramPuzzleData::addPiece`.
    TangramPuzzleData* puzzle = nullptr;
};

/// The bounds of a set of cells: a piece's own cells, or for a puzzle its solved silhouette.
/// An empty set gives an empty rectangle.
template <typename T>
IRect computeBounds(const T& cells);
template <>
IRect computeBounds<TangramShapeData>(const TangramShapeData& shape);
template <>
IRect computeBounds<TangramPuzzleData>(const TangramPuzzleData& puzzle);

/// Difficulty 0..4, derived from the piece count unless the puzzle stores one.
struct SkillLevel {
    static constexpr int kDerived = -1;
    static int fromPieceCount(size_t pieces);
};

/// Localised display name of levels 0..4; empty for any other value.
std::string getSkillLevelName(int level);

/// The piece colour table: the piece at position i of the scene's list takes entry i % 20.
extern const std::array<uint32_t, 20> TANGRAM_SHAPE_COLORS;

/// A small puzzle: a silhouette cut into pieces. Lives in a picture's sub-puzzle list, or alone.
class TangramPuzzleData : public engine::Ref {
public:
    TangramPuzzleData();
    ~TangramPuzzleData() override;

    /// Null, with a log line, when a piece lacks "o" or "b", a cell is not a byte, or the own image
    /// is malformed. Keys of the wrong kind are skipped.
    static engine::RefPtr<TangramPuzzleData> fromJson(const nlohmann::json& value);

    [[nodiscard]] std::vector<TangramShapeData>& getPieces() { return m_pieces; }
    [[nodiscard]] const std::vector<TangramShapeData>& getPieces() const { return m_pieces; }
    /// Appends a copy and links it to this puzzle.
    void addPiece(TangramShapeData piece);

    /// Bottom-left cell of this puzzle inside its picture's pixel grid.
    [[nodiscard]] IVec2 getOrigin() const { return m_origin; }
    void setOrigin(IVec2 origin) { m_origin = origin; }

    /// The picture's content holding this puzzle; null outside a picture. Not owned.
    [[nodiscard]] TangramBigPuzzleData* getPicture() const { return m_picture; }
    void setPicture(TangramBigPuzzleData* picture) { m_picture = picture; }

    [[nodiscard]] TangramBigPuzzle* getBigPuzzle() const;
    [[nodiscard]] int getBigId() const;
    /// 0-based position in the picture's sub-puzzles, or -1.
    [[nodiscard]] int getIndex() const;
    /// "picture-puzzle", both 1-based (0 when not found); empty outside a picture.
    [[nodiscard]] std::string getTitle() const;
    /// "picture id-sub index", the "lv" of analytics events; "0--1" outside a picture.
    [[nodiscard]] std::string getStatKey() const;

    /// The picture's image inside a picture, else the puzzle's own; may be null.
    [[nodiscard]] TangramImage* getImage() const;
    void setImage(TangramImage* image);
    /// Frame-0 colour at a picture cell (origin + board cell); 0 without an image or outside it.
    [[nodiscard]] uint32_t getColor(const IVec2& cell) const;

    [[nodiscard]] bool isFinished() const;
    void setFinished(int seconds, int hints);

    [[nodiscard]] int getSkillLevel() const;
    /// The stored level, -1 when derived.
    [[nodiscard]] int getStoredSkillLevel() const { return m_skillLevel; }
    void setSkillLevel(int level) { m_skillLevel = level; }
    [[nodiscard]] std::string getSkillLevelName() const;

private:
    std::vector<TangramShapeData> m_pieces;
    IVec2 m_origin;
    TangramBigPuzzleData* m_picture = nullptr;
    int32_t m_skillLevel = SkillLevel::kDerived;
    engine::RefPtr<TangramImage> m_image;
};

void to_json(nlohmann::json& out, const BlockData& cell);
void to_json(nlohmann::json& out, const TangramShapeData& piece);
/// "s", "o" and "h"; the own image is not written.
void to_json(nlohmann::json& out, const TangramPuzzleData& puzzle);
