// The options registry behind the debug panel: order, ranges, presses by name, registration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DebugPanel.h"
#include "tests/support/LogCapture.h"

namespace {

// Registers options with a DebugPanel and checks how they are listed, pressed and set by name.
// Operation makes an option that counts its runs through a pointer, so the counter must stay alive
// as long as the option can be pressed. Names reduces the sorted listing to plain strings for
// comparison. Register returns a handle, and disposing it takes away just the options of that
// call.
engine::DebugOption Operation(std::string name, std::string category, int sort, int* counter) {
    engine::DebugOption o;
    o.name = std::move(name);
    o.category = std::move(category);
    o.sortOrder = sort;
    o.run = [counter] { ++*counter; };
    return o;
}

std::vector<std::string> Names(const engine::DebugPanel& panel) {
    std::vector<std::string> names;
    for (const engine::DebugOption* o : panel.SortedOptions()) names.push_back(o->name);
    return names;
}

TEST(DebugPanel, ListsByCategoryThenSortNumberKeepingTheOrderOfTies) {
    engine::DebugPanel panel;
    int n = 0;
    auto a = panel.Register({Operation("g3", "General", 3, &n), Operation("b1", "Birthday", 1, &n),
                             Operation("g1", "General", 1, &n), Operation("tieFirst", "General", 2, &n),
                             Operation("tieSecond", "General", 2, &n)});
    auto b = panel.Register({Operation("b0", "Birthday", 0, &n)});
    // Birthday comes before General although General was registered first, and b0 from the second
    // call goes ahead of b1. The two options numbered 2 stay in the order they were given.
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"b0", "b1", "g1", "tieFirst", "tieSecond", "g3"}));

    b.Dispose();
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"b1", "g1", "tieFirst", "tieSecond", "g3"}))
        << "dropping the handle removes that container only";
}

TEST(DebugPanel, PressesByNameAndSetsNumbersWithinTheirRange) {
    TestSupport::LogCapture log;
    engine::DebugPanel panel;
    int presses = 0, value = 5;
    engine::DebugOption number;
    number.name = "Id";
    // A number has `get` and `set` but no `run`, which is why pressing it fails below.
    number.get = [&value] { return value; };
    number.set = [&value](int v) { value = v; };
    number.min = 1;
    number.max = 10;
    auto r = panel.Register({Operation("Go", "General", 1, &presses), number});

    EXPECT_TRUE(panel.Press("Go"));
    EXPECT_TRUE(panel.Press("Go"));
    EXPECT_EQ(presses, 2);
    EXPECT_FALSE(panel.Press("Missing"));
    EXPECT_FALSE(panel.Press("Id")) << "a number is not an operation";
    EXPECT_TRUE(log.HasContaining("no operation named \"Missing\""));

    // Both ends of the range are allowed. A value outside is moved to the nearest end and still
    // counts as set: 0 stores 1, and 11 stores 10.
    for (auto [asked, stored] : std::vector<std::pair<int, int>>{{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {10, 10}, {11, 10}}) {
        EXPECT_TRUE(panel.SetNumber("Id", asked));
        EXPECT_EQ(value, stored) << "asked " << asked;
    }
    // The reverse case: an operation has no `set`, so it cannot take a number.
    EXPECT_FALSE(panel.SetNumber("Go", 3));
}

}  // namespace
