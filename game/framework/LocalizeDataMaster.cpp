/*
 * Reads the text table in three layers: LoadDefault keeps one shared copy, LoadFile reads a path
 * into memory, and Parse checks the JSON and builds the entries. Bad layout is reported as a
 * LocalizeDataError that starts with the source name, and one bad entry refuses the whole table.
 * Entries keep the order of the file.
 */
#include "game/framework/LocalizeDataMaster.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/resources/Resources.h"

namespace Aquarium::Framework {

LocalizeDataMaster LocalizeDataMaster::Parse(const std::string& json, const std::string& source) {
    // The false turns off the parser's own exceptions; bad text comes back as a discarded value
    // instead.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) throw LocalizeDataError(source + ": not valid JSON");
    if (!doc.is_object() || !doc.contains("LocalizeDataList") || !doc["LocalizeDataList"].is_array())
        throw LocalizeDataError(source + ": expected an object with the array \"LocalizeDataList\"");
    LocalizeDataMaster master;
    size_t index = 0;
    for (const auto& entry : doc["LocalizeDataList"]) {
        // The index is captured by reference, so a message names the current entry counted from 0:
        // the third is "entry 2".
        auto field = [&](const char* name, bool required) -> std::string {
            if (entry.is_object() && entry.contains(name) && entry[name].is_string())
                return entry[name].get<std::string>();
            // An optional field may be absent, but one present as a number or null is refused.
            if (required || (entry.is_object() && entry.contains(name)))
                throw LocalizeDataError(source + ": entry " + std::to_string(index) + ": \"" + name +
                                        "\" must be a string");
            return {};
        };
        master.LocalizeDataList.push_back({field("key", true), field("Japanese", false), field("English", false)});
        ++index;
    }
    return master;
}

LocalizeDataMaster LocalizeDataMaster::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LocalizeDataError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

std::shared_ptr<const LocalizeDataMaster> LocalizeDataMaster::LoadDefault() {
    static std::mutex lock;
    static std::shared_ptr<const LocalizeDataMaster> table;
    std::lock_guard guard(lock);
    // If loading throws, the table stays null and the next call tries again.
    if (!table)
        table = std::make_shared<const LocalizeDataMaster>(LoadFile(engine::Resources::AssetPath(DefaultAssetPath)));
    return table;
}

}  // namespace Aquarium::Framework
