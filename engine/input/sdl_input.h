// Turns SDL's events into the runtime's typed input events. Keeps the little state
// that needs: which finger has which touch index, and the window size that touch
// positions are scaled by.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/core/math.h"

union SDL_Event;

namespace engine {

class SdlInput {
public:
    // Window size in pixels; SDL gives touch positions as fractions of it.
    void set_window_size(Vec2 size_px) { window_size_ = size_px; }

    // Appends the events made from e (none for events of no interest; a wheel
    // step gives a press and a release).
    void translate(const SDL_Event& e, std::vector<std::unique_ptr<InputEvent>>& out);

    // Fingers currently down.
    std::size_t touch_count() const { return fingers_.size(); }

private:
    int touch_index_for(std::int64_t finger, bool claim);
    void release_finger(std::int64_t finger);

    Vec2 window_size_{1920.0, 1080.0};
    std::vector<std::pair<std::int64_t, int>> fingers_;  // (SDL finger id, index)
};

// Whether a touch screen is attached, as SDL reports it.
bool sdl_touch_screen_present();
// A touch device is a build with the mobile feature or a machine with a touch screen.
bool is_touch_device(bool mobile_feature, bool (*touch_screen_present)() = sdl_touch_screen_present);

}  // namespace engine
