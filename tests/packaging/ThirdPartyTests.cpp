// The third-party list (docs/third-party.md) and the licences page hold to the build: every
// library the program links and every font it opens is listed, and nothing linked is listed that
// is not.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Font.h"

namespace {

namespace fs = std::filesystem;

const fs::path SourceDir = fs::path(ONDELLE_ASSET_DIR).parent_path();

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The Debian package that owns a file, or "" when none does. With /usr merged, dpkg knows a
// library under one of /lib and /usr/lib: the file's name under any folder is asked for next.
std::string PackageOwning(const std::string& path) {
    for (const std::string& query : {path, "*/" + fs::path(path).filename().string()}) {
        const std::string line = Output("dpkg -S " + Quoted(query) + " 2>/dev/null | head -1");
        const auto colon = line.find(':');
        if (colon != std::string::npos) return line.substr(0, colon);
    }
    return "";
}

// The program checked: the build's own, or another build's (CI checks the release build's).
std::string Program() {
    const char* other = std::getenv("ONDELLE_THIRD_PARTY_PROGRAM");
    return other && *other ? other : ONDELLE_PROGRAM;
}

struct Row {
    std::string component, how, package;
};

std::vector<Row> ThirdPartyRows() {
    std::vector<Row> rows;
    std::istringstream in(ReadFile(SourceDir / "docs" / "third-party.md"));
    const std::regex row(R"(^\|\s*([^|]+?)\s*\|\s*([^|]+?)\s*\|\s*[^|]+?\s*\|\s*([^|]+?)\s*\|$)");
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, row) && m[1] != "Component" && !m[1].str().starts_with("---"))
            rows.push_back({m[1], m[2], m[3]});
    return rows;
}

std::set<std::string> PackagesListed(const std::string& how) {
    std::set<std::string> out;
    for (const Row& r : ThirdPartyRows())
        if (how.empty() || r.how == how) out.insert(r.package);
    return out;
}

struct Linked {
    std::map<std::string, std::string> packages;  // package -> one of its libraries
    bool sanitized = false;                       // a sanitizer runtime is linked
};

// The libraries the program names in its dynamic section, by the package that provides each.
// Sanitizer runtimes (test builds only) are left out: a player's build has none.
Linked LinkedPackages() {
    Linked result;
    auto& packages = result.packages;
    const std::string program = Program();
    std::set<std::string> needed;
    std::istringstream dynamic(Output("readelf -d " + Quoted(program)));
    const std::regex entry(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    std::string line;
    std::smatch m;
    while (std::getline(dynamic, line))
        if (std::regex_search(line, m, entry)) needed.insert(m[1]);
    std::istringstream resolved(Output("ldd " + Quoted(program)));
    const std::regex mapping(R"(^\s*(\S+) => (\S+) \()");
    while (std::getline(resolved, line)) {
        if (!std::regex_search(line, m, mapping) || !needed.count(m[1])) continue;
        const std::string library = m[1];
        if (std::regex_search(library, std::regex("^lib(a|ub|t|l)san\\."))) {
            result.sanitized = true;
            continue;
        }
        packages[PackageOwning(m[2])] = library;
    }
    // Clang links its sanitizer runtimes statically: they show in the symbols instead.
    if (!result.sanitized)
        result.sanitized = !Output("nm " + Quoted(program) +
                                   " 2>/dev/null | grep -m1 -E ' (__asan_init|__tsan_init|__ubsan_handle_[a-z_]+)$'")
                                .empty();
    return result;
}

// A sanitizer build also names the libraries its direct ones load (its link drops no unused
// library): there those may stand as linked under their "loaded" rows. A player's build must match
// the linked rows exactly.
TEST(ThirdParty, LinkedLibrariesAreExactlyTheListedOnes) {
    const auto [linked, sanitized] = LinkedPackages();
    ASSERT_GE(linked.size(), 5u) << "readelf or ldd gave too little for " << Program();
    const std::set<std::string> listed = PackagesListed("linked"), loaded = PackagesListed("loaded");
    for (const auto& [package, library] : linked) {
        EXPECT_FALSE(package.empty()) << library << " belongs to no Debian package";
        const bool ok = listed.count(package) || (sanitized && loaded.count(package));
        EXPECT_TRUE(ok) << library << " (" << package << ") is linked but not listed as linked";
    }
    for (const std::string& package : listed)
        EXPECT_TRUE(linked.count(package)) << package << " is listed as linked, but the program does not link it";
}

TEST(ThirdParty, CompiledInComponentsAreInTheProgram) {
    const std::string symbols = Output("nm -C " + Quoted(Program()) + " 2>/dev/null");
    ASSERT_FALSE(symbols.empty());
    // A symbol that only the component's own code defines.
    const std::map<std::string, std::string> marks = {
        {"stb_vorbis", " T stb_vorbis_open_memory"},
        {"Dear ImGui (", " ImGui::NewFrame()"},
        {"ProggyClean", "proggy_clean_ttf_compressed_data"},
        {"JSON for Modern C++", "nlohmann::"},
    };
    const auto rows = ThirdPartyRows();
    for (const auto& [component, mark] : marks) {
        const bool inProgram = symbols.find(mark) != std::string::npos;
        bool listed = false;
        for (const Row& r : rows)
            if (r.component.starts_with(component)) listed = r.how == "compiled in";
        EXPECT_EQ(inProgram, listed) << component << ": in the program " << inProgram << ", listed compiled in "
                                     << listed;
    }
}

TEST(ThirdParty, FontsTheGameOpensAreListed) {
    const std::set<std::string> listed = PackagesListed("font");
    for (const std::string& font : {engine::Font::FindJapaneseFont(), engine::Font::FindIconFont()}) {
        std::string package = PackageOwning(font);
        if (package.empty()) package = PackageOwning(fs::canonical(font).string());
        ASSERT_FALSE(package.empty()) << font << " belongs to no Debian package";
        EXPECT_TRUE(listed.count(package)) << font << " (" << package << ") is opened but not listed as a font";
    }
}

TEST(ThirdParty, LicencesPageListsTheSamePackages) {
    const std::string page = ReadFile(SourceDir / "assets" / "pages" / "licenses.html");
    std::set<std::string> onPage;
    const std::regex lastCell(R"(<td>([^<]+)</td></tr>)");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), lastCell); it != std::sregex_iterator(); ++it)
        onPage.insert((*it)[1]);
    EXPECT_EQ(onPage, PackagesListed(""));
    EXPECT_NE(page.find("MIT licence"), std::string::npos);
}

}  // namespace
