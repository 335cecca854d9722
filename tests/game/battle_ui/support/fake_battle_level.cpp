/*
 * Stands in for the battle screen around a real battle: the constructor builds only the road and
 * the HUD widgets, and begin_battle then creates the battle and lays it on that road. The pause
 * menu and the tips reach the level through the callbacks from menu_hooks and tips_widgets, which
 * answer from the widgets, the public flags and the battle. Requests made of the screen are
 * written to `log` for tests to check. Opening a screen from the menu puts a paused overlay over
 * the battle, and closing it brings the menu back with the focus on the button that led there.
 */
#include "game/battle_ui/support/fake_battle_level.h"

#include "engine/core/scene_tree.h"
#include "engine/geom/curve_2d.h"
#include "engine/ui/box_container.h"
#include "game/battle/battle_rules.h"
#include "game/battle/small_field.h"
#include "game/battle_ui/battle_menu.h"

namespace test_support {

namespace {

// A battle of the Maelstrom's kind as the menu sees it: its purse holds Rift Shards and it
// has no briefing.
class ShardRules : public game::CampaignRules {
public:
    bool uses_rift_shards() const override { return true; }
    bool offers_briefing() const override { return false; }
};

// Gives a control a fixed place and returns the same reference, so that adding and placing fit in
// one expression. The control must already have been added to its parent; nothing is attached
// here.
template <class T>
T& placed(engine::Control& parent, T& c, engine::Rect2 r) {
    (void)parent;
    c.set_position(r.position);
    c.set_size(r.size);
    c.set_custom_minimum_size(r.size);
    return c;
}

}  // namespace

FakeBattleLevel::~FakeBattleLevel() {
    // The battle goes before its field.
    battle.reset();
}

void FakeBattleLevel::begin_battle(bool shards) {
    // Kept for menu_hooks, which reads it once when called and so must come after this, and for
    // the supplies widget, which the tips don't get in a Maelstrom battle.
    maelstrom = shards;
    game::StageSettings settings;
    settings.level_number = stage;
    battle = std::make_unique<game::Battle>(std::move(settings));
    if (shards) battle->set_rules(std::make_unique<ShardRules>());
    battle->leaving.connect([this] { log.push_back("leave"); }, this);
    // The last argument asks for no plots, so the only ones are those a test adds with add_plot.
    battle_test::lay_small_field(*battle, *this, road_.get(), services, 0);
    // No wave comes by itself: the interface's tests move the battle through its commands.
    battle->field().auto_timer->stop();
}

void FakeBattleLevel::launch_nuclear() {
    // Sets the stock to exactly one, whatever earlier calls left there.
    services.stock["nuclear_bomb"] = 1;
    battle->use_item("nuclear_bomb");
}

// False before begin_battle, when there is no battle yet.
bool FakeBattleLevel::battle_over() const {
    return battle && (battle->state().level_over || battle->state().nuclear_pending);
}

game::BattleMenuHooks FakeBattleLevel::menu_hooks() {
    game::BattleMenuHooks hooks{
        .hud = hud_.get(),
        .map_title = title,
        .close_field_panels = [this] { close_field_panels(); },
        .show_briefing = [this] { log.push_back("stage_dialogue"); },
        .open_screen = [this](std::string_view screen,
                              std::string_view return_button) { return open_battle_screen(screen, return_button); }};
    // In a campaign battle these two callbacks stay empty. The warning is read at each call, so a
    // test may change it after the hooks were handed out.
    if (maelstrom) {
        hooks.open_boon_ledger = [this] { log.push_back("boon_ledger"); };
        hooks.leave_warning = [this] { return warning; };
    }
    return hooks;
}

FakeBattleLevel::FakeBattleLevel(int stage_number) : engine::Node2D(), stage(stage_number) {
    set_name("Battle");
    auto& road = add_child<engine::Path2D>("Road");
    road.ensure_curve().add_point({0, 500});
    road.ensure_curve().add_point({1900, 500});
    road_ = road;

    auto& layer = add_child<engine::CanvasLayer>(10, "HUD");
    auto& hud = layer.add_child<engine::Control>("HudLayer");
    hud.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The layer covers the whole screen, so it lets the pointer through to the plots below it.
    hud.set_mouse_filter(engine::MouseFilter::Ignore);
    hud_ = hud;
    auto& settings = hud.add_child<engine::Button>("Settings", "SettingsButton");
    settings.set_tooltip_text("Pause the battle and open settings");
    settings.pressed.connect([this] { open_battle_screen("settings", "SettingsButton"); }, this);
    auto& back = hud.add_child<engine::Button>("←  Back to Map", "BackToMapButton");
    back.set_tooltip_text("Leave this battle and return to the stage map");
    back.pressed.connect(
        [this] {
            // The menu is looked up at the press because the constructor doesn't create one;
            // without a menu, or once the battle is over, the press does nothing.
            if (auto* menu = find<game::BattleMenu>("BattleMenu", false); menu && !battle_over())
                menu->confirm_return();
        },
        this);

    start_ = placed(hud, hud.add_child<engine::Button>("Start Wave", "StartWaveButton"), {{1420, 940}, {460, 112}});
    auto_ = placed(hud, hud.add_child<engine::Button>("AUTO", "AutoWaveToggle"), {{1280, 980}, {120, 60}});
    supplies_ = placed(hud, hud.add_child<engine::Button>("ITEMS  +", "ToggleButton"), {{24, 980}, {200, 60}});
    abilities_ = placed(hud, hud.add_child<engine::Button>("ABILITIES  +", "AbilitiesToggle"), {{240, 980}, {240, 60}});
    purse_ = placed(hud, hud.add_child<engine::Control>("GoldPurse"), {{1500, 20}, {200, 60}});
    favour_ = placed(hud, hud.add_child<engine::Control>("FavourChip"), {{1250, 20}, {200, 60}});

    auto& menu = placed(hud, hud.add_child<engine::Control>("TowerMenu"), {{700, 560}, {520, 200}});
    build1_ = placed(menu, menu.add_child<engine::Button>("Basic 50", "Build1"), {{10, 10}, {120, 180}});
    // The build menu and the tower card start hidden, and the tips get null for them until a test
    // or a plot click shows them.
    menu.hide();
    menu_ = menu;
    auto& card = placed(hud, hud.add_child<engine::Control>("TowerStatsPanel"), {{1400, 200}, {460, 520}});
    // Placed relative to the card: with the HUD at the origin, (20, 440) inside a card at (1400,
    // 200) comes to (1420, 640) on screen.
    upgrade_ = placed(card, card.add_child<engine::Button>("Upgrade", "UpgradeButton"), {{20, 440}, {200, 60}});
    card.hide();
    card_ = card;
}

game::TowerPlot& FakeBattleLevel::add_plot(std::string name, engine::Vec2 at) {
    auto& plot = add_child<game::TowerPlot>(std::move(name));
    plot.set_position(at);
    plot.set_pickable(true);
    plot.plot_clicked.connect(
        [this](game::TowerPlot&) {
            // The card closes first, so a plot click never leaves both panels open.
            set_tower_card_open(false);
            set_tower_menu_open(true);
        },
        this);
    return plot;
}

engine::Node2D& FakeBattleLevel::build_tower(game::TowerPlot& plot) {
    // Pays in the price of the first option, the one that index 0 builds next, so the purse
    // needn't hold anything beforehand.
    battle->add_gold(game::Battle::default_tower_options().front().cost);
    battle->build_tower(&plot, 0);
    // Takes the last entry as the tower just built, so the build must have succeeded: the plot has
    // to be free.
    return *battle->tower_plots().back().first;
}

// Writes the state directly: no wave is started through the battle's command.
void FakeBattleLevel::set_waves(int started, bool running) {
    battle->edit_state().wave_index = started;
    battle->edit_state().wave_in_progress = running;
}

void FakeBattleLevel::set_salvage_carried_in(int gold) { battle->edit_state().salvage_carried_in = gold; }

void FakeBattleLevel::lose() {
    // With a single life left, one escape is enough to end the battle, however many lives it had.
    battle->edit_state().lives = 1;
    battle->escape();
}

game::BattleTipsWidgets FakeBattleLevel::tips_widgets() {
    using Control = engine::Control;
    // Each callback looks at the level when it is called, so the answers follow later changes to
    // the panels and flags; all of them capture the level and must not be used after it is gone.
    return {
        .open_tower_menu = [this]() -> Control* { return menu_->visible() ? menu_.get() : nullptr; },
        .first_build_slot = [this]() -> Control* { return build1_.get(); },
        .open_tower_card = [this]() -> Control* { return card_->visible() ? card_.get() : nullptr; },
        .tower_card_folded = [this] { return card_folded; },
        .tower_card_rank_capped = [this] { return rank_capped; },
        .tower_card_upgrade_rect = [this]() -> std::optional<engine::Rect2> {
            // The button exists even while its card is hidden, so the card's visibility decides
            // whether there is a rectangle to point at.
            if (!upgrade_ || !card_->visible()) return std::nullopt;
            return upgrade_->global_rect();
        },
        .start_wave_button = [this]() -> Control* { return start_.get(); },
        .auto_wave_toggle = [this]() -> Control* { return auto_.get(); },
        .pause_menu_button = [this]() -> Control* {
            auto* menu = find<game::BattleMenu>("BattleMenu", false);
            return menu ? menu->menu_button() : nullptr;
        },
        .supplies_toggle = [this]() -> Control* { return maelstrom ? nullptr : supplies_.get(); },
        .gold_purse = [this]() -> Control* { return purse_.get(); },
        .favour_chip = [this]() -> Control* { return favour ? favour_.get() : nullptr; },
        .abilities_toggle = [this]() -> Control* { return abilities_equipped ? abilities_.get() : nullptr; },
        .briefing_showing = [this] { return briefing; },
    };
}

void FakeBattleLevel::set_tower_menu_open(bool open) { menu_->set_visible(open); }
void FakeBattleLevel::set_tower_card_open(bool open) { card_->set_visible(open); }

void FakeBattleLevel::close_field_panels() {
    set_tower_menu_open(false);
    set_tower_card_open(false);
    log.push_back("close_field_panels");
}

engine::Node* FakeBattleLevel::open_battle_screen(std::string_view screen, std::string_view return_button) {
    // Logged before the checks below, so a refused request leaves its entry too, for example
    // "screen settings".
    log.push_back("screen " + std::string(screen));
    auto* menu = find<game::BattleMenu>("BattleMenu", false);
    // A pause while the menu is open doesn't count against the request; a pause with the menu
    // closed or absent does.
    const bool paused_by_other = tree() && tree()->paused() && !(menu && menu->is_open());
    if (refuse_screens || battle_over() || overlay_layer_ || paused_by_other) return nullptr;
    if (menu) menu->close();
    close_field_panels();
    auto& layer = add_child<engine::CanvasLayer>(30, "BattleSettings");
    // The overlay runs only while the tree is paused, which the hold taken below ensures.
    layer.set_process_mode(engine::ProcessMode::WhenPaused);
    auto& overlay = layer.add_child<engine::Control>(std::string(screen));
    overlay.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    auto& back = overlay.add_child<engine::Button>("Back", "BackButton");
    back.set_focus_mode(engine::FocusMode::All);
    // Remembers which menu button led here; close_overlay reads it back to restore the focus.
    back.set_meta("return_button", std::string(return_button));
    // Closing is deferred until the press has been dealt with, since it frees the layer that this
    // very button sits in.
    back.pressed.connect([this] { call_deferred([this] { close_overlay(); }); }, this);
    overlay_layer_ = layer;
    if (tree()) overlay_hold_ = tree()->hold_pause();
    return &overlay;
}

engine::Control* FakeBattleLevel::overlay() const {
    if (!overlay_layer_ || overlay_layer_->children().empty()) return nullptr;
    return dynamic_cast<engine::Control*>(overlay_layer_->children().front().get());
}

void FakeBattleLevel::close_overlay() {
    engine::Control* screen = overlay();
    if (!screen) return;
    // Copied out before the layer, and the button carrying the name, are queued for freeing.
    const std::string button =
        screen->find<engine::Button>("BackButton")->get_meta("return_button", "").get<std::string>();
    overlay_layer_->queue_free();
    // queue_free removes the layer only later, so the reference is cleared now; otherwise
    // overlay() would still report the old screen and a new one would be refused.
    overlay_layer_ = engine::NodeRef<engine::CanvasLayer>();
    // The overlay's hold ends before the menu opens, and also when there is no menu to return to.
    overlay_hold_.release();
    auto* menu = find<game::BattleMenu>("BattleMenu", false);
    if (!menu) return;
    menu->open();
    // A name not found in the menu's column leaves the focus as open() set it.
    if (auto* b = menu->column()->find<engine::Button>(button, false)) b->grab_focus();
}

}  // namespace test_support
