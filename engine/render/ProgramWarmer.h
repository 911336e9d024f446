#pragma once
// Put into a scene whose first frame is the one that must come quickly (the game's tank after the
// loading screen): from the frame after the one it starts in, the renderer compiles the programs
// nobody has drawn yet, one a frame, so that no later first use stalls a frame. Lit programs are
// left to their first draw: they are compiled for the light counts of the view that draws them.
#include "engine/core/Component.h"

namespace engine {

class ProgramWarmer : public Component {
protected:
    void Start() override;
};

}  // namespace engine
