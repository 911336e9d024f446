#include <string>
#include <vector>

#include "game/content/GameProgram.h"

int main(int argc, char** argv) {
    return Aquarium::Content::GameProgram::Run(std::vector<std::string>(argv + 1, argv + argc));
}
