/*
 * Turns the JSON text table into a LocalizeDataMaster and keeps one shared, read-only copy for
 * each path. LoadDefault picks the path, LoadCached looks it up under a lock, and LoadFile and
 * Parse run only for a path not yet held. Unreadable files and malformed tables both surface as
 * LocalizeDataError.
 */
#include "game/framework/LocalizeDataMaster.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/resources/DataFile.h"
#include "engine/resources/Resources.h"

namespace Aquarium::Framework {

LocalizeDataMaster LocalizeDataMaster::Parse(const std::string& json, const std::string& source) {
    engine::StrictJson::Refusal refusal;
    const nlohmann::json doc = engine::StrictJson::Parse(json, refusal);
    // A discarded document has nothing to search, so only the parser's message is given; a refusal
    // that leaves a document is located below.
    if (doc.is_discarded()) throw LocalizeDataError(source + ": " + refusal.message);
    if (!refusal.message.empty()) {
        // A second "English" in an entry would quietly replace the first.
        const std::vector<std::string>& at = refusal.path;
        std::string where = engine::StrictJson::PathText(at);
        // A path of "LocalizeDataList" and "3" is reported as entry 3, with its key added if that
        // can be found.
        if (at.size() == 2 && at[0] == "LocalizeDataList") {
            where = "entry " + at[1];
            // The document holds the last copy of every key: the list may be another one.
            const std::size_t index = std::stoul(at[1]);
            const nlohmann::json* list =
                doc.is_object() && doc.contains("LocalizeDataList") ? &doc["LocalizeDataList"] : nullptr;
            const nlohmann::json* entry = list && list->is_array() && index < list->size() ? &(*list)[index] : nullptr;
            if (entry && entry->is_object() && entry->contains("key") && (*entry)["key"].is_string())
                where += " (key \"" + (*entry)["key"].get<std::string>() + "\")";
        }
        throw LocalizeDataError(source + ": " + where + ": " + refusal.message);
    }
    if (!doc.is_object() || !doc.contains("LocalizeDataList") || !doc["LocalizeDataList"].is_array())
        throw LocalizeDataError(source + ": expected an object with the array \"LocalizeDataList\"");
    LocalizeDataMaster master;
    size_t index = 0;
    for (const auto& entry : doc["LocalizeDataList"]) {
        auto field = [&](const char* name, bool required) -> std::string {
            if (entry.is_object() && entry.contains(name) && entry[name].is_string())
                return entry[name].get<std::string>();
            // An absent Japanese or English yields "", but one that is present and not a string,
            // such as null, is refused.
            if (required || (entry.is_object() && entry.contains(name)))
                throw LocalizeDataError(source + ": entry " + std::to_string(index) + ": \"" + name +
                                        "\" must be a string");
            return {};
        };
        // The braces follow the member order of LocalizeData and are evaluated left to right, so
        // an entry that is no object fails on "key".
        master.LocalizeDataList.push_back({field("key", true), field("Japanese", false), field("English", false)});
        ++index;
    }
    return master;
}

LocalizeDataMaster LocalizeDataMaster::LoadFile(const std::string& path) {
    std::string text;
    try {
        text = engine::ReadDataFile(path, MaxBytes);
    } catch (const engine::DataFileError& e) {
        throw LocalizeDataError(std::string("the text table ") + e.what());
    }
    return Parse(text, path);
}

std::shared_ptr<const LocalizeDataMaster> LocalizeDataMaster::LoadDefault() {
    return LoadCached(engine::Resources::AssetPath(DefaultAssetPath));
}

std::shared_ptr<const LocalizeDataMaster> LocalizeDataMaster::LoadCached(const std::string& path) {
    // Kept per file, so that a run given another assets folder reads that folder's table.
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const LocalizeDataMaster>> tables;
    // Held while the file loads, so two threads asking for the same path do not both read it.
    std::lock_guard guard(lock);
    std::shared_ptr<const LocalizeDataMaster>& table = tables[path];
    // If LoadFile throws, the slot stays null and the next call tries the file again.
    if (!table) table = std::make_shared<const LocalizeDataMaster>(LoadFile(path));
    return table;
}

}  // namespace Aquarium::Framework
