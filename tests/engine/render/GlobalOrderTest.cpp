/*
 * Checks the sort by global order against std::stable_sort on generated input, then checks that a
 * second sort works in the buffer the first ones left behind. One scratch vector passes through
 * all the cases, so leftovers from an earlier size must not affect a later one.
 */
#include "engine/render/GlobalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct Item {
    float order = 0;
    int arrival = 0;
    bool operator==(const Item&) const = default;
};

// The buffered sort must give exactly what std::stable_sort gives: ties (and NaN, which counts as 0) in arrival.
TEST(GlobalOrderTest, BufferedSortMatchesStableSortAndReusesItsBuffer) {
    struct Case {
        const char* name;
        size_t size;
        int distinctOrders;
    };
    const Case kCases[] = {{"empty", 0, 1},         {"one", 1, 1},           {"two swapped", 2, 2},
                           {"odd run count", 37, 3}, {"mostly zero", 300, 2}, {"all distinct", 257, 1000}};
    // A fixed seed gives the same orders on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<Item> scratch;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<Item> items(c.size);
        for (size_t i = 0; i < c.size; ++i) {
            const int pick = static_cast<int>(random() % static_cast<unsigned>(c.distinctOrders));
            // Pick 1 becomes NaN and the others spread around zero: with three orders, picks 0, 1
            // and 2 give -1, NaN and 1.
            items[i] = {pick == 1 ? NAN : static_cast<float>(pick - c.distinctOrders / 2), static_cast<int>(i)};
        }
        if (c.size == 2) {
            items = {{1, 0}, {-1, 1}};
        }
        std::vector<Item> expected = items;
        std::stable_sort(expected.begin(), expected.end(), [](const Item& a, const Item& b) {
            return engine::globalOrderKey(a.order) < engine::globalOrderKey(b.order);
        });
        engine::stableSortByGlobalOrder(items, scratch, [](const Item& item) { return item.order; });
        ASSERT_EQ(items.size(), expected.size());
        for (size_t i = 0; i < items.size(); ++i) {
            // Arrival numbers are unique within a case. Comparing whole items would fail on NaN,
            // which never equals itself.
            EXPECT_EQ(items[i].arrival, expected[i].arrival) << "at " << i;
        }
    }
    const Item* buffer = scratch.data();
    // The same length as the largest earlier case, so the buffer has no need to grow or move.
    std::vector<Item> again(300, Item{});
    again[0].order = 5;
    engine::stableSortByGlobalOrder(again, scratch, [](const Item& item) { return item.order; });
    EXPECT_EQ(scratch.data(), buffer);
    EXPECT_EQ(again.back().order, 5);
}

} // namespace
