/*
 * Builds the developer panel, its pages and a stats box, then keeps them in step with the running
 * game. The constructor builds the controls only when the build features allow it; otherwise
 * enabled_ stays false and input and frame work stop at once. Every frame, process() finds the
 * current battle, hooks it when it changed, applies the cheats and redraws readouts at intervals.
 * Page builders receive the menu and their page's column, and the shared operations near the end
 * look up services at the time of the call and give up quietly or with a warning when one is
 * absent.
 */
#include "game/devmenu/dev_menu.h"

#include <SDL.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/io/local_time.h"
#include "engine/io/os_services.h"
#include "engine/render/frame_stats.h"
#include "engine/render/overlap_debug_draw.h"
#include "engine/render/view_fit.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/range.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/style_box.h"
#include "engine/ui/theme.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle_ui/battle_items.h"
#include "game/data/shop_items.h"
#include "game/devmenu/dev_battle.h"
#include "game/devmenu/dev_page_audio.h"
#include "game/devmenu/dev_page_balance.h"
#include "game/devmenu/dev_page_debug.h"
#include "game/devmenu/dev_page_economy.h"
#include "game/devmenu/dev_page_level.h"
#include "game/devmenu/dev_page_nav.h"
#include "game/devmenu/dev_page_progress.h"
#include "game/devmenu/dev_page_rift.h"
#include "game/devmenu/dev_page_saves.h"
#include "game/devmenu/dev_page_towers.h"
#include "game/devmenu/dev_report.h"
#include "game/kit/default_theme.h"
#include "game/services/find_service.h"
#include "game/services/front_platform.h"
#include "game/services/leaderboard_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/services/shop_manager.h"
#include "game/stage/stage_screen.h"

namespace game {

namespace {

// The panel's look: a tester's tool, dark and plain so that it reads over any screen.
constexpr engine::Color PANEL_FILL = engine::Color(0.05, 0.06, 0.08, 0.88);
constexpr engine::Color STATS_FILL = engine::Color(0.0, 0.0, 0.0, 0.6);
constexpr int TITLE_SIZE = 30;
constexpr int HINT_SIZE = 18;
constexpr int TAB_SIZE = 18;
constexpr int TAB_SPACING = 4;
constexpr double ACCENT_BAR_PX = 4.0;
constexpr double ONE_TOLERANCE = 1e-6;

bool is_one(double factor) { return std::abs(factor - 1.0) < ONE_TOLERANCE; }

template <class T>
T& untranslated(T& control) {
    // Returns the control it was given, so the call can wrap add_child and still bind the result
    // to a reference.
    control.set_auto_translate(engine::AutoTranslate::Disabled);
    return control;
}

}  // namespace

bool DevMenu::available(const engine::BuildFeatures& features) { return features.debug_build || features.devmenu; }

DevMenu::DevMenu(ScreenContext context, const engine::BuildFeatures& features, const engine::Content* content)
    : engine::Node(std::string(DevMenuPanel::NAME)),
      Screen(*this, std::move(context), "dev_menu"),
      enabled_(available(features)),
      content_(content) {
    // The menu has to keep processing while the tree is paused: its delayed calls count frames
    // here, and step_frame relies on them to pause again.
    set_process_mode(engine::ProcessMode::Always);
    // From here on every control reference stays empty, which is why the methods below test them
    // before use.
    if (!enabled_) return;
    build();
}

DevMenu::~DevMenu() = default;

// ---- building ----------------------------------------------------------------------------

void DevMenu::build() {
    frame_stats_ = add_child<engine::FrameStats>();
    layer_ = add_child<engine::CanvasLayer>(LAYER, "DevMenuLayer");

    // A copy of the default theme, so the menu's font size does not leak into the game's own
    // screens.
    auto theme = std::make_shared<engine::Theme>(*default_theme());
    theme->set_default_font_size(FONT_SIZE);
    auto& panel = layer_->add_child<engine::PanelContainer>("Panel");
    panel.set_theme(theme);
    auto fill = engine::make_flat_box(PANEL_FILL, 0.0, 14.0, 12.0);
    fill->border_width[static_cast<int>(engine::Side::Left)] = ACCENT_BAR_PX;
    fill->border_color = DevMenuKit::ACCENT;
    panel.add_theme_stylebox_override("panel", fill);
    // Both side anchors sit on the right edge, so the panel hangs from it and the left offset
    // alone decides its width.
    panel.set_anchor(engine::Side::Left, 1.0);
    panel.set_anchor(engine::Side::Right, 1.0);
    panel.set_anchor(engine::Side::Top, 0.0);
    panel.set_anchor(engine::Side::Bottom, 1.0);
    panel.set_offset(engine::Side::Right, 0.0);
    panel.set_offset(engine::Side::Top, 0.0);
    panel.set_offset(engine::Side::Bottom, 0.0);
    panel_ = panel;
    // Needs panel_ to be set already, since it returns early without one.
    fit_panel_width();

    auto& column = panel.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", DevMenuKit::SPACING);
    build_header(column);
    auto& tabs = column.add_child<engine::GridContainer>("Pages");
    tabs.set_columns(PAGE_COLUMNS);
    tabs.add_theme_constant_override("h_separation", TAB_SPACING);
    tabs.add_theme_constant_override("v_separation", TAB_SPACING);
    auto& root = column.add_child<engine::Control>("PageRoot");
    root.set_v_size_flags(engine::size_flags::EXPAND_FILL);
    root.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    // Has to be set before the first make_page, which adds its scroll area to it; the tab grid
    // must also stand under Column/Pages by then.
    page_root_ = root;
    // Every page exists before any builder runs. The builders below dereference page(name)
    // unchecked, so PAGES must contain each name used there.
    for (std::string_view name : PAGES) make_page(name);
    build_nav_page(*this, *page("Nav"));
    build_level_page(*this, *page("Level"));
    build_towers_page(*this, *page("Towers"));
    build_rift_page(*this, *page("Rift"));
    build_progress_page(*this, *page("Progress"));
    build_economy_page(*this, *page("Economy"));
    build_audio_page(*this, *page("Audio"));
    build_debug_page(*this, *page("Debug"));
    build_balance_page(*this, *page("Balance"));
    build_saves_page(*this, *page("Saves"));
    show_page("Nav");
    panel.hide();
    build_stats_box();
}

void DevMenu::build_header(engine::VBoxContainer& column) {
    auto& header = column.add_child<engine::HBoxContainer>("Header");
    header.add_theme_constant_override("separation", DevMenuKit::SPACING);
    auto& title = untranslated(header.add_child<engine::Label>("DEV MENU", "Title"));
    title.add_theme_font_size_override("font_size", TITLE_SIZE);
    title.add_theme_color_override("font_color", DevMenuKit::ACCENT);
    auto& hint = untranslated(header.add_child<engine::Label>("  F1 / `  toggles · Esc closes", "Hint"));
    hint.add_theme_font_size_override("font_size", HINT_SIZE);
    hint.set_modulate(engine::Color(1.0, 1.0, 1.0, 0.6));
    hint.set_v_size_flags(engine::size_flags::SHRINK_CENTER);
    // Takes the spare width of the row and so pushes the close button to the right edge.
    hint.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    auto& close = untranslated(header.add_child<engine::Button>("X", "Close"));
    close.set_tooltip_text("Close");
    close.set_custom_minimum_size({44, 40});
    close.pressed.connect([this] { toggle(); }, this);
    close_ = close;
}

// Creates a hidden scroll area, the column that a page builder fills and a tab button, then
// records all three under the page's name. The column is returned; show_page later decides which
// scroll area is seen.
engine::VBoxContainer& DevMenu::make_page(std::string_view name) {
    auto& scroll = page_root_->add_child<engine::ScrollContainer>(std::string(name));
    scroll.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    scroll.set_horizontal_mode(engine::ScrollMode::Disabled);
    scroll.set_vertical_mode(engine::ScrollMode::Auto);
    auto& column = scroll.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", DevMenuKit::SPACING);
    column.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    scroll.hide();

    auto* grid = panel_ ? panel_->find<engine::GridContainer>("Column/Pages") : nullptr;
    engine::Button* tab_button = nullptr;
    if (grid) {
        auto& b = untranslated(grid->add_child<engine::Button>(std::string(name), "Tab" + std::string(name)));
        b.set_toggle_mode(true);
        b.set_tooltip_text(std::string(name));
        b.add_theme_font_size_override("font_size", TAB_SIZE);
        b.set_h_size_flags(engine::size_flags::EXPAND_FILL);
        // Captures an owned string, because the name parameter is only a view and the button lives
        // on after this call.
        b.pressed.connect([this, page_name = std::string(name)] { show_page(page_name); }, this);
        tab_button = &b;
    }
    Page& entry = pages_[std::string(name)];
    entry.scroll = engine::NodeRef<engine::Control>(scroll);
    entry.column = engine::NodeRef<engine::VBoxContainer>(column);
    if (tab_button) entry.tab = engine::NodeRef<engine::Button>(*tab_button);
    return column;
}

void DevMenu::build_stats_box() {
    auto& box = layer_->add_child<engine::PanelContainer>("Stats");
    box.add_theme_stylebox_override("panel", engine::make_flat_box(STATS_FILL, 4.0, 10.0, 6.0));
    box.set_position({STATS_MARGIN, STATS_MARGIN});
    // The box and its label lie over the game, so both let the mouse through to what is beneath.
    box.set_mouse_filter(engine::MouseFilter::Ignore);
    auto& label = untranslated(box.add_child<engine::Label>("", "Text"));
    label.add_theme_font_size_override("font_size", STATS_SIZE);
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    box.hide();
    stats_box_ = engine::NodeRef<engine::Control>(box);
    stats_label_ = label;
}

void DevMenu::fit_panel_width() {
    if (!panel_) return;
    // Without a tree or a Gui the design width stands in; process() calls this again each frame
    // and corrects it once a Gui is found.
    const engine::Gui* gui = tree() ? find_service<engine::Gui>(*this) : nullptr;
    const double visible = gui ? gui->viewport_size().x : engine::DESIGN_SIZE.x;
    // The visible width is raised to PANEL_MIN_WIDTH if it is smaller, then capped at PANEL_WIDTH.
    const double width = std::min(PANEL_WIDTH, std::max(PANEL_MIN_WIDTH, visible));
    // Runs every frame, so an unchanged width must not touch the layout.
    if (width == panel_width_) return;
    panel_width_ = width;
    panel_->set_offset(engine::Side::Left, -width);
}

// ---- reading the panel -------------------------------------------------------------------

engine::Control* DevMenu::panel() const { return panel_.get(); }
engine::Control* DevMenu::stats_box() const { return stats_box_.get(); }
engine::Label* DevMenu::stats_label() const { return stats_label_.get(); }
engine::Button* DevMenu::close_button() const { return close_.get(); }

// Null for an unknown name, and also when the column itself has been freed.
engine::VBoxContainer* DevMenu::page(std::string_view name) const {
    auto it = pages_.find(name);
    return it == pages_.end() ? nullptr : it->second.column.get();
}

engine::Button* DevMenu::tab(std::string_view name) const {
    auto it = pages_.find(name);
    return it == pages_.end() ? nullptr : it->second.tab.get();
}

bool DevMenu::panel_visible() const { return enabled_ && panel_ && panel_->visible(); }

StageScreen* DevMenu::hooked_level() const { return hooked_.get(); }

// ---- opening and closing -----------------------------------------------------------------

void DevMenu::toggle() {
    if (!enabled_ || !panel_) return;
    panel_->set_visible(!panel_->visible());
    if (!panel_->visible()) return;
    // Opening the panel is enough to taint the leaderboards, whether or not a cheat is used, and
    // closing it does not take the mark back.
    if (LeaderboardManager* boards = context().leaderboards.get()) boards->mark_tainted(TAINT_REASON);
    // Readouts are not written while the panel is hidden, so they are stale at this point.
    refresh_readouts();
}

void DevMenu::on_back() {
    if (panel_visible()) toggle();
}

void DevMenu::show_page(std::string_view name) {
    // An unknown name leaves the present page showing instead of hiding them all.
    if (!pages_.contains(name)) return;
    for (auto& [page_name, entry] : pages_) {
        const bool shown = page_name == name;
        if (entry.scroll) entry.scroll->set_visible(shown);
        if (entry.tab) entry.tab->set_pressed(shown, false);
    }
    shown_page_ = std::string(name);
    refresh_readouts();
}

void DevMenu::on_enter_tree() {
    // process() calls this again until a router turns up; input_hooked_ keeps a second handler
    // from being added, which would toggle the panel twice for one key.
    if (!enabled_ || input_hooked_) return;
    engine::InputRouter* router = context().input.get();
    if (!router) router = find_service<engine::InputRouter>(*this);
    if (!router) return;
    input_hooked_ = true;
    router->add_early_handler(*this, INPUT_PRIORITY, [this](engine::InputEvent& ev) { return handle_input(ev); });
}

bool DevMenu::handle_input(engine::InputEvent& ev) {
    if (!enabled_) return false;
    if (const auto* key = ev.as<engine::KeyEvent>()) {
        // Key releases and the repeats of a held key are ignored, or holding F1 would make the
        // panel flicker.
        if (!key->pressed || key->echo) return false;
        if (key->keycode == SDLK_F1 || key->keycode == SDLK_BACKQUOTE) {
            toggle();
            return true;
        }
        // Escape is taken only while the panel is open; otherwise it goes on to the game.
        if (key->keycode == SDLK_ESCAPE && panel_visible()) {
            toggle();
            return true;
        }
        return false;
    }
    if (const auto* touch = ev.as<engine::TouchEvent>(); touch && touch->pressed && tree()) {
        const engine::Vec2 at = touch->position;
        // The corner is a square at the origin, its edges included.
        if (at.x >= 0.0 && at.y >= 0.0 && at.x <= CORNER_TAP_SIZE && at.y <= CORNER_TAP_SIZE)
            corner_touch(tree()->real_time_sec());
    }
    // Touches are never taken: the screen under the corner still gets them.
    return false;
}

void DevMenu::corner_touch(double now_sec) {
    corner_touches_.push_back(now_sec);
    // A sliding window: the oldest touches drop out until the rest fit into CORNER_TAP_WINDOW. If
    // that were 2 s, touches at 0, 1.5 and 2.5 would leave the last two. The newest touch always
    // remains.
    while (corner_touches_.size() > 1 && corner_touches_.back() - corner_touches_.front() > CORNER_TAP_WINDOW)
        corner_touches_.pop_front();
    if (static_cast<int>(corner_touches_.size()) < CORNER_TAPS) return;
    // Starts the count afresh, so one further tap does not toggle the panel again.
    corner_touches_.clear();
    toggle();
}

// ---- every frame -------------------------------------------------------------------------

void DevMenu::process(double dt_sec) {
    if (!enabled_ || !tree()) return;
    if (!input_hooked_) on_enter_tree();
    stay_on_top();
    fit_panel_width();
    run_delayed();
    StageScreen* level = dev_battle::current(*tree());
    // Comes before the cheats, so a new battle is hooked, and its listeners told, before anything
    // in it is altered.
    hook_level(level);
    if (level) apply_per_frame_cheats(*level);
    sync_overlay();
    if (stats_box_) stats_box_->set_visible(show_stats);
    if (show_stats && stats_label_) {
        const auto lines = stats_lines();
        stats_label_->set_text(fmt::format("{}\n{}\n{}\n{}", lines[0], lines[1], lines[2], lines[3]));
    }
    // Dividing by the time scale turns game time back into real time: a step of 0.008 at half
    // speed counts as 0.016. The floor of 0.001 avoids a division by zero when time stands still.
    refresh_clock_ += dt_sec / std::max(tree()->time_scale(), 0.001);
    if (refresh_clock_ >= REFRESH_SECONDS) {
        refresh_clock_ = 0.0;
        refresh_readouts();
    }
}

void DevMenu::stay_on_top() {
    // The pointer finds the controls of the root's last children first, whatever their
    // layer; each new screen is put last, so the menu moves after it, at the frame's end.
    engine::Node* root = parent();
    // The menu is itself a child of this root, so children() is not empty here.
    if (!root || raise_queued_ || root->children().back().get() == this) return;
    // Keeps a single move pending, however many frames pass before it runs. The parent is looked
    // up again inside the call because the menu may have left the tree by then.
    raise_queued_ = true;
    call_deferred([this] {
        raise_queued_ = false;
        if (parent()) parent()->move_child(*this, -1);
    });
}

void DevMenu::run_delayed() {
    // Taken out first: a delayed call may ask for another.
    std::vector<Delayed> due;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        // Counts down before testing: a call stored with 1 frame runs on the next pass, one with 2
        // on the pass after that.
        if (--it->frames > 0) {
            ++it;
            continue;
        }
        due.push_back(std::move(*it));
        it = delayed_.erase(it);
    }
    for (auto& d : due)
        if (d.fn) d.fn();
}

// Follows the current battle from one frame to the next. It does its work only on a change: the
// old battle is let go, the listeners are told (with null when no battle follows), and the new one
// gets its signal connection and collision drawing.
void DevMenu::hook_level(StageScreen* level) {
    // A hooked battle that went reads null: that too is a change.
    const bool gone = hooked_any_ && !hooked_;
    if (level == hooked_.get() && !gone) return;
    // Only a battle that still lives needs disconnecting; a freed one took its signal with it.
    if (StageScreen* old = hooked_.get()) old->child_entered_tree.disconnect(hook_connection_);
    hook_connection_ = 0;
    hooked_ = level ? engine::NodeRef<StageScreen>(*level) : engine::NodeRef<StageScreen>();
    hooked_any_ = level != nullptr;
    for (const auto& listener : hook_listeners_) listener(level);
    if (!level) return;
    if (show_collisions) add_collision_draw(*level);
    // Heard before the child's own start-up: an enemy's health is set from its maximum then.
    hook_connection_ =
        level->child_entered_tree.connect([this](engine::Node& child) { on_level_child_entered(child); }, this);
    // The boxes take the new battle's values without a signal, so showing a number does not count
    // as the tester entering it.
    if (engine::SpinBox* boss = kit_.box(BOSS_HP_BOX))
        boss->set_value_no_signal(level->battle().settings().boss_health_multiplier);
    // A wave total of 0 is not shown; the box then keeps what it had.
    if (engine::SpinBox* waves = kit_.box(WAVE_BOX); waves && level->battle().state().total_waves > 0)
        waves->set_value_no_signal(level->battle().state().total_waves);
}

void DevMenu::on_level_child_entered(engine::Node& child) {
    // Multipliers act as a child enters, so changing one here does not alter enemies or towers
    // already on the field. With enemy_hp_mult at 2.5, a maximum of 100 becomes 250.
    if (BasicEnemy* enemy = dev_battle::enemy(child)) {
        if (!is_one(enemy_hp_mult)) enemy->max_health *= enemy_hp_mult;
        if (!is_one(enemy_speed_mult)) enemy->speed *= enemy_speed_mult;
    } else if (BasicTower* tower = dev_battle::tower(child)) {
        if (!is_one(tower_damage_mult)) tower->damage *= tower_damage_mult;
    }
}

void DevMenu::apply_per_frame_cheats(StageScreen& level) {
    Battle& battle = level.battle();
    // A battle that ended stays as it ended: the last life lost is not given back.
    if (battle.state().level_over) return;
    // Only a shortfall is made good; lives above the starting number are left alone.
    if (god_mode && battle.state().lives < battle.state().starting_lives) {
        battle.edit_state().lives = battle.state().starting_lives;
        level.show_lives();
    }
    // Refills only below PURSE_FLOOR, and by just the difference to PURSE_TOP, so the purse is not
    // topped up after every small purchase.
    if (infinite_gold && battle.gold() < PURSE_FLOOR) battle.add_gold(PURSE_TOP - battle.gold());
}

void DevMenu::sync_overlay() {
    const bool wanted = overlay_layers().any();
    if (!wanted) {
        if (DevOverlay* live = overlay_.get()) live->queue_free();
        // Cleared at once, because the old overlay lives on until its queued deletion; switching a
        // layer on again before then must create a new one.
        overlay_ = {};
        return;
    }
    if (overlay_) return;
    engine::Node* scene = tree()->current_scene();
    if (!scene) return;
    // Belongs to the current scene and goes with it; the reference then reads null and the next
    // frame adds one to the new scene. The overlay gets a function, not a copy, so it can read the
    // switches as they change.
    overlay_ = scene->add_child<DevOverlay>([this] { return overlay_layers(); });
}

// ---- readouts ----------------------------------------------------------------------------

void DevMenu::refresh_readouts() {
    if (!panel_visible() || !tree()) return;
    kit_.enable_level_buttons(dev_battle::current(*tree()) != nullptr);
    kit_.write("scene", scene_line());
    for (const auto& refresh : refreshers_) refresh();
}

std::string DevMenu::scene_line() const {
    const engine::Node* scene = tree() ? tree()->current_scene() : nullptr;
    if (!scene) return "Current scene: (none)";
    // A battle is named by its level scene first; other screens use the switcher's name, and the
    // node's own name is the last resort.
    if (const auto* level = dynamic_cast<const StageScreen*>(scene))
        return "Current scene: scenes/levels/" + dev_report::battle_scene_name(*level);
    const ScreenSwitcher* screens = context().screens.get();
    if (screens && !screens->current_name().empty()) return "Current scene: " + screens->current_name();
    return "Current scene: " + scene->name();
}

std::array<std::string, 4> DevMenu::stats_lines() const {
    if (!tree()) return {};
    return dev_report::stats_lines(dev_report::read_stats(frame_stats_.get(), *tree()));
}

std::string DevMenu::state_report() const {
    dev_report::ReportInput in;
    if (const FrontPlatform* platform = context().platform.get()) {
        engine::OsServices& os = platform->os();
        // The question mark stands in when the time cannot be turned into text.
        in.when = engine::local_iso_time(os.unix_time_sec()).value_or("?");
        in.engine_version = os.engine_version();
        in.os_name = os.os_name();
    }
    in.scene_line = scene_line();
    in.summary = dev_report::level_summary(tree() ? dev_battle::current(*tree()) : nullptr);
    in.stats = stats_lines();
    in.cheats = {god_mode, infinite_gold, enemy_hp_mult, enemy_speed_mult, tower_damage_mult};
    return dev_report::state_report(in, context());
}

void DevMenu::set_draw_call_source(std::function<std::size_t()> source) {
    if (frame_stats_) frame_stats_->set_draw_call_source(std::move(source));
}

// ---- shared operations -------------------------------------------------------------------

bool DevMenu::go_to_scene(std::string_view path) {
    ScreenSwitcher* screens = context().screens.get();
    // True means that the switcher accepted the request; a missing switcher and a refusal are both
    // logged and give false.
    if (!screens || !screens->change_to_scene(path).accepted()) {
        spdlog::warn("DevMenu: no scene at {}", path);
        return false;
    }
    return true;
}

bool DevMenu::go_to_screen(std::string_view name, const OpenOptions& options) {
    ScreenSwitcher* screens = context().screens.get();
    if (!screens || !screens->open(name, options).accepted()) {
        spdlog::warn("DevMenu: no scene at {}", name);
        return false;
    }
    return true;
}

void DevMenu::economy_result(bool ok, const std::string& message) {
    kit_.write("economy_status", ok ? message : "Failed: " + message);
    refresh_readouts();
}

bool DevMenu::save_shop_edit(long long old_diamonds, const std::map<std::string, int, std::less<>>& old_owned) {
    ShopManager* shop = context().shop.get();
    if (!shop) return false;
    // The caller has already edited the shop state and passes the values from before. A failed
    // save puts both back, so memory does not run ahead of the stored game; the change signals go
    // out only after a successful save.
    if (!shop->save_game()) {
        shop->state.diamonds = old_diamonds;
        shop->state.owned = old_owned;
        economy_result(false, "Could not save. Previous wallet and inventory restored.");
        return false;
    }
    shop->diamonds_changed.emit(shop->state.diamonds);
    shop->inventory_changed.emit();
    return true;
}

void DevMenu::stock_items(int amount) {
    ShopManager* shop = context().shop.get();
    if (!shop) return;
    // A copy, taken before the edit, to restore from if the save fails.
    const auto old_owned = shop->state.owned;
    if (amount == 0) {
        shop->state.owned.clear();
    } else {
        // An item not yet owned starts at 0 in the map, so adding 5 gives 5. An amount of 0 means
        // clear everything, not add nothing.
        for (const shop::ShopItem& item : shop::SHOP_ITEMS) shop->state.owned[std::string(item.id)] += amount;
    }
    if (save_shop_edit(shop->state.diamonds, old_owned)) economy_result(true, "Inventory saved.");
}

void DevMenu::open_battle_items() {
    StageScreen* level = tree() ? dev_battle::current(*tree()) : nullptr;
    if (!level) return;
    battle_ui::BattleItems* items = level->battle_items();
    if (!items) {
        economy_result(false, "This scene has no battle item bar.");
        return;
    }
    // Toggles only when the list is not showing, so a list that is already open is not closed.
    if (!items->item_list() || !items->item_list()->visible()) items->toggle_items();
    if (panel_) panel_->hide();
}

std::function<void()> DevMenu::on_battle(std::function<void(StageScreen&)> act) {
    // The battle is looked up on each call, not when the button is built, so one button serves
    // every later battle. Without a battle only the readouts are refreshed.
    return [this, act = std::move(act)] {
        if (StageScreen* level = battle_now()) act(*level);
        refresh_readouts();
    };
}

StageScreen* DevMenu::battle_now() const { return tree() ? dev_battle::current(*tree()) : nullptr; }

engine::Vec2 DevMenu::map_point() const {
    return dev_battle::map_point(tree() ? dev_battle::current(*tree()) : nullptr);
}

bool DevMenu::reload_screen() {
    ScreenSwitcher* screens = context().screens.get();
    if (!screens) return false;
    // A battle is reloaded through its scene path; any other screen is reopened by name with the
    // options it was last opened with.
    if (StageScreen* level = battle_now()) return go_to_scene("scenes/levels/" + dev_report::battle_scene_name(*level));
    if (screens->current_name().empty()) return false;
    return go_to_screen(screens->current_name(), screens->opened_with());
}

std::filesystem::path DevMenu::data_folder() const {
    const ProfileManager* profiles = context().profiles.get();
    if (!profiles) return {};
    std::error_code error;
    // The error-code form does not throw for a path that cannot be resolved; the folder is then
    // returned as it was given. An empty path means there is no profile manager.
    const std::filesystem::path absolute = std::filesystem::absolute(profiles->user_dir().root(), error);
    return error ? profiles->user_dir().root() : absolute;
}

engine::OsServices* DevMenu::os() const {
    const FrontPlatform* platform = context().platform.get();
    return platform ? &platform->os() : nullptr;
}

long long DevMenu::run_msec() const {
    // Real time since it comes from real_time_sec, rounded to the nearest millisecond: 2.5 s gives
    // 2500.
    return tree() ? static_cast<long long>(std::llround(tree()->real_time_sec() * 1000.0)) : 0;
}

void DevMenu::toggle_pause() {
    // pause_ is the menu's own hold on the pause, so this switch releases no hold but that one.
    if (pause_.held()) {
        pause_.release();
    } else if (tree()) {
        pause_ = tree()->hold_pause();
    }
    refresh_readouts();
}

void DevMenu::step_frame() {
    if (!tree()) return;
    // The step ends paused even if the game was running when it was asked for.
    pause_.release();
    // One frame runs unpaused; the menu's own frame count runs while paused too.
    after_frames(1, [this] {
        if (tree()) pause_ = tree()->hold_pause();
        refresh_readouts();
    });
}

void DevMenu::set_collision_shapes(bool on) {
    // Remembered as well as applied, so hook_level can add the drawing to the next battle.
    show_collisions = on;
    if (!on) return;
    if (StageScreen* level = battle_now()) add_collision_draw(*level);
}

void DevMenu::add_collision_draw(StageScreen& level) {
    engine::OverlapWorld* world = level.overlap_world();
    // The fixed node name doubles as a marker: a battle that already has the drawing does not get
    // a second one.
    if (!world || level.find_node("DevCollisionShapes", false)) return;
    auto& draw = level.add_child<engine::OverlapDebugDraw>(*world, "DevCollisionShapes");
    draw.set_z_index(DevOverlay::Z_ORDER - 1);
}

void DevMenu::screenshot(std::function<void(const std::filesystem::path&, bool)> done) {
    const std::filesystem::path folder = data_folder();
    if (!tree() || !capture_ || folder.empty()) {
        spdlog::warn("DevMenu: no screen to capture");
        if (done) done({}, false);
        return;
    }
    // Remembered so that a panel which was closed stays closed after the picture.
    const bool was_visible = panel_ && panel_->visible();
    if (panel_) panel_->hide();
    const std::int64_t now = os() ? static_cast<std::int64_t>(os()->unix_time_sec()) : 0;
    std::string stamp = engine::local_iso_time(now).value_or("unknown");
    // Colons are not allowed in Windows file names, so 10:20:30 becomes 10-20-30.
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    const std::filesystem::path file = folder / fmt::format("dev_shot_{}.png", stamp);
    const std::uint64_t drawn = tree()->frame_count();
    // Two frames drawn without the panel: the picture shows the screen alone.
    auto wait = std::make_shared<std::function<void()>>();
    *wait = [this, was_visible, file, drawn, wait, done = std::move(done)] {
        // With the count at 100 on request, the capture waits until it reaches 102, asking for one
        // more frame each time.
        if (tree() && tree()->frame_count() < drawn + 2) {
            after_frames(1, *wait);
            return;
        }
        const engine::Image image = capture_ ? capture_() : engine::Image{};
        // An image without width counts as a failed capture and is never written.
        const bool saved = image.width > 0 && engine::save_png(image, file);
        if (saved) {
            spdlog::info("DevMenu: saved {}", file.string());
        } else {
            spdlog::warn("DevMenu: could not save {}", file.string());
        }
        // The panel returns whether or not the save worked, and before done is told.
        if (panel_ && was_visible) panel_->show();
        if (done) done(file, saved);
        *wait = nullptr;
    };
    after_frames(1, *wait);
}

bool DevMenu::toggle_ambience() {
    engine::Node* scene = tree() ? tree()->current_scene() : nullptr;
    // The toggle itself is supplied from outside through ambience_; without a scene or that
    // function, or when it reports false, the warning below follows.
    if (scene && ambience_ && ambience_(*scene)) return true;
    spdlog::warn("DevMenu: no AmbienceDirector in the current scene");
    return false;
}

DevMenu* install_dev_menu(engine::SceneTree& tree, ScreenContext context, const engine::BuildFeatures& features,
                          const engine::Content* content) {
    // Null where the build does not allow the menu, so the caller has to test the result.
    // Otherwise the tree's root owns the menu and the pointer is only borrowed.
    if (!DevMenu::available(features)) return nullptr;
    return &tree.root().add_child<DevMenu>(std::move(context), features, content);
}

}  // namespace game
