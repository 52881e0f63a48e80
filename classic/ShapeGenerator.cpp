/*
 * Deals the next three pieces as cells texts. The constructor settles a rule, build draws a
 * candidate set by it, and generateShapes repeats until isValidShapes accepts one, turning to the
 * lucky rule and at last to three single blocks. Draws pick from tickets, which pair a catalogue
 * piece with the weight of its group's curve. While generateShapes runs, the board counts as
 * frozen and weights, ticket lists and fit answers are cached. The bad-luck factor and group are
 * static, so they carry over from one generator to the next.
 */
#include "classic/ShapeGenerator.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include "bridge/Maple.h"
#include "classic/FillData.h"
#include "classic/LevelManager.h"
#include "classic/ShapeConfig.h"
#include "classic/StateManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <random>

// Multiplies the bad-luck chance: it grows when a bad-luck draw finds no piece and returns to 1
// when one is found.
int ShapeGenerator::badLuckFactor = 1;
// The group of the last bad-luck piece, which the next bad-luck draw skips; 0 skips none.
int ShapeGenerator::lastBadLuckGroup = 0;

namespace {

bool limitsOff() {
    return maple::getIntConfig("shape_generate_constraints") == 0;
}

int currentRound() {
    const int dealt = StateManager::shared()->getSavedData().shapeCount;
    // At least 1, since ruleChance takes its logarithm; ln(1) is 0, so the first round's chance is
    // just x.
    return dealt < 2 ? 1 : dealt;
}

// Uniform in [0, 100) from two 32-bit outputs: low half first, then high half.
double uniformPercent() {
    std::mt19937& engine = engine::randomEngine();
    // Two statements fix which output is the low half; inside one expression the order of the two
    // calls would be unspecified.
    const uint64_t low = engine();
    const uint64_t high = engine();
    return static_cast<double>((high << 32) | low) * 0x1p-64 * 100.0;
}

int uniformInt(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(engine::randomEngine());
}

// A separate engine, so shuffles use up no outputs of the shared random engine. With the default
// seed its sequence starts the same in every run.
std::mt19937& shuffleEngine() {
    static std::mt19937 engine; // the standard default seed
    return engine;
}

template <typename T> T* uniformPick(const std::vector<Ticket>& tickets) {
    // Must come before the draw, whose upper bound would be -1 for an empty list. The weights play
    // no part here: every ticket is equally likely.
    if (tickets.empty()) {
        return nullptr;
    }
    return tickets[static_cast<size_t>(uniformInt(0, static_cast<int>(tickets.size()) - 1))].shape;
}

float ruleChance(const Config& c, int round) {
    // With x = 5 and y = 2 the chance is 5 percent in round 1 and about 11 percent in round 20, as
    // ln(20) is close to 3.
    return static_cast<float>(c.x + c.y * std::log(static_cast<double>(round)));
}

template <BoardBits (*Line)(int)> constexpr std::array<BoardBits, 10> lineTable() {
    std::array<BoardBits, 10> table{};
    for (int i = 0; i < 10; ++i) {
        table[static_cast<size_t>(i)] = Line(i);
    }
    return table;
}

constexpr std::array<BoardBits, 10> kRows = lineTable<BoardBits::row>();
constexpr std::array<BoardBits, 10> kCols = lineTable<BoardBits::column>();

/// Upper bounds of FillData::calculateMaxClearLineCount, so the combo search can skip pieces that cannot
/// reach the best count so far. After a placement a line is full only if it was full already or the piece
/// covers all its empty cells: no more than the piece's most blocks in one row (column), and the piece
/// spans at most its height in rows and its width in columns.
class LineReach {
public:
    explicit LineReach(const BoardBits& occupancy)
        : m_rows(lineCounts(occupancy, kRows)), m_cols(lineCounts(occupancy, kCols)) {}

    /// False only when no placement of the piece can leave `count` or more full lines.
    [[nodiscard]] bool canReach(const ShapeData& shape, int count) const {
        if (shape.width <= 0 || shape.height <= 0 || m_rows.full + m_cols.full >= count) {
            return true; // counted without a placement, or the lines already full suffice
        }
        // A first bound from the size alone: ten blocks per line admits every line that is not
        // full. On a board without full lines, a piece 4 wide and 1 high gets at most 1 + 4 = 5.
        if (reach(10, shape.height, 10, shape.width) < count) {
            return false;
        }
        // At the origin the blocks lie in the first `height` rows and `width` columns.
        int rowBlocks = 0;
        int colBlocks = 0;
        // The limit of 10 keeps the index inside the mask table when the grid is larger than the
        // board.
        for (size_t i = 0; i < static_cast<size_t>(std::min(shape.height, 10)); ++i) {
            rowBlocks = std::max(rowBlocks, (shape.bits & kRows[i]).count());
        }
        for (size_t i = 0; i < static_cast<size_t>(std::min(shape.width, 10)); ++i) {
            colBlocks = std::max(colBlocks, (shape.bits & kCols[i]).count());
        }
        return reach(rowBlocks, shape.height, colBlocks, shape.width) >= count;
    }

private:
    struct Counts {
        int full = 0;
        /// within[k]: lines that are not full and miss at most k cells.
        std::array<int, 11> within{};
    };

    static Counts lineCounts(const BoardBits& occupancy, const std::array<BoardBits, 10>& lines) {
        Counts counts;
        for (const BoardBits& line : lines) {
            const int empty = 10 - (occupancy & line).count();
            if (empty == 0) {
                ++counts.full;
                continue;
            }
            // The counts are cumulative: a line missing 3 cells is added to within[3] up to
            // within[10], so reach needs a single lookup per direction.
            for (int k = empty; k <= 10; ++k) {
                ++counts.within[static_cast<size_t>(k)];
            }
        }
        return counts;
    }

    // Lines that can be full after placing a piece with at most rowBlocks blocks in a row across `rows` rows.
    [[nodiscard]] int reach(int rowBlocks, int rows, int colBlocks, int cols) const {
        // For 010-111 the arguments are 3, 2, 2, 3. If one row misses three cells and no column
        // misses two or fewer, the bound is min(1, 2) + min(0, 3) = 1.
        return m_rows.full + std::min(m_rows.within[static_cast<size_t>(rowBlocks)], rows) + m_cols.full +
               std::min(m_cols.within[static_cast<size_t>(colBlocks)], cols);
    }

    Counts m_rows;
    Counts m_cols;
};

} // namespace

// The result is also the highest group that may be dealt: level 3 gives 10, so groups up to 10
// take part.
int getCurrentDiffLevel() {
    if (limitsOff()) {
        return 17;
    }
    const int level = LevelManager::shared()->curLevel;
    if (level <= 2) {
        return 9;
    }
    if (level <= 4) {
        return 10;
    }
    return level <= 6 ? 11 : 12;
}

// Weight of a group in a round. With x = 1 and y = 0.5 in round 10, the angle is 3 and its cosine
// about -0.99, so v = (1 - 0.99) * 0.5 + 1 = 1.005 and the weight is 100.
int getGenerateChance(int group, int round) {
    const std::vector<GroupConfig>& curve = ShapeConfig::shared()->getGroupConfig(group);
    // Weight 0 keeps the group out of every ticket list, and the test guards the index below.
    if (curve.size() < ShapeConfig::kCurvePoints) {
        return 0;
    }
    // Levels 9 to 12 select points 0 to 3. The unlimited level needs its own test, because
    // clamping 17 would select point 3 instead of 4.
    const size_t point = limitsOff() ? 4 : static_cast<size_t>(std::clamp(getCurrentDiffLevel(), 9, 12) - 9);
    const GroupConfig& p = curve[point];
    const auto angle = static_cast<float>(round * 0.3);
    const auto v = static_cast<float>((round * 0.1 + static_cast<double>(std::cos(angle))) * p.y + p.x);
    // A falling curve stops at the weight that v = 1 would give, so its group stays in the draw in
    // late rounds. With x = 2 and y = -0.5, round 30 gives about 0.96 and so returns 100.
    if (p.y < 0 && v < 1) {
        return 100;
    }
    const float scaled = v * 100.0f;
    // A weight that does not fit an int is no weight a catalogue means.
    if (!(scaled > 0) || scaled >= 2.0e9f) {
        return scaled >= 2.0e9f ? 2000000000 : 0;
    }
    return static_cast<int>(scaled);
}

ShapeItemConfig* randomShapeFromTickets(const std::vector<Ticket>& tickets) {
    // Sums in 64 bits, as two weights near 2000000000 already exceed an int.
    int64_t sum = 0;
    for (const Ticket& t : tickets) {
        sum += t.weight;
    }
    if (sum <= 0) {
        return nullptr;
    }
    // The draw starts at 1, so a ticket of weight 0 could not win. With weights 100 and 50, k from
    // 1 to 100 takes the first ticket and 101 to 150 the second.
    const int64_t k = std::uniform_int_distribution<int64_t>(1, sum)(engine::randomEngine());
    int64_t running = 0;
    for (const Ticket& t : tickets) {
        running += t.weight;
        if (running >= k) {
            return t.shape;
        }
    }
    return nullptr;
}

int getBlockCount(ShapeItemConfig* shape) {
    return shape ? static_cast<int>(std::count(shape->cells.begin(), shape->cells.end(), '1')) : 0;
}

// Unless lucky is set, choosing the rule may draw from the random engine, so merely constructing a
// generator can shift later random results.
ShapeGenerator::ShapeGenerator(FillData* targetBoard, bool lucky)
    : board(targetBoard), rule(lucky ? kLucky : calculateRule()) {}

// Combo is tried only after bad luck has failed, so its chance applies to the remainder: at 10
// percent each, combo is chosen 9 percent of the time.
int ShapeGenerator::calculateRule() {
    if (maple::getIntConfig("generator_bad") == 1 && isBadLuck()) {
        return kBadLuck;
    }
    if (maple::getIntConfig("generator_combo") == 1 && shouldGenerateComboShape()) {
        return kCombo;
    }
    return kNormal;
}

bool ShapeGenerator::isBadLuck() {
    // The factor scales the percentage directly: a chance of 5 with a factor of 4 gives 20
    // percent.
    const auto chance = static_cast<float>(
        static_cast<double>(ruleChance(ShapeConfig::shared()->rule2, currentRound())) * badLuckFactor);
    return uniformPercent() < chance;
}

bool ShapeGenerator::shouldGenerateComboShape() {
    return uniformPercent() < ruleChance(ShapeConfig::shared()->rule1, currentRound());
}

int ShapeGenerator::weightOf(int group, int round) const {
    // The round is not part of the key, so the list must be emptied before a different round is
    // asked for; collectTickets and generateShapes do that.
    for (const auto& [known, weight] : m_weights) {
        if (known == group) {
            return weight;
        }
    }
    // Each remote read goes to the Java side: ask once per group.
    const int weight = getGenerateChance(group, round);
    m_weights.emplace_back(group, weight);
    return weight;
}

// The filter runs before the weight lookup, so groups it refuses cost no remote read. Tickets
// point into the catalogue's list and hold only while that list is neither reloaded nor resized.
std::vector<Ticket> ShapeGenerator::collectTickets(const Filter& filter) const {
    std::vector<Ticket> tickets;
    const int round = currentRound();
    for (ShapeItemConfig& item : ShapeConfig::shared()->shapes) {
        if (!filter(item)) {
            continue;
        }
        const int weight = weightOf(item.group, round);
        if (weight > 0) {
            tickets.push_back({&item, weight});
        }
    }
    // Outside generateShapes the round or level may change between calls: the weights last one call.
    if (!m_boardFrozen) {
        m_weights.clear();
    }
    return tickets;
}

// Finds the cached grid by the item's address: a catalogue entry by its index, any other item by
// searching m_otherGrids. In the fits field, -1 means not asked yet, 0 no and 1 yes.
ShapeGenerator::Grid& ShapeGenerator::entryOf(const ShapeItemConfig& item) const {
    const ShapeConfig* config = ShapeConfig::shared();
    const std::vector<ShapeItemConfig>& shapes = config->shapes;
    if (!shapes.empty() && std::less_equal<const ShapeItemConfig*>()(shapes.data(), &item) &&
        std::less<const ShapeItemConfig*>()(&item, shapes.data() + shapes.size())) {
        // A catalogue of another size makes every index doubtful, so the whole cache starts over.
        if (m_grids.size() != shapes.size()) {
            m_grids.clear();
            m_grids.resize(shapes.size());
        }
        Grid& grid = m_grids[static_cast<size_t>(&item - shapes.data())];
        if (grid.item != &item) {
            grid.item = &item;
            grid.parsed = config->getGrid(item);
            // The catalogue has no grid for an entry changed since its load, so the text is parsed
            // here.
            if (grid.parsed == nullptr) {
                grid.own = ShapeData(item.cells);
            }
            grid.fits = -1;
        }
        return grid;
    }
    for (Grid& grid : m_otherGrids) {
        if (grid.item == &item) {
            return grid;
        }
    }
    return m_otherGrids.emplace_back(Grid{&item, nullptr, ShapeData(item.cells), -1});
}

const ShapeData& ShapeGenerator::gridOf(const ShapeItemConfig& item) const { return entryOf(item).data(); }

bool ShapeGenerator::fits(const ShapeItemConfig& item) const {
    if (!board) {
        return false;
    }
    Grid& grid = entryOf(item);
    // The board may change between calls outside generateShapes, so the answer is neither read
    // from the cache nor stored.
    if (!m_boardFrozen) {
        return board->canPlaceShape(grid.data());
    }
    // Every draw of a set asks again about the same pieces on the same board.
    if (grid.fits < 0) {
        grid.fits = board->canPlaceShape(grid.data()) ? 1 : 0;
    }
    return grid.fits == 1;
}

// The reference points at the cached list itself, and a later call that collects again replaces
// its content.
const std::vector<Ticket>& ShapeGenerator::setTickets(SetTickets which) const {
    SetTicketList& list = m_setTickets[static_cast<size_t>(which)];
    // Within a set the level, the round and the board stay put, so each list is collected once.
    if (!m_boardFrozen || !list.valid) {
        const int level = getCurrentDiffLevel();
        list.tickets = which == SetTickets::ByLevel
                           ? collectTickets([level](const ShapeItemConfig& s) { return s.group <= level; })
                           : collectTickets([&](const ShapeItemConfig& s) { return s.group <= level && fits(s); });
        // Marked valid only while frozen, so a list collected outside generateShapes is not
        // reused.
        list.valid = m_boardFrozen;
    }
    return list.tickets;
}

ShapeItemConfig* ShapeGenerator::randomShape() { return randomShapeFromTickets(setTickets(SetTickets::ByLevel)); }

ShapeItemConfig* ShapeGenerator::randomShapeDataByLevel(int group) {
    // Only the exact group counts, with no regard to the current level. The result is null when
    // the group is absent or has weight 0.
    return randomShapeFromTickets(collectTickets([group](const ShapeItemConfig& s) { return s.group == group; }));
}

// The weights decide only whether a piece is listed, not how often it wins. When nothing fits, a
// piece from groups 1 to 4 is drawn without a fit test, or null if that group has no tickets.
ShapeItemConfig* ShapeGenerator::findShapeCanPlace() {
    const std::vector<Ticket>& tickets = setTickets(SetTickets::Fitting);
    if (tickets.empty()) {
        return randomShapeDataByLevel(uniformInt(1, 4));
    }
    return uniformPick<ShapeItemConfig>(tickets);
}

// Looks for a piece within the level that does not fit the board, outside the group dealt last
// time. Null when there is no such piece, for example on an open board.
ShapeItemConfig* ShapeGenerator::findBadLuckShapes() {
    const int level = getCurrentDiffLevel();
    const int skipGroup = lastBadLuckGroup;
    return uniformPick<ShapeItemConfig>(collectTickets([&](const ShapeItemConfig& s) {
        return s.group <= level && (skipGroup == 0 || s.group != skipGroup) && !fits(s);
    }));
}

ShapeItemConfig* ShapeGenerator::findComboShape() {
    std::vector<Ticket> best;
    // Three is the least worth dealing: a piece whose best placement leaves fewer full lines is
    // never listed.
    int bestCount = 3;
    if (!board) {
        return randomShape();
    }
    const LineReach reach(board->occupancy);
    for (ShapeItemConfig& item : ShapeConfig::shared()->shapes) {
        if (item.group > 9) {
            continue;
        }
        const ShapeData& grid = gridOf(item);
        // A piece below the best count changes nothing; on an open board that is every piece.
        if (!reach.canReach(grid, bestCount)) {
            continue;
        }
        const int count = board->calculateMaxClearLineCount(grid);
        // A better count discards the earlier finds, and equal counts collect: counts of 3, 4 and
        // 4 leave the two pieces with 4.
        if (count > bestCount) {
            best.clear();
            bestCount = count;
        }
        if (count == bestCount) {
            best.push_back({&item, 1});
        }
    }
    if (!best.empty()) {
        return uniformPick<ShapeItemConfig>(best);
    }
    return randomShape();
}

std::vector<ShapeItemConfig*> ShapeGenerator::generateNormalShapes() {
    return {randomShape(), randomShape(), randomShape()};
}

std::vector<ShapeItemConfig*> ShapeGenerator::generateLuckyShapes() {
    return {findShapeCanPlace(), findShapeCanPlace(), findShapeCanPlace()};
}

std::vector<ShapeItemConfig*> ShapeGenerator::generateComboShapes() {
    std::vector<ShapeItemConfig*> set{findComboShape(), randomShape(), randomShape()};
    // Without this the sought piece would always be first in the set.
    std::shuffle(set.begin(), set.end(), shuffleEngine());
    return set;
}

void ShapeGenerator::raiseBadLuckFactor() const {
    // Past the factor at which the chance is certain, doubling only heads for overflow.
    const double base = static_cast<double>(ruleChance(ShapeConfig::shared()->rule2, currentRound()));
    // With a base of 5 the factor goes 1, 2, 4, 8, 16, 32 and stops there, since 5 * 32 is past
    // 100, or earlier if the cap is reached first.
    if (badLuckFactor < kMaxBadLuckFactor && base * badLuckFactor < 100.0) {
        badLuckFactor *= 2;
    }
}

std::vector<ShapeItemConfig*> ShapeGenerator::generateBadLuckShapes() {
    // Must run before lastBadLuckGroup is overwritten, since the draw reads it. Every retry in
    // generateShapes comes through here again, so the two statics can change several times in one
    // deal.
    ShapeItemConfig* bad = findBadLuckShapes();
    if (!bad) {
        // Lifts the group ban, which may be the reason nothing was found, so the next attempt can
        // use every group.
        lastBadLuckGroup = 0;
        raiseBadLuckFactor();
        return generateNormalShapes();
    }
    badLuckFactor = 1;
    std::vector<ShapeItemConfig*> set{bad, findShapeCanPlace(), randomShape()};
    // Read from bad before the shuffle, after which its place in the set is unknown.
    lastBadLuckGroup = bad->group;
    std::shuffle(set.begin(), set.end(), shuffleEngine());
    return set;
}

bool ShapeGenerator::isValidShapes(const std::vector<ShapeItemConfig*>& shapes) const {
    if (shapes.size() < 3) {
        return false;
    }
    // The tests below dereference every entry, so nulls have to be refused first; a draw gives
    // null when it has no tickets.
    if (std::any_of(shapes.begin(), shapes.end(), [](const ShapeItemConfig* s) { return s == nullptr; })) {
        return false;
    }
    // Two pieces of one group are accepted, three are not.
    if (shapes[0]->group == shapes[1]->group && shapes[1]->group == shapes[2]->group) {
        return false;
    }
    if (std::any_of(shapes.begin(), shapes.end(), [](const ShapeItemConfig* s) { return s->cells.empty(); })) {
        return false;
    }
    if (std::count_if(shapes.begin(), shapes.end(), [](const ShapeItemConfig* s) { return s->group == 9; }) > 1) {
        return false;
    }
    // Pieces of 1, 3 and 4 blocks make 8 and are refused. The lucky rule is exempt, so small
    // pieces that fit a crowded board can still be dealt.
    if (rule != kLucky && getBlockCount(shapes[0]) + getBlockCount(shapes[1]) + getBlockCount(shapes[2]) < 9) {
        return false;
    }
    return hasShapeCanPlace(shapes);
}

bool ShapeGenerator::hasShapeCanPlace(const std::vector<ShapeItemConfig*>& shapes) const {
    // One fitting piece is enough; the other two may have no room yet.
    return std::any_of(shapes.begin(), shapes.end(), [this](const ShapeItemConfig* s) { return s && fits(*s); });
}

std::vector<ShapeItemConfig*> ShapeGenerator::build() {
    switch (rule) {
    case kLucky:
        return generateLuckyShapes();
    case kBadLuck:
        return generateBadLuckShapes();
    case kCombo:
        return generateComboShapes();
    default:
        return generateNormalShapes();
    }
}

std::vector<std::string> ShapeGenerator::generateShapes() {
    std::vector<ShapeItemConfig*> set;
    bool valid = false;
    m_attempts = 0;
    // From here until the flag is cleared, the board, round and level must stay as they are,
    // because the cached answers are not checked against them.
    m_boardFrozen = true;
    m_weights.clear();
    for (SetTicketList& list : m_setTickets) {
        list.valid = false;
    }
    // The first pass uses the chosen rule, the second the lucky one, each with up to kMaxAttempts
    // draws. The switch is stored in rule, because both build and isValidShapes read it.
    for (int pass = 0; pass < 2 && !valid; ++pass) {
        if (pass == 1) {
            if (rule == kLucky) {
                break; // the lucky rule has had its draws already
            }
            engine::logAt(engine::LogLevel::Warning, "[Generator] no valid set under rule %d; dealing by luck", rule);
            rule = kLucky;
        }
        for (int attempt = 0; attempt < kMaxAttempts && !valid; ++attempt) {
            set = build();
            ++m_attempts;
            valid = isValidShapes(set);
        }
    }
    // The board may change from now on, so weights, lists and fit answers are dropped. The parsed
    // grids stay, as they depend on the piece and not on the board.
    m_boardFrozen = false;
    m_weights.clear();
    for (SetTicketList& list : m_setTickets) {
        list.valid = false;
    }
    for (Grid& grid : m_grids) {
        grid.fits = -1;
    }
    for (Grid& grid : m_otherGrids) {
        grid.fits = -1;
    }
    if (!valid) {
        engine::logAt(engine::LogLevel::Warning, "[Generator] no valid set by luck; dealing three single blocks");
        // A fixed answer that skips isValidShapes, so the caller gets three pieces even from an
        // empty catalogue.
        return {"1", "1", "1"};
    }
    std::vector<std::string> cells;
    for (const ShapeItemConfig* s : set) {
        if (s) {
            cells.push_back(s->cells);
        }
    }
    return cells;
}

std::string ShapeGenerator::getDebugInfo() const {
    const int round = currentRound();
    const int level = getCurrentDiffLevel();
    const std::vector<Ticket> tickets = collectTickets([level](const ShapeItemConfig& s) { return s.group <= level; });
    // Listed weights are above 0, so the total is 0 only when the list is empty, and then the loop
    // that divides by it does not run.
    const double total = std::accumulate(tickets.begin(), tickets.end(), 0.0,
                                         [](double sum, const Ticket& t) { return sum + t.weight; });
    std::string out = "round : " + std::to_string(round) + "\n";
    char line[64];
    for (const Ticket& t : tickets) {
        // Each piece's share of the total: weights 100 and 300 print as 25.00% and 75.00%.
        std::snprintf(line, sizeof line, " : %.2f%%\n", 100.0 * t.weight / total);
        out += t.shape->cells + line;
    }
    // This is the bare rule1 chance; the configuration switches and the earlier bad-luck draw are
    // not taken into account.
    std::snprintf(line, sizeof line, "combo : %.2f%%\n",
                  static_cast<double>(ruleChance(ShapeConfig::shared()->rule1, round)));
    out += line;
    return out;
}
