#pragma once
// The text table, in authored order, read from the game's data asset assets/data/localize.json:
//   {"LocalizeDataList": [{"key": "...", "Japanese": "...", "English": "..."}, ...]}
// A missing text field reads as "". Read-only once loaded.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/PrintableText.h"
#include "game/framework/LocalizeData.h"

namespace Aquarium::Framework {

/// The table file is missing, not a regular file, too large, not valid JSON, has a key twice in
/// one object, or is not the layout above; the message names the file and the entry, control
/// bytes escaped as \xNN.
class LocalizeDataError : public std::runtime_error {
public:
    explicit LocalizeDataError(const std::string& message) : std::runtime_error(engine::Printable(message)) {}
};

class LocalizeDataMaster {
public:
    /// Relative asset path of the shipped table.
    static constexpr const char* DefaultAssetPath = "data/localize.json";
    /// A larger file is refused unread: the table is some tens of KiB of text.
    static constexpr std::size_t MaxBytes = 4u * 1024u * 1024u;

    std::vector<LocalizeData> LocalizeDataList;

    /// Parses the JSON text; `source` names it in errors. Throws LocalizeDataError.
    static LocalizeDataMaster Parse(const std::string& json, const std::string& source);
    /// Reads a table file. Throws LocalizeDataError.
    static LocalizeDataMaster LoadFile(const std::string& path);
    /// The shipped table, read once and shared for the run. Throws LocalizeDataError.
    static std::shared_ptr<const LocalizeDataMaster> LoadDefault();
    /// The table in the file at path, read once a run and kept.
    static std::shared_ptr<const LocalizeDataMaster> LoadCached(const std::string& path);
};

}  // namespace Aquarium::Framework
