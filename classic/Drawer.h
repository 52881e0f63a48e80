#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include "classic/Shape.h"
#include "classic/ShapeStatusListener.h"
#include "classic/StateManager.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

class DrawerStatusListener;
struct FillData;

/// The tray under the classic board: three slots (0 to 2, left to right) of pieces on offer and the holder
/// (slot 100) for one parked piece; -2 names a piece outside the tray. Deals a new set when the slots run
/// empty, keeps every piece's enabled look in step with the board and reports a blocked board. Listens to all
/// its pieces, which are its children. Made by the layout element "Drawer"; main thread only.
class Drawer : public engine::Node, public ShapeStatusListener {
public:
    static constexpr int kHolderSlot = 100;
    static constexpr int kNoSlot = -2;

    Drawer() = default;
    using engine::Node::init;
    ~Drawer() override;

    bool init(int cellSize);

    /// The first set of a new game.
    void initStatus();
    void generateShapes(bool animate);
    void generateLuckyShapes();
    /// Three single blocks in place of every piece, each slot's coin kept; not counted, not reported.
    void reviveGenerateShapes();
    /// As the revive set, with a lucky set; the argument is not used (the tray's own board is).
    void forceRegenerateShapes(const FillData& board);

    /// A new piece at the slot's place, listened to by the tray; the caller stores it. Null for a negative slot,
    /// an empty or malformed text.
    Shape* createShape(const std::string& cells, int slot, int decor);
    /// Replaces the slot pieces by the entries (the holder entry only fills an empty holder). An entry for a
    /// place already taken, or another slot number, is skipped and logged.
    void restoreShapes(const std::vector<ShapeSaveData>& entries);
    /// Fills the slots from a JSON array of cells texts, in rotate mode: empty elements are skipped, an element
    /// that is no text takes its slot without a piece; at most three are used.
    void restoreShapes(const nlohmann::json& cellsList);
    /// Slots 0 to 2 then the holder; pieces landing on the board are left out; cells as built.
    [[nodiscard]] std::vector<ShapeSaveData> getShapeSaveData() const;

    void removeShapes();
    void emptyHolder();
    /// Every place empties at once; the pieces shrink for 0.1 s and go.
    void clearShapes();

    /// Refills an empty tray, refreshes every piece, and shows the holder hint or reports a blocked board.
    void updateAllShapeStatus();
    /// True when the piece fits somewhere; shows it enabled or disabled accordingly.
    bool updateShapeStatus(Shape* shape);
    /// No piece fits and the holder hint would not help.
    [[nodiscard]] bool isAllDisabled() const;
    void showHolderHint();
    /// The holder is empty and exactly one slot holds a piece.
    [[nodiscard]] bool needShowHolderHint() const;
    void toggleRotateMode();

    /// The three slot entries (null for an empty slot, which every caller must skip), then the holder piece
    /// when there is one.
    [[nodiscard]] std::vector<Shape*> getAllShapes() const;
    /// Non-null slots.
    [[nodiscard]] int getShapeCount() const;
    [[nodiscard]] bool isEmpty() const;
    /// The first slot piece under the point that is not landing, else the holder piece; null otherwise.
    [[nodiscard]] Shape* getShapeByPos(const engine::Vec2& worldPoint) const;
    /// 0 to 2, 100 for the holder piece, -2 for anything else.
    [[nodiscard]] int getShapeIndex(const Shape* shape) const;
    /// Null for a place that is empty or not 0 to 2 or 100.
    [[nodiscard]] Shape* getShapeByIndex(int index) const;
    /// In the tray's coordinates; the holder's for 100.
    [[nodiscard]] engine::Vec2 getShapePosition(int slot) const;
    [[nodiscard]] engine::Vec2 getShapeWorldPosition(int slot) const;

    void onShapePickedUp(Shape* shape) override;
    void onShapePlaced(Shape* shape) override;
    void onShapeMovedToHolder(Shape* shape) override;
    void onShapeDropBack(Shape* shape) override;
    void onShapeRotated(Shape* shape) override;

    /// Off (the tutorial): the tray never refills itself nor reports a blocked board.
    bool autoRefill = true;
    int cellSize = 70;
    /// Sets dealt this game; saved as "shct".
    int generatedSets = 1;
    bool rotateMode = false;
    /// The board the pieces are tested against; not owned. An empty board stands in while it is null.
    FillData* board = nullptr;
    /// The classic scene; not owned, may be null.
    DrawerStatusListener* listener = nullptr;

private:
    void dealSet(bool lucky, bool animate);
    void replaceForRevive(bool lucky);
    void removeHolderHint();
    void retire(Shape* shape, float seconds);
    [[nodiscard]] const FillData& testBoard() const;
    [[nodiscard]] bool fitsAnywhere(const Shape* shape) const;

    std::array<engine::RefPtr<Shape>, 3> m_slots;
    engine::RefPtr<Shape> m_holder;
    engine::RefPtr<engine::Sprite> m_holderHint;
    // A deal refreshes the tray, which must not deal again from inside it.
    bool m_dealing = false;
};
