/*
 * Makes a button that opens the terms reader, and opens the reader itself: the screen switcher
 * found from the caller builds it, and open_side_screen shows it while the caller is hidden.
 * Ownership of the reader passes from the switcher's result to the side screen.
 */
#include "game/kit/terms_of_use.h"

#include <spdlog/spdlog.h>

#include "engine/ui/button.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/side_screen.h"
#include "game/services/find_service.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/ui_sound_manager.h"

namespace game {

std::unique_ptr<engine::Button> TermsOfUse::make_button(engine::Control& caller, std::string caption) {
    auto button = std::make_unique<engine::Button>(std::move(caption), "TermsButton");
    button->set_auto_translate(engine::AutoTranslate::Disabled);
    button->set_meta(std::string(UISoundManager::META_KEY), "parchment");
    field_guide_style::button(*button, 24);
    button->set_custom_minimum_size({250, 60});
    // The button may outlive caller, so a press first tests this reference and does nothing once
    // caller is gone.
    engine::NodeRef<engine::Control> caller_ref(&caller);
    engine::Button* raw = button.get();
    button->pressed.connect(
        [caller_ref, raw] {
            if (caller_ref) open_for(*caller_ref, raw);
        },
        raw);
    return button;
}

engine::Control* TermsOfUse::open_for(engine::Control& caller, engine::Control* return_focus) {
    // Without a return_focus the caller is the opener, and so the one that gets the focus back.
    engine::Control& opener = return_focus ? *return_focus : caller;
    auto* screens = find_service<ScreenSwitcher>(caller);
    if (!screens) {
        spdlog::warn("TermsOfUse: no screen switcher to make the terms reader");
        return nullptr;
    }
    ScreenSwitcher::MadeScreen made = screens->make_ahead(screen_names::TERMS_OF_USE);
    auto* control = dynamic_cast<engine::Control*>(made.screen.get());
    if (!control) {
        spdlog::warn("TermsOfUse: the terms reader could not be made");
        return nullptr;
    }
    std::unique_ptr<engine::Control> reader(control);
    // For a moment reader and made.screen own the same object; letting go here keeps it from being
    // deleted twice.
    made.screen.release();
    // Beside another screen every way back closes the reader.
    return open_side_screen(std::move(reader), opener, &caller) ? control : nullptr;
}

}  // namespace game
