#pragma once
// The house-advert record of the server's "appinfo" reply. Every field is text (numbers travel as
// decimal text); a member the reply lacks keeps its initial value.
#include <optional>
#include <string>
#include <string_view>

namespace VelmarFramework::OwnAd {

struct AppInfo {
    static constexpr const char* DefaultUrl = "https://ondelle.example.org/games/";

    std::string title;
    std::string description;
    std::string imageid;
    std::string is_open;
    std::string start_show_launch_count;
    std::string url = DefaultUrl;
    std::string is_text;
    std::string display_time = "5";
    std::string yes_button_text = "Yes";
    std::string no_button_text = "No";

    /// Reads a reply body: a JSON object whose members are strings; members of other names are
    /// ignored. nullopt (and `error` says why) when the body is not such an object or a numeric
    /// field does not read as a number.
    static std::optional<AppInfo> Parse(std::string_view body, std::string* error = nullptr);

    /// A decimal integer field; empty reads as 0; nullopt for anything else.
    static std::optional<long long> ReadInteger(std::string_view text);
    /// A decimal number field; empty reads as 0; nullopt for anything else (inf and nan included).
    static std::optional<double> ReadNumber(std::string_view text);
};

}  // namespace VelmarFramework::OwnAd
