// The bare page again, through the SDL2 built for the browser: an OpenGL ES 3.0 context (WebGL 2)
// from SDL, cleared and swapped once a browser frame. Shows that SDL's browser backend, its GL
// context and the main-loop callback work before any engine code is involved.
#include <SDL.h>
#include <SDL_opengles2.h>
#include <emscripten.h>
#include <stdio.h>

// Same colour as bare.js, so both pages are checked alike.
static const int kClear[3] = {51, 102, 153};
static SDL_Window* window;
static int frames;

// What the page's tests read, in the same window.bare object bare.js fills.
EM_JS(void, bare_begin, (int r, int g, int b), {
    window.bare = {clear : [ r, g, b ], frames : 0, version : null, error : null, pixel : null};
});
EM_JS(void, bare_first_frame, (int r, int g, int b, int a), {
    window.bare.pixel = [ r, g, b, a ];
    window.bare.firstFrameMs = performance.now();
});
EM_JS(void, bare_frames, (int n), { window.bare.frames = n; });
EM_JS(void, bare_version, (const char* v), { window.bare.version = UTF8ToString(v); });
EM_JS(void, bare_error, (const char* what, const char* why),
      { window.bare.error = window.bare.error || (UTF8ToString(what) + ': ' + UTF8ToString(why)); });

static void frame(void) {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (frames == 0) {
        unsigned char px[4] = {0, 0, 0, 0};
        glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        bare_first_frame(px[0], px[1], px[2], px[3]);
    }
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        char code[16];
        snprintf(code, sizeof code, "0x%x", err);
        bare_error("GL error", code);
    }
    SDL_GL_SwapWindow(window);
    ++frames;
    bare_frames(frames);
}

static void fail(const char* what) { bare_error(what, SDL_GetError()); }

int main(void) {
    bare_begin(kClear[0], kClear[1], kClear[2]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fail("SDL_Init");
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window = SDL_CreateWindow("bare", 0, 0, 320, 240, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window) {
        fail("SDL_CreateWindow");
        return 1;
    }
    if (!SDL_GL_CreateContext(window)) {
        fail("SDL_GL_CreateContext");
        return 1;
    }
    bare_version((const char*)glGetString(GL_VERSION));
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
