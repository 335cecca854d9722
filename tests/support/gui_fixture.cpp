/*
 * Sends each click or key tap to the Gui as a press followed by a release, and sizes the stage for
 * it.
 */
#include "support/gui_fixture.h"

#include "engine/ui/gui_event.h"

namespace test_support {

bool click(engine::Gui& gui, engine::Vec2 p) {
    using engine::GuiEvent;
    const bool down = gui.handle(GuiEvent::mouse_button(p, engine::GuiMouseButton::Left, true));
    // The release goes out even when the press wasn't taken, and its own result is dropped.
    gui.handle(GuiEvent::mouse_button(p, engine::GuiMouseButton::Left, false));
    return down;
}

bool tap_key(engine::Gui& gui, SDL_Keycode k, bool shift) {
    using engine::GuiEvent;
    const bool taken = gui.handle(GuiEvent::key_event(k, true, shift));
    gui.handle(GuiEvent::key_event(k, false, shift));
    return taken;
}

GuiStage::GuiStage(engine::Vec2 viewport) {
    gui.set_viewport_size(viewport);
    screen.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // Ignore lets presses pass through the full-size screen.
    screen.set_mouse_filter(engine::MouseFilter::Ignore);
}

}  // namespace test_support
