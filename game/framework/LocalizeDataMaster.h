#pragma once
// The text table, in authored order, read from the game's data asset assets/data/localize.json:
//   {"LocalizeDataList": [{"key": "...", "Japanese": "...", "English": "..."}, ...]}
// A missing text field reads as "". Read-only once loaded.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/framework/LocalizeData.h"

namespace Aquarium::Framework {

/// The table file is missing or not the layout above; the message names the file.
class LocalizeDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LocalizeDataMaster {
public:
    /// Relative asset path of the shipped table.
    static constexpr const char* DefaultAssetPath = "data/localize.json";

    std::vector<LocalizeData> LocalizeDataList;

    /// Parses the JSON text; `source` names it in errors. Throws LocalizeDataError.
    static LocalizeDataMaster Parse(const std::string& json, const std::string& source);
    /// Reads a table file. Throws LocalizeDataError.
    static LocalizeDataMaster LoadFile(const std::string& path);
    /// The shipped table, read once and shared for the run. Throws LocalizeDataError.
    static std::shared_ptr<const LocalizeDataMaster> LoadDefault();
};

}  // namespace Aquarium::Framework
