// The yardstick of first_frame_bench: a bare SDL window with a GL context, cleared and swapped
// once, in a program that links SDL and the GL loader alone, so that it pays none of the game's
// libraries. Its window is the one the game opens on every start, first or returning: the size of
// the game's default window settings (the video settings move and size it only after the first
// frame), with the flags engine::Window::open gives a shown window that is not full screen.
// Writes one byte to the descriptor in FIRST_FRAME_PIPE once the frame is presented.
#include <SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdlib>

// Only the settings' defaults are read: nothing of the engine is linked.
#include "engine/render/window.h"

int main(int, char**) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const engine::WindowSettings game;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, game.width, game.height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 1;
    SDL_GLContext gl = SDL_GL_CreateContext(w);
    if (!gl) return 1;
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(w);
    glFinish();
    if (const char* fd = std::getenv("FIRST_FRAME_PIPE")) {
        const char byte = 1;
        (void)!write(std::atoi(fd), &byte, 1);
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
