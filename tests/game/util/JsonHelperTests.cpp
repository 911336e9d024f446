/*
 * Checks that text holding one top-level JSON array becomes a vector of the requested type, for
 * numbers, strings and a user-defined struct. Broken syntax, a wrong top-level type and an element
 * that doesn't convert all surface as std::invalid_argument, so a caller needs a single handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/util/JsonHelper.h"

using Aquarium::Framework::JsonHelper;

// Outside the anonymous namespace: the macro also defines to_json, which these tests never call.
struct JsonHelperTestEntry {
    int id = 0;
    std::string name;
    // The generated from_json demands every listed field, which is why an entry without a name is
    // rejected below.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(JsonHelperTestEntry, id, name)
    bool operator==(const JsonHelperTestEntry&) const = default;
};
using Entry = JsonHelperTestEntry;

TEST(JsonHelper, ReadsTopLevelArrays) {
    EXPECT_EQ(JsonHelper::ListFromJson<int>("[1,2,3]"), (std::vector<int>{1, 2, 3}));
    // Whitespace around and inside the array is accepted, and an empty array gives an empty
    // vector.
    EXPECT_EQ(JsonHelper::ListFromJson<int>(" [ ]\n"), std::vector<int>{});
    EXPECT_EQ(JsonHelper::ListFromJson<std::string>(R"(["a", "b"])"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(JsonHelper::ListFromJson<Entry>(R"([{"id": 1, "name": "moon"}, {"id": 2, "name": "sun"}])"),
              (std::vector<Entry>{{1, "moon"}, {2, "sun"}}));
}

TEST(JsonHelper, RejectsTextThatIsNotOneArrayOfT) {
    const std::vector<std::string> bad = {
        "",
        "[1,2",
        R"({"list": [1]})",
        "5",
        R"([1], "list": [2])",  // would slip a second member into the wrapper
        R"([1]} {"list": [2])",
        R"(["one"])",  // not ints
    };
    for (const std::string& text : bad) {
        EXPECT_THROW(JsonHelper::ListFromJson<int>(text), std::invalid_argument) << text;
    }
    EXPECT_THROW(JsonHelper::ListFromJson<Entry>(R"([{"id": 1}])"), std::invalid_argument);  // no name
}
