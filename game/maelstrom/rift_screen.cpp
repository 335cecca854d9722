/*
 * Joins the descent's rules to the stage screen: it shows their state on the HUD and turns their
 * signals into banners, boon offers and notices. The constructor creates the rules, gives them to
 * the battle and connects the signals; the first on_ready builds the HUD parts, installs the run
 * layers and then resumes a saved descent. A boon offer wanted during a pause is remembered and
 * opened by process() later. When the picker closes, the due flags are cleared and the rules save.
 * A defeat closes the open panels, stops processing and shows the results card.
 */
#include "game/maelstrom/rift_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/input/input_events.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/battle/zone_boss.h"
#include "game/battle_ui/lives_meter.h"
#include "game/battle_ui/start_wave_button.h"
#include "game/data/rift_tide.h"
#include "game/data/run_modifiers.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/kit/hud_chip.h"
#include "game/kit/ui_settings.h"
#include "game/maelstrom/mutation_banner.h"
#include "game/maelstrom/resume_notice.h"
#include "game/maelstrom/rift_boon_ledger.h"
#include "game/maelstrom/rift_boon_picker.h"
#include "game/maelstrom/rift_results.h"
#include "game/maelstrom/rift_tower_roster.h"

namespace game {

namespace {

// Works byte by byte. The unsigned char matters: toupper is undefined for the negative values a
// plain char may hold.
std::string capitals(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

RiftScreen::RiftScreen(StageSettings settings, ScreenContext context, RiftRules::SeedSource seed_source)
    : StageScreen(std::move(settings), std::move(context), "RiftScreen") {
    auto rules = std::make_unique<RiftRules>(std::move(seed_source));
    // Taken before the move: the battle owns the rules from the next line on, and rift_ is a plain
    // pointer that is good only as long as the battle keeps them.
    rift_ = rules.get();
    battle().set_rules(std::move(rules));
    // The depth record rises at a wave's end; the readout follows it into the break.
    battle().break_started.connect([this](double, bool) { update_lives_label(); }, this);
    rift_->wave_opened.connect([this](int wave) { announce_mutations(wave); }, this);
    rift_->offer_wanted.connect([this] { offer_boons(); }, this);
    // A question the rules can ask, not a signal; a picker that is already closing counts as not
    // showing.
    rift_->offer_showing = [this] { return boon_picker() != nullptr; };
    rift_->descent_resumed.connect([this](int penalty) { on_descent_resumed(penalty); }, this);
    rift_->tide_set.connect(
        [this](int) {
            refresh_tide_nameplate();
            refresh_tide_look();
        },
        this);
}

RiftScreen::~RiftScreen() = default;

void RiftScreen::on_ready() {
    // on_ready can run more than once, and only the first run may build the chips, the roster and
    // the connections. The flag is raised before the base call, so the later test uses the value
    // from the start of this run.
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
    build_roster();
    // Runs after the chips exist, so the boon chip already follows the stack. Setting the tide
    // emits tide_set, and through it the nameplate gets its first tide line.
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
    // Comes after the HUD parts and the run layers, because on_descent_resumed refreshes the
    // meters and the chips and may queue an offer.
    rift_->resume_saved_descent(b);
    rift_->play_level_music(b);
    attach_tips();
}

void RiftScreen::process(double dt_sec) {
    StageScreen::process(dt_sec);
    // Holds the offer until the tree runs again. The flag is dropped before the call, since
    // offer_boons may raise it anew.
    if (pending_boon_offer_ && !(tree() && tree()->paused())) {
        pending_boon_offer_ = false;
        offer_boons();
    }
}

// ---- the chips, the nameplate's tide line and the banner -----------------------------------

void RiftScreen::build_run_chips() {
    engine::Control* hud = hud_layer();
    auto* bar = hud ? hud->find<engine::Control>("Hud", false) : nullptr;
    // Without the bar none of the rest is made, neither the stats card's hook nor the banner. Past
    // this line hud is known not to be null.
    if (!bar) return;
    engine::PanelContainer& mutations = *add_made(*bar, make_chip());
    bar->move_child(mutations, 0);
    mutation_chip_ = engine::NodeRef<engine::PanelContainer>(mutations);

    std::unique_ptr<engine::PanelContainer> made = make_chip();
    made->set_name("BoonChip");
    if (auto* caption = made->get_node_as<engine::Label>("Readout/Caption"))
        caption->set_text(DesktopHotkeys::enabled(*this) ? "YOUR BOONS  \u00b7  B" : "YOUR BOONS");
    engine::PanelContainer& boons = *add_made(*bar, std::move(made));
    auto& open = boons.add_child<engine::Button>("", "Open");
    open.set_flat(true);
    open.set_focus_mode(engine::FocusMode::None);
    open.set_tooltip_text("Every boon held and what they add up to");
    // The plain pointer stays good in the hover handlers because the button is a child of this
    // chip and does not outlive it.
    engine::PanelContainer* chip = &boons;
    open.mouse_entered.connect(
        [chip] {
            chip->set_modulate(engine::Color(CHIP_HOVER_BRIGHTNESS, CHIP_HOVER_BRIGHTNESS, CHIP_HOVER_BRIGHTNESS));
        },
        this);
    open.mouse_exited.connect([chip] { chip->set_modulate(engine::Color(1, 1, 1)); }, this);
    open.pressed.connect([this] { open_boon_ledger(nullptr); }, this);
    // Both chips are moved to the front in turn, so the boons, moved last, stand before the
    // mutations.
    bar->move_child(boons, 0);
    boons.show();
    boon_chip_ = engine::NodeRef<engine::PanelContainer>(boons);
    refresh_boon_chip();
    // Any change of the stack recounts, so no caller has to refresh the chip after a boon is
    // taken.
    if (RunModifiers* mods = battle().run_mods()) mods->changed.connect([this] { refresh_boon_chip(); }, this);

    if (battle_ui::TowerStatsPanel* card = tower_stats_panel())
        card->auto_overcharge_toggled.connect(
            [this, card](BasicTower& tower) {
                rift_->on_auto_overcharge_toggled(battle(), tower);
                // Refreshed after the rules have acted, so the card shows the state the toggle led
                // to.
                card->refresh();
            },
            this);
    mutation_banner_ = engine::NodeRef<MutationBanner>(hud->add_child<MutationBanner>());
}

// Counts stacks, not different boons: one held twice and another held once read "3 HELD". The
// results card counts the same run as 2.
void RiftScreen::refresh_boon_chip() {
    engine::PanelContainer* chip = boon_chip_.get();
    const RunModifiers* mods = battle().run_mods();
    auto* line = chip ? chip->get_node_as<engine::Label>("Readout/Names") : nullptr;
    if (!line) return;
    int held = 0;
    if (mods)
        for (const auto& [id, stacks] : mods->boon_stacks()) held += stacks;
    line->set_text(held == 0 ? std::string("NONE YET  \u203a") : fmt::format("{} HELD  \u203a", held));
}

void RiftScreen::refresh_mutation_chip() {
    update_chip(mutation_chip_.get(), rift_->active_mutations(battle()), rift_->mutation_waves_left(battle()));
}

// Uses up the rules' last roll. It is cleared even when there is no banner, so an old roll is not
// announced at a later wave; the chip is refreshed whether or not anything was rolled.
void RiftScreen::announce_mutations(int) {
    if (!rift_->rolled_this_wave.empty() && mutation_banner_) mutation_banner_->show_mutations(rift_->rolled_this_wave);
    rift_->rolled_this_wave.clear();
    refresh_mutation_chip();
}

// The banner appears only if at least one id was known, but the chip is refreshed either way,
// since an empty list changes the stack too.
void RiftScreen::set_mutations_by_id(const std::vector<std::string>& ids) {
    const std::vector<rift_mutation_data::Mutation> rows = rift_->set_mutations_by_id(battle(), ids);
    if (!rows.empty() && mutation_banner_) mutation_banner_->show_mutations(rows);
    refresh_mutation_chip();
}

void RiftScreen::refresh_tide_nameplate() {
    engine::Control* hud = hud_layer();
    auto* column = hud ? hud->find<engine::Control>("MapNameplate/Content") : nullptr;
    if (!column) return;
    // Made on the first call that finds the nameplate, then reused, so repeated tide changes do
    // not pile up labels.
    if (!tide_label_) {
        engine::Label& line = readout_line(*column, "TideLabel", "", TIDE_LINE_SIZE, palette::RIFT_RIM);
        tide_label_ = engine::NodeRef<engine::Label>(line);
    }
    engine::Label& line = *tide_label_;
    const rift_tide::TideRow& row = rift_tide::tide(rift_->tide_number);
    // No tide hides the line but keeps the label, ready for a later tide.
    if (row.empty()) {
        line.hide();
        return;
    }
    line.set_text(capitals(rift_tide::title(rift_->tide_number)));
    line.add_theme_color_override("font_color", rift_tide::accent_color(row.accent, palette::RIFT_RIM));
    line.show();
}

// Refreshes the whole readout, not just the lives: the wave line, the depth record and the
// mutation chip too. It runs on the first on_ready, at each break and after a resume.
void RiftScreen::update_lives_label() {
    const BattleState& state = battle().state();
    if (battle_ui::LivesMeter* meter = lives_meter()) meter->set_lives(state.lives);
    if (engine::Label* label = wave_label()) {
        const ZoneBoss* boss = battle().active_boss();
        // A boss queued for deletion counts as gone. Before the first wave the index is 0 and is
        // raised to 1, so the label reads "Wave 01".
        label->set_text(boss && !boss->is_queued_for_deletion()
                            ? std::string("RIFT BOSS")
                            : fmt::format("Wave {:02d}", std::max(state.wave_index, 1)));
    }
    if (engine::Label* detail = wave_detail()) {
        const int best = battle().services().rift_best_wave();
        // A record of 7 reads "07"; a best of 0 means there is no earlier descent to name.
        detail->set_text(best > 0 ? fmt::format("DEEPEST DESCENT  {:02d}", best) : std::string("FIRST DESCENT"));
    }
    refresh_mutation_chip();
}

void RiftScreen::input(engine::InputEvent& ev) {
    StageScreen::input(ev);
    // A pause event saves as well as a close request, because a system may end a paused app
    // without sending a close.
    if (const auto* window = dynamic_cast<const engine::WindowEvent*>(&ev))
        if (window->kind == engine::WindowEventKind::CloseRequest || window->kind == engine::WindowEventKind::Pause)
            rift_->save_on_close(battle());
}

// ---- the boon offer and the ledger ---------------------------------------------------------

RiftBoonPicker* RiftScreen::boon_picker() const {
    auto* picker = dynamic_cast<RiftBoonPicker*>(find_node(RiftBoonPicker::NAME, false));
    // A picker on its way out is reported as none, so dismiss_offer does not close it twice and
    // the ledger does not take it for an open offer.
    return picker && !picker->closing() ? picker : nullptr;
}

RiftBoonLedger* RiftScreen::boon_ledger() const {
    auto* ledger = dynamic_cast<RiftBoonLedger*>(find_node(RiftBoonLedger::NAME, false));
    return ledger && !ledger->is_queued_for_deletion() ? ledger : nullptr;
}

void RiftScreen::offer_boons() {
    const BattleState& state = battle().state();
    // Looks for the node itself and not through boon_picker(), so a picker still closing also
    // blocks a second one.
    if (state.level_over || state.nuclear_pending || find_node(RiftBoonPicker::NAME, false)) return;
    // Only remembered here; process() calls again once the tree runs, and the checks above are
    // then made anew, so an offer put off past the level's end does not open.
    if (tree() && tree()->paused()) {
        pending_boon_offer_ = true;
        return;
    }
    close_field_panels();
    auto picker = std::make_unique<RiftBoonPicker>();
    // The picker is handed the descent's own generator, so its cards follow from the seed. A
    // descent with no wave survived yet is offered as wave 1.
    picker->setup(*this, std::max(rift_->waves_survived, 1), rift_->rift_rng);
    // Both are needed: the herald has fallen, and the tide still has a relic the run does not
    // hold.
    if (const Boon& relic = rift_->tide_relic(battle()); rift_->relic_due && !relic.empty())
        picker->offer_relic(relic, rift_->relic_accent());
    picker->closed.connect([this] { on_boon_picker_closed(); }, this);
    add_child_node(std::move(picker));
}

void RiftScreen::on_boon_picker_closed() {
    // Both flags drop before the save, so what is saved there no longer has this offer due; a
    // resume would otherwise open it again.
    rift_->boon_offer_due = false;
    rift_->relic_due = false;
    rift_->save_after_offer(battle());
}

void RiftScreen::on_descent_resumed(int penalty) {
    const BattleState& state = battle().state();
    // The meter's full size is the larger of the two counts. Starting at 20 and resumed at 12 it
    // shows 12 of 20; resumed at 23 it grows to 23.
    if (battle_ui::LivesMeter* meter = lives_meter())
        meter->setup(std::max(state.starting_lives, state.lives), state.lives);
    update_lives_label();
    refresh_boon_chip();
    if (engine::Control* hud = hud_layer()) hud->add_child<ResumeNotice>(state.wave_index, penalty);
    // At the end of the frame, from the restored generator: the cards the descent was left with.
    if (rift_->boon_offer_due) call_deferred([this] { offer_boons(); });
}

void RiftScreen::dismiss_offer() {
    if (RiftBoonPicker* picker = boon_picker()) picker->dismiss();
}

void RiftScreen::open_boon_ledger(engine::Control* return_focus) {
    const BattleState& state = battle().state();
    if (state.level_over || state.nuclear_pending || boon_ledger()) return;
    // A pause normally blocks the ledger, but not while an offer is open, so the player can look
    // through the held boons before choosing. The field panels are left alone then, as offer_boons
    // has already closed them.
    const bool over_offer = boon_picker() != nullptr;
    if (tree() && tree()->paused() && !over_offer) return;
    if (!over_offer) close_field_panels();
    auto ledger = std::make_unique<RiftBoonLedger>();
    LedgerContext seen;
    seen.mods = battle().run_mods();
    seen.wave = state.wave_index;
    seen.mutation_waves_left = rift_->mutation_waves_left(battle());
    seen.over_offer = over_offer;
    seen.desktop_hotkeys = DesktopHotkeys::enabled(*this);
    ledger->setup(seen, return_focus);
    add_child_node(std::move(ledger));
}

// ---- the roster and the overcharge hotkeys --------------------------------------------------

void RiftScreen::build_roster() {
    // Set before the early return, so the rules know the device even when no roster can be built.
    rift_->touch_device = widgets.touch;
    engine::Control* hud = hud_layer();
    UiSettings* ui = battle().services().ui_settings();
    if (!hud || !ui) return;
    auto made = std::make_unique<TowerRoster>(*ui, widgets.touch);
    made->setup(*this);
    // Taken before the move below; the roster itself stays where it is in memory, so the reference
    // holds.
    TowerRoster& roster = *made;
    hud->add_child_node(std::move(made));
    // Taking the card's index puts the roster just before it among the HUD's children. This is
    // done only when the card sits directly under the HUD, since otherwise its index belongs to
    // another parent.
    if (battle_ui::TowerStatsPanel* card = tower_stats_panel(); card && card->parent() == hud)
        hud->move_child(roster, card->index_in_parent());
    roster_ = engine::NodeRef<TowerRoster>(roster);
    // The stage screen opened the card already; while picking, the click is the group's instead.
    battle().tower_built.connect(
        [this](BasicTower& tower, TowerPlot&) {
            // Each new tower gets its own click handler, which looks the roster up at click time
            // and does nothing unless a group is being picked.
            tower.tower_clicked.connect(
                [this](BasicTower& clicked) {
                    TowerRoster* picker = roster_.get();
                    if (!picker || !picker->picking()) return;
                    close_tower_stats();
                    picker->toggle_pick(clicked);
                },
                this);
        },
        this);
}

// Nullopt means there is no roster at all; an empty list means there is one with nothing picked.
std::optional<std::vector<engine::Node*>> RiftScreen::roster_picked() const {
    const TowerRoster* roster = roster_.get();
    if (!roster) return std::nullopt;
    std::vector<engine::Node*> group;
    for (BasicTower* tower : roster->picked_towers()) group.push_back(tower);
    return group;
}

int RiftScreen::surge_all_ready(const std::vector<engine::Node*>& group) {
    std::vector<BasicTower*> towers;
    for (engine::Node* node : group)
        if (auto* tower = dynamic_cast<BasicTower*>(node)) towers.push_back(tower);
    // A group holding only other nodes stops here. Passed on as an empty list, it would look the
    // same as a call with no group given.
    if (!group.empty() && towers.empty()) return 0;
    return rift_->surge_all_ready(battle(), towers);
}

// ---- the end -------------------------------------------------------------------------------

void RiftScreen::on_ended(BattleOutcome outcome) {
    // Only a defeat gets the rift's own ending; every other outcome is left to the base screen.
    if (outcome != BattleOutcome::Defeat) {
        StageScreen::on_ended(outcome);
        return;
    }
    close_tower_menu();
    close_tower_stats();
    show_start_wave_plate(false);
    dismiss_offer();
    // With processing off, process() no longer runs, so an offer put off by a pause cannot open
    // behind the results.
    set_process_mode(engine::ProcessMode::Disabled);
    show_results();
}

void RiftScreen::show_results() {
    // The card is shown once; a second call leaves the first card and its figures alone.
    if (results_) return;
    BattleServices& records = battle().services();
    auto card = std::make_unique<RiftResults>(context());
    RiftResults& shown = *card;
    add_child_node(std::move(card));
    results_ = engine::NodeRef<RiftResults>(shown);
    // A descent without a tide skips this, so the card gets no tide title or record.
    if (const int tide = rift_->tide_number; tide > 0)
        shown.set_tide(rift_tide::title(tide), records.tide_best(tide), rift_->new_tidemark,
                       rift_tide::accent_color(rift_tide::tide(tide).accent, palette::RIFT_GOLD));
    const RunModifiers* mods = battle().run_mods();
    // The boon figure is the number of different boons, without their stacks, and 0 when there is
    // no modifier stack.
    shown.show_result(rift_->waves_survived, records.rift_best_wave(), rift_->new_best, rift_->run_shards_earned,
                      battle().settings().starting_gold, mods ? static_cast<int>(mods->boon_stacks().size()) : 0,
                      records.rift_best_wave_legacy());
}

// One line for a finished or abandoned descent; any outcome other than a defeat is written as
// "left".
std::string descent_summary(const RiftScreen& level) {
    const RiftRules& rules = level.rift();
    return fmt::format("Descent summary: waves survived {} | lives lost {} | kills {} | shards earned {} | outcome {}",
                       rules.waves_survived, level.battle().state().lives_lost_this_run, level.kills(),
                       rules.run_shards_earned, level.outcome() == BattleOutcome::Defeat ? "defeat" : "left");
}

}  // namespace game
