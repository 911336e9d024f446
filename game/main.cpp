#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "game/content/GameProgram.h"

int main(int argc, char** argv) {
    // Last resort for an exception thrown where it cannot be caught (a destructor, a thread):
    // one line and a failure status, not an abort with a core dump.
    std::set_terminate([] {
        std::fputs("ondelle: stopped by an unexpected error that could not be handled\n", stderr);
        std::_Exit(1);
    });
    try {
        return Aquarium::Content::GameProgram::Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ondelle: stopped by an unexpected error: %s\n", e.what());
    } catch (...) {
        std::fputs("ondelle: stopped by an unexpected error\n", stderr);
    }
    return 1;
}
