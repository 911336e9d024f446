// The house-advert reply reader on arbitrary bytes: it must return a record whose numeric fields
// read as numbers, or nothing with a reason, and never throw. The dialog-text rewrite runs on
// every text it returns. A crash, an exception or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/framework/AppInfo.h"
#include "game/framework/HttpClient.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using VelmarFramework::OwnAd::AppInfo;
    using VelmarFramework::OwnAd::HttpClient;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto info = AppInfo::Parse(body, &why);
    if (!info) {
        if (why.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (!AppInfo::ReadInteger(info->is_open) || !AppInfo::ReadInteger(info->start_show_launch_count) ||
        !AppInfo::ReadNumber(info->display_time))
        std::abort();
    for (const std::string* text : {&info->title, &info->description}) {
        const std::string shown = HttpClient::ToDialogText(*text);
        if (shown.find(' ') != std::string::npos || shown.find("\\n") != std::string::npos) std::abort();
    }
    return 0;
}
