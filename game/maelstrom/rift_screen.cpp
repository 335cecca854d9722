#include "game/maelstrom/rift_screen.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/timer.h"
#include "engine/input/input_events.h"
#include "engine/ui/label.h"
#include "game/battle/zone_boss.h"
#include "game/battle_ui/lives_meter.h"
#include "game/battle_ui/start_wave_button.h"
#include "game/data/rift_tide.h"
#include "game/data/run_modifiers.h"
#include "game/maelstrom/rift_results.h"

namespace game {

RiftScreen::RiftScreen(StageSettings settings, ScreenContext context, RiftRules::SeedSource seed_source)
    : StageScreen(std::move(settings), std::move(context), "RiftScreen") {
    auto rules = std::make_unique<RiftRules>(std::move(seed_source));
    rift_ = rules.get();
    battle().set_rules(std::move(rules));
    // The depth record rises at a wave's end; the readout follows it into the break.
    battle().break_started.connect([this](double, bool) { update_lives_label(); }, this);
    rift_->wave_opened.connect([this](int wave) { announce_mutations(wave); }, this);
}

void RiftScreen::on_ready() {
    const bool first = !readied_;
    readied_ = true;
    if (first) {
        set_backdrop();
        draw_lanes();
    }
    StageScreen::on_ready();
    if (!first) return;
    Battle& b = battle();
    build_run_chips();
    rift_->install_run_layers(b);
    add_stonework();
    if (engine::Control* hud = hud_layer())
        if (auto* zone_line = hud->find<engine::Label>("MapNameplate/Content/ZoneLabel"))
            zone_line->set_text(ZONE_LINE);
    update_lives_label();
    if (battle_ui::StartWaveButton* face = start_wave_face(); face && auto_start_timer()) {
        const double wait = auto_start_timer()->wait_time_sec();
        face->update_countdown(1, 0, wait, wait);
    }
    rift_->resume_saved_descent(b);
    rift_->play_level_music(b);
    attach_tips();
}

void RiftScreen::update_lives_label() {
    const BattleState& state = battle().state();
    if (battle_ui::LivesMeter* meter = lives_meter()) meter->set_lives(state.lives);
    if (engine::Label* label = wave_label()) {
        const ZoneBoss* boss = battle().active_boss();
        label->set_text(boss && !boss->is_queued_for_deletion()
                            ? std::string("RIFT BOSS")
                            : fmt::format("Wave {:02d}", std::max(state.wave_index, 1)));
    }
    if (engine::Label* detail = wave_detail()) {
        const int best = battle().services().rift_best_wave();
        detail->set_text(best > 0 ? fmt::format("DEEPEST DESCENT  {:02d}", best) : std::string("FIRST DESCENT"));
    }
}

void RiftScreen::input(engine::InputEvent& ev) {
    StageScreen::input(ev);
    if (const auto* window = dynamic_cast<const engine::WindowEvent*>(&ev))
        if (window->kind == engine::WindowEventKind::CloseRequest || window->kind == engine::WindowEventKind::Pause)
            rift_->save_on_close(battle());
}

void RiftScreen::on_ended(BattleOutcome outcome) {
    if (outcome != BattleOutcome::Defeat) {
        StageScreen::on_ended(outcome);
        return;
    }
    close_tower_menu();
    close_tower_stats();
    show_start_wave_plate(false);
    dismiss_offer();
    set_process_mode(engine::ProcessMode::Disabled);
    show_results();
}

void RiftScreen::show_results() {
    if (results_) return;
    BattleServices& records = battle().services();
    auto card = std::make_unique<RiftResults>(context());
    RiftResults& shown = *card;
    add_child_node(std::move(card));
    results_ = engine::NodeRef<RiftResults>(shown);
    if (const int tide = records.current_tide(); tide > 0)
        shown.set_tide(rift_tide::title(tide), records.tide_best(tide), false,
                       rift_tide::accent_color(rift_tide::tide(tide).accent, palette::RIFT_GOLD));
    const RunModifiers* mods = battle().run_mods();
    shown.show_result(rift_->waves_survived, records.rift_best_wave(), rift_->new_best, rift_->run_shards_earned,
                      battle().settings().starting_gold, mods ? static_cast<int>(mods->boon_stacks().size()) : 0,
                      records.rift_best_wave_legacy());
}

std::string descent_summary(const RiftScreen& level) {
    const RiftRules& rules = level.rift();
    return fmt::format("Descent summary: waves survived {} | lives lost {} | kills {} | shards earned {} | outcome {}",
                       rules.waves_survived, level.battle().state().lives_lost_this_run, level.kills(),
                       rules.run_shards_earned, level.outcome() == BattleOutcome::Defeat ? "defeat" : "left");
}

}  // namespace game
