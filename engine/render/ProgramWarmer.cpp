/*
 * Queues the programs that do not use uAmbient with the shader library, leaving SceneRenderer to
 * compile them one a frame.
 */
#include "engine/render/ProgramWarmer.h"

#include <string>
#include <vector>

#include "engine/render/ShaderLibrary.h"

namespace engine {

void ProgramWarmer::Start() {
    ShaderLibrary& library = ShaderLibrary::Get();
    std::vector<std::string> names = library.Names();
    std::erase_if(names, [&](const std::string& name) { return library.Find(name)->Uses("uAmbient"); });
    library.Warm(names);
}

}  // namespace engine
