#include "game/services/window_video_backend.h"

#include <cmath>

namespace game {

namespace {

int whole(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

PixelRect WindowVideoBackend::usable_area(int monitor) const {
    const engine::Rect2 r = window_.monitor_usable_rect(monitor);
    return {whole(r.position.x), whole(r.position.y), whole(r.size.x), whole(r.size.y)};
}

PixelRect WindowVideoBackend::full_area(int monitor) const {
    const engine::Rect2 r = window_.monitor_rect(monitor);
    return {whole(r.position.x), whole(r.position.y), whole(r.size.x), whole(r.size.y)};
}

PixelSize WindowVideoBackend::window_size() const {
    const engine::Vec2 s = window_.size();
    return {whole(s.x), whole(s.y)};
}

void WindowVideoBackend::set_fullscreen(bool exclusive) {
    window_.set_mode(exclusive ? engine::WindowMode::Fullscreen : engine::WindowMode::Borderless);
}

void WindowVideoBackend::set_window_rect(const PixelRect& rect) {
    // Each change waits on the window system (SDL waits for the move or resize to be seen):
    // a window already there is left as it is.
    const PixelSize size = window_size();
    if (size.w != rect.w || size.h != rect.h) window_.set_size(rect.w, rect.h);
    const engine::Vec2 at = window_.position();
    if (whole(at.x) != rect.x || whole(at.y) != rect.y) window_.set_position(rect.x, rect.y);
}

void WindowVideoBackend::set_vsync(VsyncMode mode) {
    switch (mode) {
        case VsyncMode::Off:
            window_.set_vsync(engine::VsyncMode::Off);
            return;
        case VsyncMode::Adaptive:
            window_.set_vsync(engine::VsyncMode::Adaptive);
            return;
        case VsyncMode::On:
            break;
    }
    window_.set_vsync(engine::VsyncMode::On);
}

void WindowVideoBackend::set_mouse_confined(bool confined) {
    window_.set_mouse_confined(confined);
    // A free pointer is also a visible one.
    if (!confined) window_.set_cursor_visible(true);
}

}  // namespace game
