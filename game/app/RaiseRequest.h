#pragma once
// A second launch on a data folder that is in use asks the running game to come to the front: it
// leaves a small flag file in the folder, which the running game looks for a few times a second
// and removes when it has raised its window.
#include <chrono>
#include <filesystem>

namespace Aquarium::App {

class RaiseRequest {
public:
    static inline const char* FileName = "raise.request";
    /// Seconds between two looks at the folder.
    static constexpr float PollSeconds = 0.5f;

    explicit RaiseRequest(std::filesystem::path folder) : _flag(std::move(folder) / FileName) {}

    /// Leaves the flag for the game holding `folder`; false when it cannot be written.
    static bool Send(const std::filesystem::path& folder);
    /// Called every frame, and while the window is minimised: true (once per request) when a
    /// launch asked to be shown the running game. Looks at the folder at most every PollSeconds.
    bool Poll(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

private:
    std::filesystem::path _flag;
    std::chrono::steady_clock::time_point _lastLook{};
    bool _looked = false;
};

}  // namespace Aquarium::App
