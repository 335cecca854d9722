// The descent's side of the developer menu's Rift page and the Towers page's overcharge row.
#include <spdlog/spdlog.h>

#include "engine/core/timer.h"
#include "game/battle/battle.h"
#include "game/battle_ui/start_wave_button.h"
#include "game/data/boon.h"
#include "game/data/rift_mutation_data.h"
#include "game/data/rift_tide.h"
#include "game/data/run_modifiers.h"
#include "game/maelstrom/rift_screen.h"

namespace game {

std::string RiftScreen::dev_tide_title() const { return rift_tide::title(rift_->tide_number); }

std::vector<std::string> RiftScreen::dev_mutation_names() const {
    std::vector<std::string> names;
    for (const rift_mutation_data::Mutation& m : rift_->active_mutations(battle())) names.push_back(m.name);
    return names;
}

// A tide without a relic is refused before any state changes. True means that the relic is now
// due, not that an offer is open, since offer_boons() may hold the offer back or drop it.
bool RiftScreen::dev_offer_relic() {
    if (rift_->tide_relic(battle()).empty()) return false;
    rift_->relic_due = true;
    offer_boons();
    return true;
}

// With no run modifiers nothing is applied, and the chip is refreshed all the same.
void RiftScreen::dev_grant_boon(const Boon& boon) {
    // As a bought card: the stack takes it and the rules hear it (its one-off lives and shards).
    if (RunModifiers* mods = battle().run_mods()) mods->apply_boon(boon.record());
    refresh_boon_chip();
}

void RiftScreen::dev_set_mutation(const std::string& id) {
    if (id.empty()) {
        // An empty id clears the set: it passes an empty list, not a list holding one empty id.
        set_mutations_by_id({});
        return;
    }
    set_mutations_by_id({id});
}

bool RiftScreen::dev_jump_to_wave(int wave) {
    Battle& b = battle();
    if (b.state().wave_in_progress || b.state().level_over || wave < 1) return false;
    // Waves count from 1 here and the index is one less, so a jump to wave 12 stores 11. The index
    // is set first so that the refreshes after it work from the new state.
    b.edit_state().wave_index = wave - 1;
    rift_->sync_mutations_for_wave(b, wave);
    refresh_mutation_chip();
    update_lives_label();
    // The running countdown is only repainted for the new wave; its remaining time is kept, not
    // restarted.
    if (battle_ui::StartWaveButton* face = start_wave_face(); face && auto_start_timer()) {
        engine::Timer& timer = *auto_start_timer();
        face->update_countdown(wave, 0, timer.time_left_sec(), timer.wait_time_sec());
    }
    return true;
}

bool RiftScreen::dev_spawn_cache(engine::Vec2) { return false; }

bool RiftScreen::dev_spawn_wisp() { return false; }

int RiftScreen::dev_surge_ready() { return rift_->surge_all_ready(battle(), {}); }

void RiftScreen::dev_group_auto() { rift_->toggle_auto_all(battle(), {}); }

void RiftScreen::dev_flip_roster() {}

bool RiftScreen::dev_save_now() { return false; }

}  // namespace game
