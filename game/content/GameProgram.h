#pragma once
// The program: parses the command line, opens the data folder's stores, builds the runtime,
// registers the content and runs the frame loop until the player quits or --frames is reached.
#include <string>
#include <vector>

#include "engine/resources/FileSystem.h"

namespace Aquarium::Content {

class GameProgram {
public:
    /// Runs the game with the arguments after the program name; returns the exit code
    /// (0 normal, 1 a failure the player can meet, 2 a bad command line).
    static int Run(const std::vector<std::string>& args);
    /// The same with a host's file roots: every file the game opens lies under them (a data root
    /// given here wins over --data-dir and the desktop's folder).
    static int Run(const std::vector<std::string>& args, const engine::FileSystem& host);
};

}  // namespace Aquarium::Content
