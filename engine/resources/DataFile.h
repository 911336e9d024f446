#pragma once
// Reading the game's own data files (the shop catalogue, the text table, a tester's setting):
// small text files that the game reads whole at start. A bad one must stop the start with a
// message that says what is wrong, never hang on a device or exhaust memory on a huge file, and
// never let a later copy of a key quietly win over the first.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A data file that cannot be used; the message names the file (escaped for the terminal) and
/// says what is wrong with it.
class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The whole contents of the regular file at `path` (symbolic links followed), at most `maxBytes`.
/// Throws DataFileError "<path>: is a folder, not a file", "...: is not a regular file" (a device,
/// a FIFO, a socket: refused before reading anything), "...: is larger than N KiB/MiB", or
/// "...: cannot be opened/read (<reason>)".
[[nodiscard]] std::string ReadDataFile(const std::string& path, std::size_t maxBytes);

/// Parses one JSON value as nlohmann does, but refuses what it would accept silently: an object
/// that has the same key twice. `path` of a refusal is where the object sits, keys and array
/// indices from the top ("shopData", "3").
class StrictJson {
public:
    struct Refusal {
        std::string message;            // "not valid JSON at line 3, column 7: ..." or "duplicate key \"price\""
        std::vector<std::string> path;  // of the object with the duplicate key; empty for a syntax error
    };
    /// The value, or nullopt-like discarded json with `refusal` filled.
    [[nodiscard]] static nlohmann::json Parse(std::string_view text, Refusal& refusal);
    /// "/shopData/3" for a path.
    [[nodiscard]] static std::string PathText(const std::vector<std::string>& path);
};

}  // namespace engine
