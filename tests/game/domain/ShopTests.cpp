// The shop catalogue: the shipped file, the checks that refuse a broken one, the ownership
// queries, and the mini-game money table.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/di/Container.h"
#include "game/domain/ProductId.h"
#include "game/domain/PuzzleResultCalculator.h"
#include "game/domain/ShopCatalogueLoader.h"
#include "game/domain/ShopData.h"
#include "game/domain/ShopModel.h"
#include "game/util/GameConstants.h"
#include "tests/game/domain/DomainFixture.h"

using namespace Aquarium;
using namespace Aquarium::Data;
using nlohmann::json;

namespace {

// Handed to the loader as the number of backgrounds in the scene. It is the upper bound for a
// background's payload: "4" is accepted and "5" is refused.
constexpr int kBackgrounds = 4;

// Builds an entry with all nine fields present and valid for the loader, so that a case which
// breaks one field can only be refused for that one. The id doubles as the sort order.
json Entry(int id, int category, std::string payload, int currency = 0) {
    return {{"enable", true},          {"sortOrder", id}, {"productId", id}, {"categoryId", category},
            {"name", "Item"},          {"price", 10},     {"detail", ""},    {"prefabFileName", std::move(payload)},
            {"currencyType", currency}};
}

// The smallest catalogue the game accepts: three species, the default track and background.
json MinimalCatalogue() {
    // The positions matter, because the cases below address entries by index: 0, 1 and 2 are
    // products 1, 8 and 9, and 3 and 4 are products 5 and 6. An appended entry therefore gets
    // index 5, the number expected in the messages.
    return {{"shopData", json::array({Entry(1, 0, "Jellyfish1"), Entry(8, 0, "Jellyfish2"), Entry(9, 0, "Jellyfish3"),
                                      Entry(5, 1, GameConstants::InitialBGMName), Entry(6, 2, "1")})}};
}

// Replaces the same shop.json on every call, so a path returned earlier leads to the newest text.
std::string Write(const TestSupport::TempDir& dir, const std::string& text) {
    const auto path = (dir / "shop.json").string();
    // The stream is a temporary, closed at the end of this statement; the text is on disk before a
    // loader opens the file.
    std::ofstream(path) << text;
    return path;
}

}  // namespace

TEST(ShopCatalogue, TheShippedCatalogueFollowsTheRules) {
    const auto entries = ShopCatalogueLoader::LoadDefault(kBackgrounds);
    // Gives a pointer into entries, or null when no entry has the id. The pointer holds only while
    // the vector is left unchanged.
    auto find = [&](int id) {
        auto it = std::find_if(entries.begin(), entries.end(), [id](const ShopParam& p) { return p.productId == id; });
        return it == entries.end() ? nullptr : &*it;
    };
    // Only the first element spells out std::pair; the braces after it take the same type.
    for (auto [id, prefab] : {std::pair{1, "Jellyfish1"}, {8, "Jellyfish2"}, {9, "Jellyfish3"}}) {
        // ASSERT ends the test here when the product is missing, before the lines below
        // dereference the pointer.
        ASSERT_TRUE(find(id)) << id;
        EXPECT_EQ(find(id)->categoryId, Category::Jellyfish);
        EXPECT_EQ(find(id)->prefabFileName, prefab);
        EXPECT_FALSE(find(id)->detail.empty());
    }
    EXPECT_EQ(find(ProductId::ProductId_DefaultBGM)->prefabFileName, "Underwater_Audio");
    EXPECT_EQ(find(ProductId::ProductId_DefaultBackground)->prefabFileName, "1");

    std::vector<std::string> tracks, backgrounds;
    int packs = 0, heartPacks = 0;
    for (const ShopParam& p : entries) {
        if (p.categoryId == Category::BGM) tracks.push_back(p.prefabFileName);
        if (p.categoryId == Category::Background) backgrounds.push_back(p.prefabFileName);
        if (p.categoryId == Category::Diamond) {
            ++packs;
            // Adds the comparison as 1 or 0, so this counts the packs priced in hearts.
            heartPacks += p.currencyType == CurrencyType::Heart;
        }
    }
    // A lower bound rather than an exact number, so that tracks can be added to the catalogue
    // without touching the test. The packs are checked the same way.
    EXPECT_GE(tracks.size(), 3u);
    // Sorted because the order of the file is not under test. The comparison then demands each
    // background exactly once.
    std::sort(backgrounds.begin(), backgrounds.end());
    EXPECT_EQ(backgrounds, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_GE(packs, 2);
    EXPECT_GE(heartPacks, 1);

    // Background "4" does not exist in a scene of three backgrounds.
    EXPECT_THROW(ShopCatalogueLoader::LoadDefault(3), CatalogueError);
}

// Each case makes one change to a good catalogue, loads it and looks for two things in the error:
// the path of the file and a fragment that names the entry and the fault.
TEST(ShopCatalogue, ABrokenCatalogueGivesOneErrorNamingFileAndEntry) {
    TestSupport::TempDir dir;
    using Mutation = std::function<void(json&)>;
    // Returns the change instead of making it, so it can be stored in the table and applied to a
    // fresh catalogue later. The captures are copies, since the arguments are gone by then; field
    // stays a bare pointer and must be a string literal.
    auto setField = [](int index, const char* field, json value) -> Mutation {
        return [=](json& c) { c["shopData"][index][field] = value; };
    };
    auto append = [](json entry) -> Mutation { return [=](json& c) { c["shopData"].push_back(entry); }; };
    struct Case {
        const char* what;
        Mutation change;
        std::string expected;  // part of the message besides the file
    };
    // The number after "entry" is the position in the list, counted from 0. The productId follows
    // in brackets only once it could be read, so the cases that spoil the id itself expect just
    // "entry 2". The id 4294967297 is 2^32 + 1: cut down to 32 bits it would pass as 1, hence the
    // range check on the full number.
    const std::vector<Case> cases = {
        {"unknown category", append(Entry(20, 4, "x")), "entry 5 (productId 20): unknown categoryId 4"},
        {"negative category", setField(0, "categoryId", -1), "entry 0 (productId 1): unknown categoryId -1"},
        {"unknown currency", append(Entry(21, 1, "Deep_Current", 2)), "entry 5 (productId 21): unknown currencyType 2"},
        {"background 0", append(Entry(22, 2, "0")), "entry 5 (productId 22): Background prefabFileName \"0\""},
        {"background past the count", append(Entry(22, 2, "5")), "(productId 22): Background prefabFileName \"5\""},
        {"background not a number", append(Entry(22, 2, "2b")), "(productId 22): Background prefabFileName \"2b\""},
        {"background empty", append(Entry(22, 2, "")), "(productId 22): Background"},
        {"diamond with a fraction", append(Entry(23, 3, "12.5")),
         "entry 5 (productId 23): Diamond prefabFileName \"12.5\""},
        {"diamond as words", append(Entry(23, 3, "lots")), "(productId 23): Diamond prefabFileName"},
        {"missing species 8", [](json& c) { c["shopData"].erase(1); }, "no entry with productId 8"},
        {"species 9 as a track", setField(2, "categoryId", 1), "productId 9 has the wrong categoryId 1"},
        {"wrong default track", setField(3, "prefabFileName", "Moonlit_Reef"),
         "productId 5 must have prefabFileName \"Underwater_Audio\""},
        {"missing field", [](json& c) { c["shopData"][1].erase("price"); },
         "entry 1 (productId 8): field \"price\" is missing"},
        {"text where a number goes", setField(4, "price", "10"),
         "entry 4 (productId 6): field \"price\" is not an integer"},
        {"id as text", setField(2, "productId", "9"), "entry 2: field \"productId\" is not an integer"},
        {"id beyond int32", setField(2, "productId", 4294967297LL),
         "entry 2: field \"productId\" is out of the int32 range"},
        {"enable as a number", setField(0, "enable", 1),
         "entry 0 (productId 1): field \"enable\" is not true or false"},
        {"entry not an object", append(json::array({1, 2})), "entry 5: is not a JSON object"},
        {"negative pack grant", append(Entry(23, 3, "-1000")),
         "entry 5 (productId 23): Diamond prefabFileName \"-1000\" is not a grant from 0 to 100000000"},
        {"pack grant at the int32 ceiling", append(Entry(23, 3, "2147483647")),
         "(productId 23): Diamond prefabFileName \"2147483647\" is not a grant"},
        {"pack grant past int32", append(Entry(23, 3, "2147483648")), "(productId 23): Diamond prefabFileName"},
        {"negative price", setField(1, "price", -1), "entry 1 (productId 8): price -1 is negative"},
        {"price past the limit", setField(1, "price", 100000001), "price 100000001 is above 100000000"},
        {"price past int32", setField(1, "price", 2147483648LL), "field \"price\" is out of the int32 range"},
        {"productId twice", append(Entry(1, 0, "Jellyfish1")),
         "entry 5 (productId 1): the productId is already used by entry 0"},
        {"top level is an array", [](json& c) { c = c["shopData"]; }, "expected an object with the array \"shopData\""},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that no change carries over into the next one.
        json catalogue = MinimalCatalogue();
        c.change(catalogue);
        const std::string path = Write(dir, catalogue.dump());
        // EXPECT_THROW would check the type alone; the exception is caught by hand to read its
        // message. An accepted catalogue reaches ADD_FAILURE, which reports it and lets the
        // remaining cases run.
        try {
            ShopCatalogueLoader::Load(path, kBackgrounds);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const CatalogueError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
        }
    }

    // Files that cannot be used at all.
    EXPECT_THROW(ShopCatalogueLoader::Load((dir / "absent.json").string(), kBackgrounds), CatalogueError);
    // An empty file, two texts cut off in the middle and one that is no JSON at all must end in
    // the same exception type as a bad entry, not in one from the JSON library.
    for (const char* text : {"", "{", "{\"shopData\": [", "not json"}) {
        EXPECT_THROW(ShopCatalogueLoader::Load(Write(dir, text), kBackgrounds), CatalogueError) << text;
    }
    // The minimal catalogue itself is fine, and so are the largest price and grant allowed.
    json ok = MinimalCatalogue();
    // Category 3 is a diamond pack, here with a grant exactly at the limit. Together with the five
    // minimal entries this makes the six expected below.
    ok["shopData"].push_back(Entry(13, 3, "100000000"));
    ok["shopData"][0]["price"] = ShopCatalogueLoader::MaxAmount;
    EXPECT_EQ(ShopCatalogueLoader::Load(Write(dir, ok.dump()), kBackgrounds).size(), 6u);
}

// What nlohmann would read without a word: a second copy of a key, which wins over the first.
TEST(ShopCatalogue, AKeyTwiceInOneObjectIsRefusedWithTheEntryNamed) {
    TestSupport::TempDir dir;
    // Worked on as text, because a json object holds each key once and could not express the
    // duplicate.
    std::string minimal = MinimalCatalogue().dump();
    // The inserted text must bring its own trailing comma, as it lands in front of the entry's
    // existing fields. Each call edits a copy, so minimal stays as it was.
    auto withSecond = [&](const std::string& entryText, const std::string& insert) {
        // Puts `insert` right after the opening brace of the entry whose text starts with entryText.
        std::string text = minimal;
        const std::size_t at = text.find(entryText);
        // dump() writes keys in alphabetical order, so the productId is not the first field of its
        // entry. The search therefore goes backwards from it to the brace that opens the entry:
        // {"categoryId":0, ... becomes {"price":0,"categoryId":0, and so on.
        return text.insert(text.rfind('{', at) + 1, insert);
    };
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // The inserted key comes first and the entry's own one repeats it. That is why the second case
    // is reported as productId 9, the later value, and not as the inserted 1. In the third case
    // substr(1) drops the opening brace, which puts two lists side by side in one object; the "/"
    // in its message stands for the top level.
    const Case cases[] = {
        {"a second price", withSecond("\"productId\":8", "\"price\":0,"),
         "entry 1 (productId 8): duplicate key \"price\""},
        {"a second productId", withSecond("\"productId\":9", "\"productId\":1,"),
         "entry 2 (productId 9): duplicate key \"productId\""},
        {"a second list", "{\"shopData\": [], " + minimal.substr(1), "/: duplicate key \"shopData\""},
        // The document keeps the later, empty list: the entry is named from the refusal alone.
        {"a key twice in a list replaced later", R"({"shopData": [{"a": 1, "a": 2}], "shopData": []})",
         "entry 0: duplicate key \"a\""},
    };
    for (const Case& c : cases) {
        const std::string path = Write(dir, c.text);
        try {
            ShopCatalogueLoader::Load(path, kBackgrounds);
            ADD_FAILURE() << c.what << ": accepted " << c.text;
        } catch (const CatalogueError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// Covers paths that must be turned down by their kind or size, along with a syntax error whose
// position is reported. None of them may hang the test or fill the memory.
TEST(ShopCatalogue, AFileThatIsNoCatalogueSaysWhatIsWrongWithoutReadingItAll) {
    TestSupport::TempDir dir;
    const std::string big = (dir / "big.json").string();
    {
        // Valid JSON past the cap: refused for its size, not read as JSON.
        std::ofstream out(big, std::ios::binary);
        // The padding alone is as long as the cap, so the catalogue in front of it pushes the file
        // over. Blanks after the closing brace are legal JSON, which leaves the size as the only
        // reason to refuse.
        out << MinimalCatalogue().dump() << std::string(ShopCatalogueLoader::MaxBytes, ' ');
    }
    // A device that never runs out of bytes, reached through a link with an ordinary name. The
    // kind of the target has to be checked, because reading to the end would never finish.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
    const std::string fifo = (dir / "fifo.json").string();
    // mkfifo returns 0 on success. Without the pipe its case would test a missing file instead, so
    // the test stops here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {big, "is larger than 4 MiB"},
        {(dir / "zero.json").string(), "is not a regular file"},
        {fifo, "is not a regular file"},  // opening it must not wait for a writer either
        {dir.Path().string(), "is a folder, not a file"},
        {(dir / "absent.json").string(), "cannot be opened"},
        {Write(dir, "{\n  \"shopData\": [\n    {\"productId\": 1,,\n"), "not valid JSON at line 3, column 21"},
    };
    for (const Case& c : cases) {
        try {
            ShopCatalogueLoader::Load(c.path, kBackgrounds);
            ADD_FAILURE() << c.path << ": accepted";
        } catch (const CatalogueError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.path), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

TEST(ShopCatalogue, TheAssetDirectoryCanBeRedirected) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir / "data");
    json catalogue = MinimalCatalogue();
    // A mark that tells this file apart from the shipped catalogue, whose entries would load just
    // as well.
    catalogue["shopData"][0]["name"] = "Redirected";
    std::ofstream((dir / "data" / "shop.json").string()) << catalogue.dump();
    const char* before = std::getenv("ONDELLE_ASSET_DIR");
    // Copied before setenv, which may invalidate the pointer from getenv. The optional keeps an
    // unset variable apart from one set to empty text.
    const std::optional<std::string> previous = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("ONDELLE_ASSET_DIR", dir.Path().c_str(), 1);
    std::vector<ShopParam> entries;
    // The load is wrapped so that an exception is recorded as a failure and the variable is still
    // put back below; otherwise later tests in the process would read from this temporary folder.
    EXPECT_NO_THROW(entries = ShopCatalogueLoader::LoadDefault(kBackgrounds));
    if (previous) {
        ::setenv("ONDELLE_ASSET_DIR", previous->c_str(), 1);
    } else {
        ::unsetenv("ONDELLE_ASSET_DIR");
    }
    // Ends the test before entries[0] is read from an empty vector.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].name, "Redirected");
}

// Lets each test write its own catalogue in place: MakeShop puts it on a new game object in the
// fixture's scene, and ShopModel then answers from that catalogue together with the fixture's
// save.
class ShopModelTest : public DomainTest::DomainFixture {
protected:
    ShopData& MakeShop(std::vector<ShopParam> data) {
        auto* shop = scene->CreateGameObject("ShopData")->AddComponent<ShopData>();
        shop->SetData(std::move(data));
        return *shop;
    }
    // Skips price, payload and currency, which the queries tested here do not depend on.
    static ShopParam Param(int id, Category category, bool enable = true, std::string name = "") {
        ShopParam p;
        p.productId = id;
        p.categoryId = category;
        p.enable = enable;
        p.name = std::move(name);
        return p;
    }
};

// The fresh save already owns products 5 and 6, yet the purchased count is 0: purchases count only
// through an entry of the catalogue.
TEST_F(ShopModelTest, AnEmptyCatalogueHasNothing) {
    ShopModel model(MakeShop({}), *save);
    EXPECT_EQ(model.GetCreatureTotalCount(), 0);
    EXPECT_EQ(model.GetPurchasedCreatureCount(), 0);
    EXPECT_FALSE(model.GetProduct(1).has_value());
}

TEST_F(ShopModelTest, LookupsAndCountsSeeEveryEntry) {
    // Bought in a fresh save: 5 and 6 (1 is a species and never listed). 77 has no entry.
    save->SavePurchaseProduct(77, Category::Diamond);
    ShopModel model(MakeShop({Param(5, Category::BGM, true, "first"), Param(1, Category::Jellyfish),
                              Param(5, Category::BGM, true, "second"), Param(6, Category::Background, false),
                              Param(2, Category::BGM)}),
                    *save);
    ASSERT_TRUE(model.GetProduct(5));
    // With two entries for one id, the first in catalogue order is returned.
    EXPECT_EQ(model.GetProduct(5)->name, "first");
    ASSERT_TRUE(model.GetProduct(6));  // disabled, still found
    EXPECT_FALSE(model.GetProduct(6)->enable);
    // Product 77 is in the purchase list but has no entry, so there is nothing to return, and it
    // adds nothing to the counts below.
    EXPECT_FALSE(model.GetProduct(77));
    // Counts entries and not distinct products: the repeated 5 and the disabled 6 are included.
    EXPECT_EQ(model.GetCreatureTotalCount(), 5);
    EXPECT_EQ(model.GetPurchasedCreatureCount(), 3);  // 5 twice, disabled 6 once

    EXPECT_FALSE(model.IsPurchased(2));
    save->SavePurchaseProduct(2, Category::BGM);
    EXPECT_TRUE(model.IsPurchased(2));  // seen at once, no caching
    // Product 2 has a single entry, so buying it raises the count from 3 to 4.
    EXPECT_EQ(model.GetPurchasedCreatureCount(), 4);
}

// Buying a species raises its number in the save and leaves the purchase list alone. IsPurchased
// goes by that list, so even three purchases leave it false and the species stays available.
TEST_F(ShopModelTest, ASpeciesBoughtAgainAndAgainIsNeverPurchased) {
    ShopModel model(MakeShop({Param(8, Category::Jellyfish)}), *save);
    for (int i = 0; i < 3; ++i) save->SavePurchaseProduct(8, Category::Jellyfish);
    EXPECT_FALSE(model.IsPurchased(8));
    EXPECT_EQ(save->GetJellyfishNum(8), 3);
    EXPECT_EQ(model.GetPurchasedCreatureCount(), 0);
}

TEST_F(ShopModelTest, TheContainerMakesItFromTheSceneBindings) {
    ShopData& shop = MakeShop({Param(5, Category::BGM)});
    {
        engine::Container container;
        shop.InstallBindings(container);
        container.BindSingle<ShopModel>();
        // Compares addresses: the container must hand out the component of the scene itself, not a
        // second ShopData with an empty catalogue.
        EXPECT_EQ(&container.Resolve<ShopData>(), &shop);
        // Product 5 is owned in a fresh save, so a true answer shows that the resolved model
        // reaches the save data as well.
        EXPECT_TRUE(container.Resolve<ShopModel>().IsPurchased(5));
    }
    {
        // Made directly from a container, it reads the store's single instance too.
        engine::Container container;
        shop.InstallBindings(container);
        ShopModel model(container);
        EXPECT_EQ(model.GetPurchasedCreatureCount(), 1);
    }
    // With no bindings installed, the model's need for its catalogue cannot be met. This must
    // surface as a ResolveError at construction, not as a model that fails later.
    engine::Container empty;
    EXPECT_THROW(ShopModel{empty}, engine::ResolveError);
}

TEST(PuzzleResultCalculator, CalcMoneyTable) {
    const Domain::PuzzleResultCalculator calculator;
    // Called through the interface, the way a user of the binding sees it.
    const Domain::IPuzzleResultCalculator& asInterface = calculator;
    // One coin per full 100 points, held between 1 and 10: 250 gives 2, 999 gives 9, while 0 and
    // 5000 end at the two limits. The extreme int32 values check that the calculation does not
    // wrap before it is limited.
    for (auto [score, money] : {std::pair{-5, 1},
                                {0, 1},
                                {99, 1},
                                {100, 1},
                                {199, 1},
                                {250, 2},
                                {999, 9},
                                {1000, 10},
                                {5000, 10},
                                {INT32_MIN, 1},
                                {INT32_MAX, 10}}) {
        EXPECT_EQ(asInterface.CalcMoney(score), money) << score;
    }
}
