#pragma once
// Reads a top-level JSON array by wrapping it as the single member "list" of an object, the form the
// record reader fills. Element types are anything nlohmann-json can read (with from_json for records).
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Aquarium::Framework {

class JsonHelper {
public:
    /// The record that holds the wrapped array.
    template <class T>
    struct Wrapper {
        std::vector<T> list;

        friend void from_json(const nlohmann::json& j, Wrapper& w) { j.at("list").get_to(w.list); }
    };

    /// The elements of the JSON array `json`. Throws std::invalid_argument when `json` is not one
    /// well-formed JSON array or an element does not read as T.
    template <class T>
    static std::vector<T> ListFromJson(std::string_view json) {
        // The text alone must be one JSON value, or pieces like `[1], "list": [2]` would smuggle
        // another member into the wrapper.
        if (!nlohmann::json::accept(json)) throw std::invalid_argument("ListFromJson: text is not valid JSON");
        const std::string wrapped = "{ \"list\": " + std::string(json) + "}";
        try {
            const nlohmann::json document = nlohmann::json::parse(wrapped);
            if (!document.at("list").is_array()) {
                throw std::invalid_argument("ListFromJson: text is not a JSON array");
            }
            return document.get<Wrapper<T>>().list;
        } catch (const nlohmann::json::exception& error) {
            throw std::invalid_argument(std::string("ListFromJson: ") + error.what());
        }
    }
};

}  // namespace Aquarium::Framework
