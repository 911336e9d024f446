#pragma once
// The program: parses the command line, opens the data folder's stores, builds the runtime,
// registers the content and runs its frames until the player quits or --frames is reached.
//
// A frame is a call the host makes: Run is the desktop's blocking caller (Start, then Frame and
// the paced wait until the game is over, then Finish); a browser's frame callback calls Frame on
// a started Session instead, and Finish when the page goes.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/Platform.h"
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

    /// A started game, stepped one frame at a time by its host.
    class Session {
    public:
        ~Session();  // Finish, when the host has not
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        /// One whole frame (see engine::Platform::RunFrame); never sleeps. An error that escapes a
        /// frame ends the game through its quit path. Finished once the game is over: then Finish.
        engine::FrameOutcome Frame();
        /// The desktop's wait after a frame (the pace of the window, or the pause while minimised).
        void WaitAfter(engine::FrameOutcome outcome);
        /// The quit path (OnApplicationQuit: the leave time is noted, the stores flushed), then
        /// everything the game holds is let go. Returns the exit code, as Run does; once.
        int Finish();

    private:
        friend class GameProgram;
        struct State;
        explicit Session(std::unique_ptr<State> state);
        std::unique_ptr<State> _state;  // let go by Finish
        bool _finished = false;
        int _status = 0;
    };

    /// Starts the game ready for its first frame, or returns the exit code of a start that ends at
    /// once (--help, --version, a bad command line, a failure the player can meet).
    static std::variant<std::unique_ptr<Session>, int> Start(const std::vector<std::string>& args);
    static std::variant<std::unique_ptr<Session>, int> Start(const std::vector<std::string>& args,
                                                             const engine::FileSystem& host);
};

}  // namespace Aquarium::Content
