#pragma once

#include "classic/ShapeData.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct FillData;
struct ShapeItemConfig;

/// One weighted candidate; weight is always above 0.
struct Ticket {
    ShapeItemConfig* shape = nullptr;
    int weight = 0;
};

/// The difficulty level: 17 with the limits off, else 9 to 12 by player level.
int getCurrentDiffLevel();
/// The weight of a piece of `group` at `round`; 0 when the group has no usable curve.
int getGenerateChance(int group, int round);
/// The weighted pick; null with no tickets.
ShapeItemConfig* randomShapeFromTickets(const std::vector<Ticket>& tickets);
int getBlockCount(ShapeItemConfig* shape);

/// Deals one set of three pieces for a board. Short-lived: made by the tray for one set. Main thread only;
/// draws from the shared random engine.
class ShapeGenerator {
public:
    enum Rule { kNormal = 0, kLucky = 1, kBadLuck = 2, kCombo = 3 };

    /// `board` is borrowed for the generator's life.
    ShapeGenerator(FillData* board, bool lucky);

    /// The cells texts of a valid set in slot order. After a bounded number of draws under its rule it falls back
    /// to the lucky rule, and finally to three single blocks, so it always returns.
    std::vector<std::string> generateShapes();

    [[nodiscard]] int calculateRule();
    [[nodiscard]] bool isBadLuck();
    [[nodiscard]] bool shouldGenerateComboShape();

    using Filter = std::function<bool(const ShapeItemConfig&)>;
    /// Catalogue order; pieces of weight 0 or less are left out.
    [[nodiscard]] std::vector<Ticket> collectTickets(const Filter& filter) const;

    ShapeItemConfig* randomShape();
    ShapeItemConfig* randomShapeDataByLevel(int group);
    ShapeItemConfig* findShapeCanPlace();
    ShapeItemConfig* findBadLuckShapes();
    ShapeItemConfig* findComboShape();

    std::vector<ShapeItemConfig*> generateNormalShapes();
    std::vector<ShapeItemConfig*> generateLuckyShapes();
    std::vector<ShapeItemConfig*> generateComboShapes();
    std::vector<ShapeItemConfig*> generateBadLuckShapes();

    /// A set holding a null piece is never valid.
    [[nodiscard]] bool isValidShapes(const std::vector<ShapeItemConfig*>& shapes) const;
    [[nodiscard]] bool hasShapeCanPlace(const std::vector<ShapeItemConfig*>& shapes) const;

    [[nodiscard]] std::string getDebugInfo() const;
    /// Sets drawn by the last generateShapes, under every rule it tried; 0 before the first.
    [[nodiscard]] int getAttempts() const { return m_attempts; }

    FillData* board = nullptr;
    int rule = kNormal;

    /// Multiplies the bad-luck chance; doubles while the bad-luck rule finds nothing, up to the factor at which
    /// the chance reaches 100 % and never above kMaxBadLuckFactor.
    static int badLuckFactor;
    /// Group of the last bad-luck piece; 0 when the last attempt found none.
    static int lastBadLuckGroup;

    static constexpr int kMaxBadLuckFactor = 1024;
    /// Sets drawn under the set's own rule, and then (unless that was the lucky rule) under the lucky rule, before
    /// the three single blocks.
    static constexpr int kMaxAttempts = 100;

private:
    [[nodiscard]] bool fits(const ShapeItemConfig& item) const;
    [[nodiscard]] const ShapeData& gridOf(const ShapeItemConfig& item) const;
    std::vector<ShapeItemConfig*> build();
    void raiseBadLuckFactor() const;

    // Grids of the pieces asked about: catalogue entries by position (their grids parsed at load), other
    // items parsed here on first use. Catalogue entries never move while a generator lives.
    struct Grid {
        const ShapeItemConfig* item = nullptr;
        const ShapeData* parsed = nullptr;
        ShapeData own;
        /// -1 unknown; else whether it fits the board. Kept only while generateShapes runs (the board is still).
        int fits = -1;
        [[nodiscard]] const ShapeData& data() const { return parsed != nullptr ? *parsed : own; }
    };
    [[nodiscard]] Grid& entryOf(const ShapeItemConfig& item) const;
    /// A group's weight, asked once per set while generateShapes runs (round and level stay put), else once
    /// per collectTickets call.
    [[nodiscard]] int weightOf(int group, int round) const;
    enum class SetTickets { ByLevel, Fitting };
    struct SetTicketList {
        bool valid = false;
        std::vector<Ticket> tickets;
    };
    /// The tickets of randomShape (groups up to the level) or findShapeCanPlace (those that also fit).
    [[nodiscard]] const std::vector<Ticket>& setTickets(SetTickets which) const;
    mutable SetTicketList m_setTickets[2];
    mutable std::vector<Grid> m_grids;
    mutable std::vector<Grid> m_otherGrids;
    mutable std::vector<std::pair<int, int>> m_weights;
    bool m_boardFrozen = false;
    int m_attempts = 0;
};
