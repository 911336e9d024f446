#include "game/app/RaiseRequest.h"

#include <fstream>
#include <system_error>

namespace Aquarium::App {

bool RaiseRequest::Send(const std::filesystem::path& folder) {
    std::ofstream out(folder / FileName, std::ios::trunc);
    out << "raise\n";
    return static_cast<bool>(out);
}

bool RaiseRequest::Poll(std::chrono::steady_clock::time_point now) {
    if (_looked && now - _lastLook < std::chrono::duration<float>(PollSeconds)) return false;
    _looked = true;
    _lastLook = now;
    std::error_code ec;
    // Whoever removes the flag answers it; a second look at the same request finds nothing.
    return std::filesystem::remove(_flag, ec) && !ec;
}

}  // namespace Aquarium::App
