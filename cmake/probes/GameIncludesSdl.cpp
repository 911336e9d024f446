// Built only by the layer test, which expects this to fail to compile: code of the game's layers
// does not see the engine's backends (SDL here; GL, SQLite and libcurl likewise).
#include <SDL.h>

int LayerProbe() { return SDL_GetTicks() > 0; }
