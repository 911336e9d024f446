// The input script parser on arbitrary text: a script or InputScriptError, nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const engine::InputScript script = engine::InputScript::Parse(text, "fuzz script");
        // Frames are never negative and the last frame covers every command.
        for (const auto& c : script.Commands())
            if (c.frame < 0 || c.frame > script.LastFrame()) std::abort();
    } catch (const engine::InputScriptError&) {
    }
    return 0;
}
