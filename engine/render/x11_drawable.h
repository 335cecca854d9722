// The size of a window's GL drawable as the X server has it. Without a window manager a
// full-screen switch changes the size SDL reports but not the window itself; the server's
// drawable is what the frame really lands in.
#pragma once

#include <optional>
#include <utility>

struct SDL_Window;

namespace engine {

// The drawable of window's current GLX context in pixels; nullopt off X11, without GLX or
// without a current drawable (SDL's own report is the best there is then).
std::optional<std::pair<int, int>> x11_drawable_size(SDL_Window* window);

}  // namespace engine
