/*
 * Turns a server reply into a record, refusing the whole reply at the first known member that is
 * not a string or numeric field that does not read. Parse copies the members over the defaults as
 * text, then runs ReadInteger and ReadNumber only as checks. The record keeps the text, so a
 * caller that wants a value converts it with the same functions.
 */
#include "game/framework/AppInfo.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/DecimalText.h"

namespace VelmarFramework::OwnAd {
namespace {

void Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
}

}  // namespace

std::optional<long long> AppInfo::ReadInteger(std::string_view text) {
    if (text.empty()) return 0;
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use: "12a" gives 12 with ptr on the "a",
    // so the end test is what refuses it. A value too large for long long is reported through ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<double> AppInfo::ReadNumber(std::string_view text) {
    if (text.empty()) return 0.0;
    std::optional<double> value = engine::ParseDouble(text, engine::DecimalForm::Fixed);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<AppInfo> AppInfo::Parse(std::string_view body, std::string* error) {
    // The false argument turns off exceptions; malformed text yields a discarded value, tested
    // next.
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) {
        Fail(error, "the reply is not a JSON object");
        return std::nullopt;
    }
    AppInfo info;
    const std::pair<const char*, std::string AppInfo::*> fields[] = {
        {"title", &AppInfo::title},
        {"description", &AppInfo::description},
        {"imageid", &AppInfo::imageid},
        {"is_open", &AppInfo::is_open},
        {"start_show_launch_count", &AppInfo::start_show_launch_count},
        {"url", &AppInfo::url},
        {"is_text", &AppInfo::is_text},
        {"display_time", &AppInfo::display_time},
        {"yes_button_text", &AppInfo::yes_button_text},
        {"no_button_text", &AppInfo::no_button_text},
    };
    for (const auto& [name, field] : fields) {
        auto it = reply.find(name);
        // An absent member keeps its default, so without display_time the "5" stays and passes the
        // check below.
        if (it == reply.end()) continue;
        // The JSON number 5 is refused here, as is null; only "5" in quotes is accepted.
        if (!it->is_string()) {
            Fail(error, std::string("the member ") + name + " is not a string");
            return std::nullopt;
        }
        info.*field = it->get<std::string>();
    }
    const std::pair<const char*, const std::string*> integers[] = {
        {"is_open", &info.is_open}, {"start_show_launch_count", &info.start_show_launch_count}};
    // The test is whether a value was read, not whether it is nonzero: "0" and an empty text both
    // pass.
    for (const auto& [name, text] : integers)
        if (!ReadInteger(*text)) {
            Fail(error, std::string(name) + " is not a number: \"" + *text + "\"");
            return std::nullopt;
        }
    if (!ReadNumber(info.display_time)) {
        Fail(error, "display_time is not a number: \"" + info.display_time + "\"");
        return std::nullopt;
    }
    return info;
}

}  // namespace VelmarFramework::OwnAd
