#pragma once
// Texts by key in the device's language: Japanese on a Japanese device, English everywhere else.
// The language is asked on every call, so nothing needs refreshing when it changes. There is no
// fallback between the languages: an entry whose text for the language is empty yields "".
//
// The device's language is the name of the system language ("Japanese", "French", ...), taken
// from the locale (LC_ALL, then LC_MESSAGES, then LANG) unless the program sets it.
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/framework/LocalizeDataMaster.h"

namespace Aquarium::Framework {

class Localize : public engine::Component {
public:
    /// The language name the banner advert view compares with.
    static constexpr const char* DeviceLanguageEnglish = "English";
    static constexpr const char* DeviceLanguageJapanese = "Japanese";

    /// The table, set in the scene.
    std::shared_ptr<const LocalizeDataMaster> localizeDataMaster;

    /// The text of key in the device's language; "" when the key is not in the table (the first
    /// entry of a key wins).
    [[nodiscard]] std::string GetText(std::string_view key) const;
    /// GetText(key) with {0}, {1}, ... replaced by args in order.
    [[nodiscard]] std::string GetFormat(std::string_view key, std::initializer_list<std::string> args) const;
    /// "Japanese" on a Japanese device, otherwise "English".
    [[nodiscard]] std::string GetDeviceLanguage() const;

    /// Every key asked for since the start of the run (the table test checks them all).
    static const std::set<std::string, std::less<>>& AskedKeys() { return AskedKeySet(); }

    /// Where the system language name comes from; empty reads the locale environment.
    void SetSystemLanguageSource(std::function<std::string()> source) { _systemLanguage = std::move(source); }
    /// The name of the system language right now.
    [[nodiscard]] std::string SystemLanguage() const;

    /// The language name of a locale such as "ja_JP.UTF-8" or "fr": "Japanese", "French", ...;
    /// "English" for "C" and "POSIX"; "Unknown" for a code not in the list.
    static std::string LanguageNameFromLocale(std::string_view locale);
    /// The language of the environment: the first set of LC_ALL, LC_MESSAGES, LANG.
    static std::string LanguageNameFromEnvironment();
    /// A --lang value: a locale code ("ja", "en_GB") or a language name ("Japanese") as given.
    static std::string LanguageNameFromOption(std::string_view option);
    /// Replaces {0}, {1}, ... in format by args; a place holder without an argument stays as written.
    static std::string Format(std::string_view format, std::initializer_list<std::string> args);

private:
    static std::set<std::string, std::less<>>& AskedKeySet();

    std::function<std::string()> _systemLanguage;
};

}  // namespace Aquarium::Framework
