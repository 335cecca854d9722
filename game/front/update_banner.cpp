/*
 * Turns the updater's state into one button: its text, whether it can be pressed and whether it
 * shows at all. The updater's changed signal leads to refresh, and a press leads back to the
 * updater through a switch over the same states. The banner keeps no state of its own, so the two
 * switches must be kept in step.
 */
#include "game/front/update_banner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/control.h"
#include "game/kit/field_guide_style.h"
#include "game/services/ui_sound_manager.h"
#include "game/services/update_manager.h"

namespace game {

// Only a reference to the updater is kept, so it must outlive the banner. The button starts hidden
// and appears when refresh finds a state worth showing.
UpdateBanner::UpdateBanner(UpdateManager& updates) : engine::Button({}, NAME), updates_(updates) {
    // The version on it comes from the update host: shown as it is, in every language.
    set_auto_translate(engine::AutoTranslate::Disabled);
    field_guide_style::art_button(*this, "scroll", FONT_SIZE);
    set_custom_minimum_size({MIN_WIDTH, MIN_HEIGHT});
    set_meta(std::string(UISoundManager::META_KEY), std::string(UISoundManager::DEFAULT_CUE));
    hide();
    pressed.connect([this] { on_banner_pressed(); }, this);
    updates_.changed.connect([this] { refresh(); }, this);
}

UpdateBanner& UpdateBanner::install(engine::Control& host, UpdateManager& updates) {
    auto& banner = host.add_child<UpdateBanner>(updates);
    // Refreshing before the check shows an offer found earlier at once; later results arrive
    // through changed.
    banner.refresh();
    updates.check();
    return banner;
}

void UpdateBanner::refresh() {
    using State = UpdateManager::State;
    switch (updates_.state()) {
        case State::AVAILABLE:
            set_text(
                fmt::format("UPDATE TO {}  ({})", updates_.offered_version(), size_text(updates_.offered_bytes())));
            set_disabled(false);
            show();
            break;
        case State::DOWNLOADING:
            set_text(fmt::format("DOWNLOADING  {}%", percent(updates_.progress())));
            set_disabled(true);
            show();
            break;
        case State::READY:
            set_text("RESTART TO UPDATE");
            set_disabled(false);
            show();
            break;
        case State::FULL_REINSTALL:
            set_text("NEW VERSION AVAILABLE");
            set_disabled(false);
            show();
            break;
        default:
            // Checking, nothing new or a failure: the title says nothing about updates.
            hide();
            break;
    }
}

// 400 bytes round to 0 and read "1 KB", 999,999 read "1000 KB" and 1,000,000 read "1.0 MB".
std::string UpdateBanner::size_text(std::int64_t bytes) {
    if (bytes < 1'000'000) {
        const auto kb = static_cast<std::int64_t>(std::llround(static_cast<double>(bytes) / 1000.0));
        return fmt::format("{} KB", std::max<std::int64_t>(kb, 1));
    }
    return fmt::format("{:.1f} MB", static_cast<double>(bytes) / 1'000'000.0);
}

// Out of range progress is clamped, so 1.2 reads 100, while 0.999 still reads 99.
int UpdateBanner::percent(double progress) {
    // A hair of slack so 0.29 (stored as 0.28999...) reads 29, as the player expects.
    const double p = std::clamp(progress, 0.0, 1.0) * 100.0;
    return static_cast<int>(std::floor(p + 1e-9));
}

void UpdateBanner::on_banner_pressed() {
    using State = UpdateManager::State;
    // The state is read at the press, not remembered from the last refresh.
    switch (updates_.state()) {
        case State::AVAILABLE:
            updates_.download();
            break;
        case State::READY:
            updates_.restart();
            break;
        case State::FULL_REINSTALL:
            updates_.open_download_page();
            break;
        default:
            break;
    }
}

}  // namespace game
