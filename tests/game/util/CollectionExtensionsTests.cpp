/*
 * Exercises the collection helpers that shuffle, pick at random and use a list as a stack, then
 * the setters that change one world coordinate of a transform. The random tests seed the shared
 * engine::Random first, so their draws repeat from run to run. They check what must hold for a
 * fair result, such as the set of values seen or a sorted copy, and not one exact sequence. Empty
 * input is covered for shuffle, pick and stack alike: a shuffle returns it empty, the others throw
 * std::out_of_range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/util/ArrayExtensions.h"
#include "game/util/IEnumerableExtension.h"
#include "game/util/ListExtensions.h"

using Aquarium::Framework::ArrayExtensions;
using Aquarium::Framework::IEnumerableExtension;
using Aquarium::Framework::ListExtensions;

namespace {

// Captures error lines while alive and keeps them off the console.
class ErrorCapture {
public:
    ErrorCapture()
        : _sink(engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
              // The view is copied into an owned string, because the entry must outlast the log
              // call.
              if (level == engine::LogLevel::Error) lines.emplace_back(line);
          })) {
        engine::Log::SetConsoleEnabled(false);
    }
    // Turns the console on without looking at its earlier state, so captures are not meant to be
    // nested.
    ~ErrorCapture() { engine::Log::SetConsoleEnabled(true); }
    std::vector<std::string> lines;

private:
    // Declared after lines, so it is built last and destroyed first: the callback's vector exists
    // for as long as the subscription does.
    engine::Subscription _sink;
};

}  // namespace

TEST(IEnumerableExtension, ShuffleIsAPermutationThatReallyMoves) {
    engine::Random::Seed(1);
    const std::vector<int> input = {0, 1, 2, 3};
    std::set<int> firsts;
    std::set<std::vector<int>> orders;
    for (int round = 0; round < 200; ++round) {
        std::vector<int> shuffled = IEnumerableExtension::Shuffle(input);
        // Both inserts must come before the sort, which wipes out the drawn order.
        orders.insert(shuffled);
        firsts.insert(shuffled.front());
        std::ranges::sort(shuffled);
        ASSERT_EQ(shuffled, input);
    }
    // A shuffle that forced every element to move in one cycle would give only 6 orders and never
    // leave 0 in front, failing both counts.
    EXPECT_EQ(firsts.size(), 4u);
    // Even a fair shuffle would miss one of the 24 orders in about 0.5% of 200-draw runs, so this
    // check leans on the fixed seed.
    EXPECT_EQ(orders.size(), 24u);  // all orders of four turn up in 200 draws

    // Any readable sequence, not only vectors; an empty one stays empty.
    const std::list<std::string> names = {"a", "b", "c"};
    std::vector<std::string> fromList = IEnumerableExtension::Shuffle(names);
    std::ranges::sort(fromList);
    EXPECT_EQ(fromList, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(IEnumerableExtension::Shuffle(std::vector<int>{}).empty());
}

TEST(ArrayExtensions, ShuffleInPlaceAndRandomPick) {
    engine::Random::Seed(2);
    std::vector<int> values = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int>& same = ArrayExtensions::Shuffle(values);
    // Comparing addresses proves that the returned reference is the argument itself and not a
    // shuffled copy.
    EXPECT_EQ(&same, &values);
    std::vector<int> sorted = values;
    std::ranges::sort(sorted);
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    int raw[] = {10, 20, 30};
    const std::span<int> view = ArrayExtensions::Shuffle(std::span<int>(raw));
    // The span overload shuffles the caller's storage and hands back a view of it.
    EXPECT_EQ(view.data(), raw);
    EXPECT_TRUE(ArrayExtensions::Shuffle(std::span<int>()).empty());

    std::set<int> picked;
    // The temporary vector lives until the insert is done, so the pick is copied into the set in
    // time.
    for (int i = 0; i < 100; ++i) picked.insert(ArrayExtensions::GetRandom(std::vector<int>{4, 5, 6}));
    EXPECT_EQ(picked, (std::set<int>{4, 5, 6}));
    EXPECT_THROW(ArrayExtensions::GetRandom(std::vector<int>{}), std::out_of_range);
}

TEST(ListExtensions, FrontIsTheTopOfTheStack) {
    std::vector<std::string> list = {"x", "y"};
    ListExtensions::Push(list, std::string("top"));
    EXPECT_EQ(list, (std::vector<std::string>{"top", "x", "y"}));
    // Peek leaves the item in place; the Pop after it still returns "top".
    EXPECT_EQ(ListExtensions::Peek(list), "top");
    EXPECT_EQ(ListExtensions::Pop(list), "top");
    EXPECT_EQ(list, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(ListExtensions::Pop(list), "x");
    EXPECT_EQ(ListExtensions::Pop(list), "y");

    // Move-only items pass through.
    std::vector<std::unique_ptr<int>> owners;
    // A unique_ptr cannot be copied, so this compiles only if Push and Pop move the item.
    ListExtensions::Push(owners, std::make_unique<int>(7));
    EXPECT_EQ(*ListExtensions::Pop(owners), 7);

    // The three pops above have emptied the list.
    EXPECT_THROW(ListExtensions::Peek(list), std::out_of_range);
    EXPECT_THROW(ListExtensions::Pop(list), std::out_of_range);
}

TEST(ListExtensions, GetRandomPicksAMemberAndReportsAnEmptyList) {
    ErrorCapture errors;
    engine::Random::Seed(3);
    const std::vector<int> list = {1, 2, 3};
    std::set<int> picked;
    for (int i = 0; i < 100; ++i) picked.insert(ListExtensions::GetRandom(list));
    EXPECT_EQ(picked, (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(errors.lines.empty());

    EXPECT_THROW(ListExtensions::GetRandom(std::vector<int>{}), std::out_of_range);
    // The lines were empty before the throwing call, so it logs exactly one error before the
    // exception. The text is compared whole, spelling included.
    EXPECT_EQ(errors.lines, (std::vector<std::string>{"list is emtpy"}));
}

// World-position setters keep the other two coordinates, also under a moved and turned parent.
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/util/TransformExtensions.h"

TEST(TransformExtensions, SetOneWorldCoordinateUnderAParent) {
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("T");
    auto* parent = scene.CreateGameObject("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    // With the parent turned about y, the child's local x and z no longer line up with the world
    // axes, so writing a local coordinate would miss the target.
    parent->GetTransform().SetRotation(engine::Mathf::Euler({0, 90, 0}));
    auto* child = scene.CreateGameObject("Child", &parent->GetTransform());
    child->GetTransform().SetPosition({1, 2, 3});
    auto& t = child->GetTransform();
    // World position goes (1,2,3), (5,2,3), (5,-1,3), (5,-1,7). The final check holds only if each
    // setter preserves what the earlier ones wrote.
    Aquarium::Framework::TransformExtensions::SetPositionX(t, 5);
    Aquarium::Framework::TransformExtensions::SetPositionY(t, -1);
    Aquarium::Framework::TransformExtensions::SetPositionZ(t, 7);
    glm::vec3 p = t.Position();
    EXPECT_NEAR(p.x, 5, 1e-4);
    EXPECT_NEAR(p.y, -1, 1e-4);
    EXPECT_NEAR(p.z, 7, 1e-4);
}
