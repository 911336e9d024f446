/*
 * Turns a text key into display text by walking the table for the key and taking its Japanese or
 * English field, then filling numbered place holders if asked. The choice rests on a language name
 * that comes from the source function, if one is set, or else from the locale variables, and
 * GetDeviceLanguage narrows it to two values. Locale codes and option values are looked up in one
 * code table. The set of asked keys is static, so all Localize objects add to the same one.
 */
#include "game/framework/Localize.h"

#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Aquarium::Framework {
namespace {

// ISO 639-1 codes of the system-language names a device can report.
const std::vector<std::pair<std::string_view, std::string_view>>& LanguageCodes() {
    // The names "Japanese" and "English" must stay spelled like the DeviceLanguage constants,
    // since GetDeviceLanguage compares the strings. Two codes may share a name, as "nb" and "no"
    // do.
    static const std::vector<std::pair<std::string_view, std::string_view>> codes = {
        {"af", "Afrikaans"},  {"ar", "Arabic"},    {"eu", "Basque"},        {"be", "Belarusian"}, {"bg", "Bulgarian"},
        {"ca", "Catalan"},    {"zh", "Chinese"},   {"cs", "Czech"},         {"da", "Danish"},     {"nl", "Dutch"},
        {"en", "English"},    {"et", "Estonian"},  {"fo", "Faroese"},       {"fi", "Finnish"},    {"fr", "French"},
        {"de", "German"},     {"el", "Greek"},     {"he", "Hebrew"},        {"hu", "Hungarian"},  {"is", "Icelandic"},
        {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},      {"ko", "Korean"},     {"lv", "Latvian"},
        {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"no", "Norwegian"},     {"pl", "Polish"},     {"pt", "Portuguese"},
        {"ro", "Romanian"},   {"ru", "Russian"},   {"sh", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},
        {"es", "Spanish"},    {"sv", "Swedish"},   {"th", "Thai"},          {"tr", "Turkish"},    {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},
    };
    return codes;
}

}  // namespace

std::set<std::string, std::less<>>& Localize::AskedKeySet() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}

std::string Localize::GetText(std::string_view key) const {
    // Noted before the table is consulted, so keys that are absent or asked without a table are
    // recorded too. Looking first avoids building a string for a repeated key.
    if (AskedKeySet().find(key) == AskedKeySet().end()) AskedKeySet().emplace(key);
    if (!localizeDataMaster) return {};
    for (const LocalizeData& entry : localizeDataMaster->LocalizeDataList)
        if (entry.key == key) return GetDeviceLanguage() == DeviceLanguageJapanese ? entry.Japanese : entry.English;
    return {};
}

std::string Localize::GetFormat(std::string_view key, std::initializer_list<std::string> args) const {
    return Format(GetText(key), args);
}

std::string Localize::GetDeviceLanguage() const {
    std::string name = SystemLanguage();
    // Other names, such as "French" or "Unknown", end up as English.
    if (name == DeviceLanguageJapanese || name == DeviceLanguageEnglish) return name;
    return DeviceLanguageEnglish;
}

std::string Localize::SystemLanguage() const {
    return _systemLanguage ? _systemLanguage() : LanguageNameFromEnvironment();
}

std::string Localize::LanguageNameFromLocale(std::string_view locale) {
    // Tested before the letter scan, which would cut "C.UTF-8" to "c", a code not in the list, and
    // give "Unknown".
    if (locale == "C" || locale.starts_with("C.") || locale == "POSIX") return DeviceLanguageEnglish;
    // Takes the leading letters: "ja_JP.UTF-8" stops at the underscore and leaves "ja". The cast
    // matters because isalpha is undefined for negative char values.
    size_t end = 0;
    while (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end]))) ++end;
    std::string code;
    for (char c : locale.substr(0, end)) code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [iso, name] : LanguageCodes())
        if (iso == code) return std::string(name);
    return "Unknown";
}

std::string Localize::LanguageNameFromEnvironment() {
    // A variable set to the empty string counts as unset, so an empty LC_ALL lets LANG decide.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return LanguageNameFromLocale(value);
    return DeviceLanguageEnglish;
}

std::string Localize::LanguageNameFromOption(std::string_view option) {
    // Names match by exact case; "japanese" goes on as a locale code and gives "Unknown".
    for (const auto& [iso, name] : LanguageCodes())
        if (option == name) return std::string(name);
    return LanguageNameFromLocale(option);
}

std::string Localize::Format(std::string_view format, std::initializer_list<std::string> args) {
    std::vector<std::string> values(args);
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t close = format.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = format.substr(i + 1, close - i - 1);
                // At most two digits, so stoul gets 0 to 99 and cannot overflow; "{100}" stays as
                // written.
                bool numeric = digits.size() <= 2;
                for (char c : digits) numeric = numeric && std::isdigit(static_cast<unsigned char>(c));
                if (numeric) {
                    size_t index = std::stoul(std::string(digits));
                    if (index < values.size()) {
                        out += values[index];
                        // Jumps to the closing brace, and the loop's increment steps past it.
                        // Inserted text is not scanned again, so an argument containing "{1}"
                        // stays literal.
                        i = close;
                        continue;
                    }
                }
            }
        }
        // A brace that starts no valid place holder is copied alone and the scan goes on behind
        // it: "{{0}" with "x" gives "{x".
        out += format[i];
    }
    return out;
}

}  // namespace Aquarium::Framework
