// Kept apart from window.cpp: the X headers define names (None, Always, Window) that clash
// with the engine's own.
#include "engine/render/x11_drawable.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/glx.h>

namespace engine {

std::optional<std::pair<int, int>> x11_drawable_size(SDL_Window* window) {
    if (!window) return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    Display* display = info.info.x11.display;
    if (!display || !epoxy_has_glx(display)) return std::nullopt;
    const GLXDrawable drawable = glXGetCurrentDrawable();
    // Only the drawable of this window: another context may be current.
    if (drawable == 0 || drawable != info.info.x11.window) return std::nullopt;
    unsigned int w = 0, h = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
    if (w == 0 || h == 0) return std::nullopt;
    return std::make_pair(static_cast<int>(w), static_cast<int>(h));
}

}  // namespace engine
