/*
 * Builds simple battle widgets and packs them into a BattleWidgetKit of factories.
 * battle_widget_kit starts from the stand_ins() set and overwrites only the slots for which a
 * BattleWidgetKitService has a factory. The widgets get their state through setup and update calls
 * or the battle's signals, keep much of it in public fields and show it as text or by visibility.
 * Two things are shared with the whole tree: the pause, which the menu and the briefing take
 * through a PauseHold and release on leaving the tree, and the time scale, which the speed button
 * steps and resets.
 */
#include "game/battle/battle_stand_ins.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/ui/label.h"
#include "game/kit/stand_in_screen.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"

namespace game {

namespace {

engine::Label& add_text(engine::Control& owner, std::string text) {
    auto& label = owner.add_child<engine::Label>(std::move(text), "Text");
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    return label;
}

// The stand-ins of the briefing know how many pages each stage has, no more.
int briefing_pages(int stage) {
    static constexpr int GUIDE_PAGES[] = {3, 2, 2, 2, 2};
    if (stage >= 1 && stage <= 5) return GUIDE_PAGES[stage - 1];
    // Picks the first stage of each later block of five: 6, 11 and so on up to 46. Stage 11 gives
    // 10 % 5 = 0 and one page; stage 12 gives 1 and falls through to none.
    if (stage >= 6 && stage <= 46 && (stage - 1) % 5 == 0) return 1;
    return 0;
}

}  // namespace

// ---- purse and lives -----------------------------------------------------------------------

StandInGoldPurse::StandInGoldPurse() : GoldPurse("GoldPurse") {
    set_mouse_filter(engine::MouseFilter::Ignore);
    text_ = &add_text(*this, "");
}

void StandInGoldPurse::on_enter_tree() {
    // battle has to be set before the purse enters the tree. followed_ keeps a second entry from
    // connecting again, which would run show_amount twice per change.
    if (!battle || followed_ != 0) return;
    show_amount(battle->gold());
    followed_ = battle->gold_changed.connect([this](int amount) { show_amount(amount); }, this);
}

void StandInGoldPurse::show_amount(int amount) {
    shown = amount;
    text_->set_text(fmt::format(
        "{} {}", battle && battle->rules().currency() == BattleCurrency::RiftShards ? "Shards" : "Gold", amount));
    set_custom_minimum_size(text_->combined_minimum_size());
}

StandInLivesMeter::StandInLivesMeter() : LivesMeter("LivesMeter") {
    set_mouse_filter(engine::MouseFilter::Ignore);
    text_ = &add_text(*this, "");
}

void StandInLivesMeter::setup(int max, int count) {
    // The maximum is at least one life, so setup(0, 3) shows 1/1.
    max_lives = std::max(1, max);
    lives = std::clamp(count, 0, max_lives);
    ++setups;
    show();
}

void StandInLivesMeter::set_lives(int count) {
    // Gains past the maximum are cut: with max_lives 20, a count of 25 shows 20/20. Before setup
    // the maximum is 1.
    lives = std::clamp(count, 0, max_lives);
    show();
}

void StandInLivesMeter::show() {
    text_->set_text(fmt::format("Lives {}/{}", lives, max_lives));
    set_custom_minimum_size(text_->combined_minimum_size());
}

// ---- wave controls -------------------------------------------------------------------------

StandInStartWaveFace::StandInStartWaveFace() : StartWaveFace("StartWaveFace") {
    set_mouse_filter(engine::MouseFilter::Ignore);
}

void StandInStartWaveFace::setup(engine::Button& button) { button_ = engine::NodeRef<engine::Button>(button); }

void StandInStartWaveFace::update_countdown(int next, int count, double left, double full) {
    // Stored before the button check, so the fields hold the last call even with no button.
    next_wave = next;
    wave_count = count;
    seconds = left;
    full_duration = full;
    if (!button_) return;
    // Rounded up, so 4.2 shows 5s, and 0s appears only when no time is left; negative times count
    // as 0.
    const int whole = static_cast<int>(std::ceil(std::max(0.0, left)));
    button_->set_tooltip_text(count > 0
                                  ? fmt::format("Start wave {} of {} now (automatically in {}s)", next, count, whole)
                                  : fmt::format("Start wave {} now (automatically in {}s)", next, whole));
    button_->set_text(fmt::format("Start Wave {}  ({}s)", next, whole));
}

StandInAutoWaveToggle::StandInAutoWaveToggle() : AutoWaveToggle("AutoWaveToggle") {
    box = &add_child<engine::CheckButton>("AUTO", "Box");
    box->toggled.connect([this](bool on) { switch_to(on); }, this);
    set_anchors_preset(engine::LayoutPreset::BottomRight);
    set_position({-420.0, -70.0});
}

void StandInAutoWaveToggle::switch_to(bool on) {
    // The setting is written before the signal, so listeners that read it get the new value.
    // Without the service only the signal goes out.
    if (auto* settings = find_service<SettingsManager>(*this)) settings->set_auto_start_waves(on);
    auto_changed.emit(on);
}

StandInSpeedButton::StandInSpeedButton() : BattleSpeedButton("1x", "SpeedButton") {
    set_toggle_mode(true);
    set_anchors_preset(engine::LayoutPreset::BottomRight);
    set_position({-420.0, -130.0});
    toggled.connect([this](bool) { step(); }, this);
}

void StandInSpeedButton::step() {
    if (!tree()) return;
    // Reads the speed from the tree rather than from a field, because other code changes it too,
    // as Battle::start_nuclear does. With max_speed 3, presses from 1x give 2, 3, then 1 again.
    const int now = static_cast<int>(std::lround(tree()->time_scale()));
    const int next = now >= max_speed ? 1 : now + 1;
    tree()->set_time_scale(next);
    set_text(fmt::format("{}x", next));
}

void StandInSpeedButton::on_exit_tree() {
    // The time scale belongs to the tree and outlasts this button, so without the reset a fast
    // battle would speed up whatever runs next.
    if (tree()) tree()->set_time_scale(1.0);
}

// ---- boss bar, build menu, tower card ------------------------------------------------------

StandInBossHealthBar::StandInBossHealthBar() : BossHealthBar("BossHealthBar") {
    set_mouse_filter(engine::MouseFilter::Ignore);
    hide();
}

void StandInBossHealthBar::track(ZoneBoss& target) {
    boss = engine::NodeRef<ZoneBoss>(target);
    show();
}

void StandInBossHealthBar::process(double) {
    // A boss queued for deletion counts as gone, so the bar does not wait until the node is freed.
    if (visible() && (!boss || boss->is_queued_for_deletion())) hide();
}

StandInTowerBuyMenu::StandInTowerBuyMenu() : TowerBuyMenu("TowerMenu") { hide(); }

void StandInTowerBuyMenu::show_for(engine::Vec2 point) {
    opened_at = point;
    show();
}

StandInTowerStatsPanel::StandInTowerStatsPanel() : TowerStatsPanel("TowerStatsPanel") { hide(); }

void StandInTowerStatsPanel::show_for(BasicTower* target) {
    if (!target) {
        hide_panel();
        return;
    }
    tower = engine::NodeRef<BasicTower>(*target);
    show();
}

void StandInTowerStatsPanel::refresh() {
    // Refreshes count only while the panel is open on a tower; hide_panel clears tower and so
    // stops them.
    if (visible() && tower) ++refreshes;
}

void StandInTowerStatsPanel::hide_panel() {
    tower = {};
    hide();
}

// ---- abilities and supplies ----------------------------------------------------------------

StandInPlayerAbilities::StandInPlayerAbilities() : PlayerAbilities("PlayerAbilities") {}

// Toggle, menu and overlay hang on the HUD, not on this node. Without a HUD the pointers stay
// null, hence the checks in cancel_target and close_menu.
void StandInPlayerAbilities::setup(BattleLevel& level) {
    set_name("PlayerAbilities");
    engine::Control* hud = level.hud_layer();
    if (!hud) return;
    toggle_ = &hud->add_child<engine::Button>("ABILITIES  +", "AbilitiesToggle");
    toggle_->hide();
    menu_ = &hud->add_child<engine::Control>("AbilityMenu");
    menu_->hide();
    overlay_ = &hud->add_child<engine::Control>("AbilityTarget");
    overlay_->hide();
}

// Refuses each cast, so no ability takes effect here.
bool StandInPlayerAbilities::cast(std::string_view, engine::Vec2) { return false; }

void StandInPlayerAbilities::cancel_target() {
    if (overlay_) overlay_->hide();
}

void StandInPlayerAbilities::close_menu() {
    if (menu_) menu_->hide();
}

StandInBattleItems::StandInBattleItems() : BattleItems("BattleItems") {}

void StandInBattleItems::setup(BattleLevel& level) {
    set_name("BattleItems");
    toggle_ = &add_child<engine::Button>("ITEMS  +", "ToggleButton");
    toggle_->hide();
    list_ = &add_child<engine::Control>("ItemList");
    list_->hide();
    if (engine::Control* hud = level.hud_layer()) {
        confirmation_ = &hud->add_child<BattleItemConfirmation>();
        confirmation_->hide();
    }
}

void StandInBattleItems::cancel_target() { targeting_ = false; }

void StandInBattleItems::toggle_items() {
    // Null until setup; toggle_ is created before list_, so this one test covers both.
    if (!list_) return;
    list_->set_visible(!list_->visible());
    toggle_->set_text(list_->visible() ? "ITEMS  \u2212" : "ITEMS  +");
}

StandInItemBlast::StandInItemBlast() : ItemBlast("ItemBlast") {}

void StandInItemBlast::process(double dt_sec) {
    age_sec_ += dt_sec;
    if (age_sec_ >= 0.5) queue_free();
}

StandInNuclearBlast::StandInNuclearBlast() : NuclearBlast("NuclearBlast") {}

void StandInNuclearBlast::on_enter_tree() {
    if (interface_layer) interface_layer->set_visible(false);
}

void StandInNuclearBlast::process(double dt_sec) {
    if (done_) return;
    age_sec_ += dt_sec;
    // Tested before DURATION, so a single long frame that passes both times still sends damage_due
    // ahead of finished.
    if (!damaged_ && age_sec_ >= DAMAGE_DELAY) {
        damaged_ = true;
        damage_due.emit();
    }
    if (age_sec_ >= DURATION) {
        // queue_free defers the removal, so done_ stops a further process call from finishing
        // twice. The interface is shown before finished goes out, so listeners find it visible.
        done_ = true;
        if (interface_layer) interface_layer->set_visible(true);
        finished.emit();
        queue_free();
    }
}

// ---- pause menu ----------------------------------------------------------------------------

StandInBattleMenu::StandInBattleMenu() : BattleMenu("BattleMenu") { set_process_mode(engine::ProcessMode::Always); }

void StandInBattleMenu::setup(BattleLevel& level) {
    // Kept as a plain pointer, so the level must outlive the menu's use of it.
    level_ = &level;
    set_name("BattleMenu");
    layer_ = &add_child<engine::CanvasLayer>(25, "Layer");
    layer_->set_visible(false);
    column_ = &add_child<engine::VBoxContainer>("Column");
    engine::Control* hud = level.hud_layer();
    if (!hud) return;
    auto& menu_button = hud->add_child<engine::Button>("Menu", "MenuButton");
    menu_button.set_position({24.0, 20.0});
    menu_button.pressed.connect([this] { open(); }, this);
    // Moves these two HUD buttons into the menu column; one that the HUD does not have is skipped.
    for (const char* name : {"SettingsButton", "BackToMapButton"})
        if (auto* button = hud->find<engine::Control>(name, false)) button->reparent(*column_, false);
    column_->hide();
}

void StandInBattleMenu::open() {
    if (!level_ || open_ || !tree()) return;
    // A tree already paused by something else keeps the menu shut, as do a finished level and a
    // pending nuclear strike.
    if (level_->level_over() || level_->nuclear_pending() || tree()->paused()) return;
    level_->close_tower_menu();
    level_->close_tower_stats();
    open_ = true;
    layer_->set_visible(true);
    column_->show();
    hold_ = tree()->hold_pause();
}

void StandInBattleMenu::close() {
    if (!open_) return;
    open_ = false;
    asking_ = false;
    layer_->set_visible(false);
    column_->hide();
    hold_.release();
}

// Steps back one stage: the first call withdraws the return question, the next closes the menu.
void StandInBattleMenu::dismiss() {
    if (asking_)
        asking_ = false;
    else
        close();
}

// When open() refuses, the question is not asked either.
void StandInBattleMenu::confirm_return() {
    if (!open_) open();
    if (open_) asking_ = true;
}

// Works only after confirm_return. The menu is not closed here; on_exit_tree releases the pause if
// the menu leaves the tree with the level.
void StandInBattleMenu::accept_return() {
    if (asking_ && level_) level_->leave_battle_for_map();
}

void StandInBattleMenu::on_exit_tree() {
    hold_.release();
    open_ = false;
}

// ---- result screens, tips, briefing --------------------------------------------------------

StandInLevelVictory::StandInLevelVictory() : LevelVictory("LevelVictory") {
    set_process_mode(engine::ProcessMode::Always);
}

void StandInLevelVictory::show_result(int stage_, int stars_, int losses_, int starting_lives_, int best_stars_,
                                      bool replay_, int stars_gained_) {
    stage = stage_;
    stars = stars_;
    losses = losses_;
    starting_lives = starting_lives_;
    best_stars = best_stars_;
    replay = replay_;
    stars_gained = stars_gained_;
}

StandInDefeatScreen::StandInDefeatScreen() : DefeatScreen("DefeatScreen") {
    set_process_mode(engine::ProcessMode::Always);
}

void StandInDefeatScreen::set_progress(int stage_, int wave_, int total_, int salvage_, int carried_in_) {
    stage = stage_;
    wave = wave_;
    total = total_;
    salvage = salvage_;
    carried_in = carried_in_;
}

StandInBattleTips::StandInBattleTips() : BattleTips("BattleTips") {}

StandInBriefing::StandInBriefing() : BattleBriefing("StageDialogue") { set_process_mode(engine::ProcessMode::Always); }

// Must run before the node enters the tree: pages defaults to 0, and on_enter_tree frees a
// briefing without pages.
void StandInBriefing::setup(int stage) { pages = briefing_pages(stage); }

void StandInBriefing::on_enter_tree() {
    set_name("StageDialogue");
    // An already paused tree also drops the briefing, so it does not add its hold to another
    // pause.
    if (pages <= 0 || !tree() || tree()->paused()) {
        queue_free();
        return;
    }
    hold_ = tree()->hold_pause();
}

// The pause is released here rather than left to the queued deletion. on_exit_tree releases again,
// so release() has to accept a hold already given back; that second call also covers a briefing
// removed without dismiss.
void StandInBriefing::dismiss() {
    if (closing_) return;
    closing_ = true;
    release_pause();
    queue_free();
}

void StandInBriefing::on_exit_tree() { release_pause(); }

void StandInBriefing::release_pause() { hold_.release(); }

// ---- the kit -------------------------------------------------------------------------------

BattleWidgetKit BattleWidgetKit::stand_ins() {
    // The slots get factories, not widgets: each call makes a new one, so copies of a kit share no
    // widget.
    BattleWidgetKit kit;
    kit.gold_purse = [] { return std::make_unique<StandInGoldPurse>(); };
    kit.lives_meter = [] { return std::make_unique<StandInLivesMeter>(); };
    kit.start_wave_face = [] { return std::make_unique<StandInStartWaveFace>(); };
    kit.auto_wave_toggle = [] { return std::make_unique<StandInAutoWaveToggle>(); };
    kit.battle_speed_button = [] { return std::make_unique<StandInSpeedButton>(); };
    kit.battle_status_bar = [] { return std::make_unique<BattleStatusBar>("Hud"); };
    kit.battle_wave_plate = [] { return std::make_unique<BattleWavePlate>("WavePlate"); };
    kit.boss_health_bar = [] { return std::make_unique<StandInBossHealthBar>(); };
    kit.tower_buy_menu = [] { return std::make_unique<StandInTowerBuyMenu>(); };
    kit.tower_stats_panel = [] { return std::make_unique<StandInTowerStatsPanel>(); };
    kit.player_abilities = [] { return std::make_unique<StandInPlayerAbilities>(); };
    kit.battle_items = [] { return std::make_unique<StandInBattleItems>(); };
    kit.item_blast = [] { return std::make_unique<StandInItemBlast>(); };
    kit.nuclear_blast = [] { return std::make_unique<StandInNuclearBlast>(); };
    kit.battle_menu = [] { return std::make_unique<StandInBattleMenu>(); };
    kit.level_victory = [] { return std::make_unique<StandInLevelVictory>(); };
    kit.defeat_screen = [] { return std::make_unique<StandInDefeatScreen>(); };
    kit.battle_tips = [] { return std::make_unique<StandInBattleTips>(); };
    kit.stage_dialogue = [] { return std::make_unique<StandInBriefing>(); };
    kit.settings_screen = [] { return overlay_screen(make_stand_in_screen("settings", "Settings")); };
    return kit;
}

BattleWidgetKitService::BattleWidgetKitService(BattleWidgetKit k)
    : engine::Node(std::string(NAME)), kit(std::move(k)) {}

BattleWidgetKit battle_widget_kit(const engine::Node& from) {
    BattleWidgetKit kit = BattleWidgetKit::stand_ins();
    const auto* service = find_service<BattleWidgetKitService>(from);
    if (!service) return kit;
    const BattleWidgetKit& installed = service->kit;
    // An empty factory leaves the default in place: a service that sets only gold_purse changes
    // the purse and nothing else.
    const auto take = [](auto& slot, const auto& given) {
        if (given) slot = given;
    };
    // A slot added to the kit needs a line here and in stand_ins(); without this one an installed
    // factory would be ignored.
    take(kit.gold_purse, installed.gold_purse);
    take(kit.lives_meter, installed.lives_meter);
    take(kit.start_wave_face, installed.start_wave_face);
    take(kit.auto_wave_toggle, installed.auto_wave_toggle);
    take(kit.battle_speed_button, installed.battle_speed_button);
    take(kit.battle_status_bar, installed.battle_status_bar);
    take(kit.battle_wave_plate, installed.battle_wave_plate);
    take(kit.boss_health_bar, installed.boss_health_bar);
    take(kit.tower_buy_menu, installed.tower_buy_menu);
    take(kit.tower_stats_panel, installed.tower_stats_panel);
    take(kit.player_abilities, installed.player_abilities);
    take(kit.battle_items, installed.battle_items);
    take(kit.item_blast, installed.item_blast);
    take(kit.nuclear_blast, installed.nuclear_blast);
    take(kit.battle_menu, installed.battle_menu);
    take(kit.level_victory, installed.level_victory);
    take(kit.defeat_screen, installed.defeat_screen);
    take(kit.battle_tips, installed.battle_tips);
    take(kit.stage_dialogue, installed.stage_dialogue);
    take(kit.settings_screen, installed.settings_screen);
    return kit;
}

}  // namespace game
