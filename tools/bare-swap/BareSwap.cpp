// The least a windowed OpenGL program can cost (not part of the game): an SDL window with a GL
// context that clears and swaps at most `fps` times a second (default 60), sleeping between
// frames, until it is closed or `seconds` have passed. A yardstick for the game's idle cost under
// the same display server:
//   bare-swap [WIDTHxHEIGHT] [fps] [seconds]
#include <SDL.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    int width = 540, height = 960;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: bare-swap [WIDTHxHEIGHT] [fps] [seconds]\n");
        return 2;
    }
    const double fps = argc > 2 ? std::atof(argv[2]) : 60.0;
    const double seconds = argc > 3 ? std::atof(argv[3]) : 0.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare-swap: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare-swap", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare-swap: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const auto start = Clock::now();
    auto next = start;
    for (bool running = true; running;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        glClearColor(0.0f, 0.1f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        next += interval;
        const auto now = Clock::now();
        if (next < now) next = now;
        std::this_thread::sleep_until(next);
        if (seconds > 0.0 && std::chrono::duration<double>(now - start).count() >= seconds) running = false;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
