// The battle's widgets as the stage driver sees them, and the driver as the widgets see it.
//
// Each widget the driver talks to is a small abstract node below: the driver makes it through
// a BattleWidgetKit, sets what the widget needs before it enters, adds it where it belongs and
// calls only the members listed here. The real widgets (game/battle_ui/) derive from these and
// fill the kit; the driver never includes game/battle_ui/.
//
// How the kit reaches the driver: a BattleWidgetKitService node (named "BattleWidgetKit") under
// the tree's root, installed at start-up by the app runner. The driver looks it up when it
// enters; without one it uses BattleWidgetKit::stand_ins(), the plain stand-ins of
// battle_stand_ins.h, which keep the driver's calls and signals working (tests use them). The
// battle interface replaces slots one by one (`kit.gold_purse = ...`), so a widget that has not
// landed keeps its stand-in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/slot_containers.h"
#include "game/battle/battle.h"

namespace engine {
class Path2D;
}

namespace game {

class BasicTower;
class BattleLevel;
class RunModifiers;
class TowerPlot;
class ZoneBoss;

// ---- the widgets ---------------------------------------------------------------------------

// The purse: reads the battle's gold on entry and follows its gold_changed.
class GoldPurse : public engine::Control {
public:
    using engine::Control::Control;
    // Set before it enters: the battle whose purse it reads and follows.
    Battle* battle = nullptr;
    bool show_background = true;
};

class LivesMeter : public engine::Control {
public:
    using engine::Control::Control;
    // Maximum at least 1, lives clamped into 0..maximum; clears running effects.
    virtual void setup(int max_lives, int lives) = 0;
    // Clamps and shows the count, with a burst of hearts for each life lost.
    virtual void set_lives(int lives) = 0;
    // Set before it enters.
    bool show_background = true;
};

// The face drawn over the stage scene's Start Wave button.
class StartWaveFace : public engine::Control {
public:
    using engine::Control::Control;
    // Takes over the scene's button (the face is then its child).
    virtual void setup(engine::Button& button) = 0;
    // wave_count 0 means an endless battle; also sets the button's tooltip.
    virtual void update_countdown(int next_wave, int wave_count, double seconds, double full_duration) = 0;
};

// The AUTO toggle, named "AutoWaveToggle".
class AutoWaveToggle : public engine::Control {
public:
    using engine::Control::Control;
    // Moves between the docked place beside the Start Wave button and the compact one.
    virtual void set_compact(bool compact) = 0;
    // After the player switched it; SettingsManager.auto_start_waves is stored already.
    engine::Signal<bool> auto_changed;
};

// The battle speed toggle, named "SpeedButton": each press steps the global time scale
// 1x -> 2x (-> 3x when max_speed is 3) -> 1x; leaving the battle returns it to 1.
class BattleSpeedButton : public engine::Button {
public:
    using engine::Button::Button;
    // Set before it enters: 2 in a campaign battle, 3 in an endless one.
    int max_speed = 2;
};

// The status bar "Hud": a row that ignores the pointer; the driver fills it.
class BattleStatusBar : public engine::HBoxContainer {
public:
    using engine::HBoxContainer::HBoxContainer;
};

// The framed plate of the nameplate and the rank toast.
class BattleWavePlate : public engine::MarginContainer {
public:
    using engine::MarginContainer::MarginContainer;
};

// "BossHealthBar": hidden until it tracks a boss; hides when the boss is gone.
class BossHealthBar : public engine::Control {
public:
    using engine::Control::Control;
    virtual void track(ZoneBoss& boss) = 0;
};

// The build menu, "TowerMenu".
class TowerBuyMenu : public engine::Control {
public:
    using engine::Control::Control;
    // One card per option, in order.
    virtual void setup(const std::vector<TowerOption>& options) = 0;
    // Opens around a point in the HUD's own coordinates.
    virtual void show_for(engine::Vec2 point) = 0;
    // Set before it enters: the battle whose purse it reads and follows.
    Battle* battle = nullptr;
    engine::Signal<int> purchase_requested;
    // Closed by its own close control or the cancel key.
    engine::Signal<> dismissed;
};

// The tower card, "TowerStatsPanel".
class TowerStatsPanel : public engine::Control {
public:
    using engine::Control::Control;
    // Fills and shows the card; null hides it.
    virtual void show_for(BasicTower* tower) = 0;
    // Rebuilds the shown card; nothing while hidden or when its tower is gone.
    virtual void refresh() = 0;
    // Hides it and forgets the tower.
    virtual void hide_panel() = 0;
    // Set before it enters: the battle whose purse it reads and follows.
    Battle* battle = nullptr;
    engine::Signal<BasicTower&> upgrade_requested;
    engine::Signal<BasicTower&> sell_requested;
    engine::Signal<BasicTower&> overcharge_requested;
    engine::Signal<BasicTower&> auto_overcharge_toggled;
};

// The ability bar: a child of the driver, named "PlayerAbilities" by setup, which places its
// "AbilitiesToggle", "AbilityMenu" and aiming overlay "AbilityTarget" under the hud layer.
class PlayerAbilities : public engine::Node {
public:
    using engine::Node::Node;
    // Called after it joined the driver.
    virtual void setup(BattleLevel& level) = 0;
    // Casts an equipped ability at a battle point; false, with nothing changed, when refused.
    virtual bool cast(std::string_view id, engine::Vec2 at) = 0;
    // The aiming overlay, visible while an ability is aimed; may be null before setup.
    virtual engine::Control* overlay() const = 0;
    virtual void cancel_target() = 0;
    // The drawer, visible while open, and its toggle.
    virtual engine::Control* ability_menu() const = 0;
    virtual engine::BaseButton* menu_toggle() const = 0;
    virtual void close_menu() = 0;
};

// The supplies drawer of a campaign battle: added to the hud layer, then set up; it names
// itself "BattleItems" and adds its aiming overlay and its "ItemConfirmation" to the hud layer.
class BattleItems : public engine::Control {
public:
    using engine::Control::Control;
    virtual void setup(BattleLevel& level) = 0;
    // A supply is being aimed at an area.
    virtual bool targeting() const = 0;
    // Ends the aiming and keeps the item.
    virtual void cancel_target() = 0;
    // The "ITEMS  +" button.
    virtual engine::BaseButton* toggle_button() const = 0;
    // The list, visible while unfolded; folds or unfolds it.
    virtual engine::Control* item_list() const = 0;
    virtual void toggle_items() = 0;
};

// The Nuclear Bomb's confirmation, named "ItemConfirmation", visible while it asks.
class BattleItemConfirmation : public engine::Control {
public:
    static constexpr std::string_view NAME = "ItemConfirmation";
    BattleItemConfirmation() : engine::Control(std::string(NAME)) {}
};

// A supply's blast flash: plays at its position and removes itself.
class ItemBlast : public engine::Node2D {
public:
    using engine::Node2D::Node2D;
    // Set before it enters.
    double radius = 180.0;
    engine::Color tint = engine::Color::hex(0xff610d);
};

// The Nuclear Bomb's full-screen sequence (layer 100), DURATION seconds of game time. While it
// plays it hides interface_layer and shows it again at the end; then it frees itself.
class NuclearBlast : public engine::Node {
public:
    static constexpr double DURATION = 8.0;
    static constexpr double DAMAGE_DELAY = 3.0;
    using engine::Node::Node;
    // Set before it enters: the stage's interface layer.
    engine::CanvasLayer* interface_layer = nullptr;
    engine::Signal<> damage_due;
    engine::Signal<> finished;
};

// The pause menu: a child of the driver, set up after it joined; it becomes "BattleMenu" on
// its own layer (25), puts "MenuButton" on the hud layer and moves the hud layer's
// "SettingsButton" and "BackToMapButton" into its list.
class BattleMenu : public engine::Node {
public:
    using engine::Node::Node;
    virtual void setup(BattleLevel& level) = 0;
    virtual bool is_open() const = 0;
    // Nothing after the battle's end, while the Nuclear Bomb is pending or while paused.
    virtual void open() = 0;
    // Hides the menu and its question and lifts the pause; nothing when closed.
    virtual void close() = 0;
    // Back from the question to the list, else closes.
    virtual void dismiss() = 0;
    // Opens the menu at "RETURN TO MAP?".
    virtual void confirm_return() = 0;
    // The list of entries; its children are found by name to take the focus.
    virtual engine::Control* column() const = 0;
};

// The victory screen, a child of the driver; writes no progress.
class LevelVictory : public engine::Node {
public:
    using engine::Node::Node;
    virtual void show_result(int stage, int stars, int losses, int starting_lives, int best_stars, bool replay,
                             int stars_gained) = 0;
};

// The defeat screen "DefeatScreen", a child of the driver; its "Return to Camp" changes to
// the camp map. It writes nothing.
class DefeatScreen : public engine::Node {
public:
    using engine::Node::Node;
    virtual void set_progress(int stage, int wave, int total, int salvage, int carried_in) = 0;
};

// The first-battle tips, "BattleTips": a child of the driver, set up after it joined.
class BattleTips : public engine::Node {
public:
    using engine::Node::Node;
    virtual void setup(BattleLevel& level) = 0;
};

// The stage briefing "StageDialogue" as the driver opens it: made, given setup(stage), kept only
// when it has pages, then added to the driver, where it pauses the battle if it can.
class BattleBriefing : public engine::Node {
public:
    using engine::Node::Node;
    // Chooses the stage's pages and speaker; nothing else.
    virtual void setup(int stage) = 0;
    virtual bool has_pages() const = 0;
    // It is showing and holds the pause (read right after it joined).
    virtual bool owns_pause() const = 0;
    // Dismissing has begun.
    virtual bool closing() const = 0;
    // Closes it, lifting the pause it holds.
    virtual void dismiss() = 0;
};

// A screen opened over the paused battle (settings, encyclopedia, ...): its root and the
// signal it emits from its back action while something listens.
struct BattleOverlayScreen {
    std::unique_ptr<engine::Control> root;
    engine::Signal<>* back_requested = nullptr;
    explicit operator bool() const { return root && back_requested; }
};

// Any screen with a `back_requested` signal member, ready for open_battle_screen.
template <class S>
BattleOverlayScreen overlay_screen(std::unique_ptr<S> screen) {
    BattleOverlayScreen made;
    if (!screen) return made;
    made.back_requested = &screen->back_requested;
    made.root = std::move(screen);
    return made;
}

// ---- the kit -------------------------------------------------------------------------------

// One factory per widget. An empty slot in an installed kit falls back to its stand-in.
struct BattleWidgetKit {
    std::function<std::unique_ptr<GoldPurse>()> gold_purse;
    std::function<std::unique_ptr<LivesMeter>()> lives_meter;
    std::function<std::unique_ptr<StartWaveFace>()> start_wave_face;
    std::function<std::unique_ptr<AutoWaveToggle>()> auto_wave_toggle;
    std::function<std::unique_ptr<BattleSpeedButton>()> battle_speed_button;
    std::function<std::unique_ptr<BattleStatusBar>()> battle_status_bar;
    std::function<std::unique_ptr<BattleWavePlate>()> battle_wave_plate;
    std::function<std::unique_ptr<BossHealthBar>()> boss_health_bar;
    std::function<std::unique_ptr<TowerBuyMenu>()> tower_buy_menu;
    std::function<std::unique_ptr<TowerStatsPanel>()> tower_stats_panel;
    std::function<std::unique_ptr<PlayerAbilities>()> player_abilities;
    std::function<std::unique_ptr<BattleItems>()> battle_items;
    std::function<std::unique_ptr<ItemBlast>()> item_blast;
    std::function<std::unique_ptr<NuclearBlast>()> nuclear_blast;
    std::function<std::unique_ptr<BattleMenu>()> battle_menu;
    std::function<std::unique_ptr<LevelVictory>()> level_victory;
    std::function<std::unique_ptr<DefeatScreen>()> defeat_screen;
    std::function<std::unique_ptr<BattleTips>()> battle_tips;
    std::function<std::unique_ptr<BattleBriefing>()> stage_dialogue;
    // The screen the Settings button opens over the battle.
    std::function<BattleOverlayScreen()> settings_screen;

    // Every slot a plain stand-in.
    static BattleWidgetKit stand_ins();
};

// Holds the kit under the tree's root for every battle of the run.
class BattleWidgetKitService : public engine::Node {
public:
    static constexpr std::string_view NAME = "BattleWidgetKit";
    explicit BattleWidgetKitService(BattleWidgetKit kit);
    BattleWidgetKit kit;
};

// The kit of from's tree: the installed slots, the stand-ins for the rest.
BattleWidgetKit battle_widget_kit(const engine::Node& from);

// ---- the driver as the widgets see it ------------------------------------------------------

class BattleLevel {
public:
    static constexpr double WAVE_BREAK_SECONDS = Battle::WAVE_BREAK_SECONDS;
    static constexpr double AUTO_WAVE_GRACE = Battle::AUTO_WAVE_GRACE;
    static constexpr double FREEZE_SECONDS = Battle::FREEZE_SECONDS;
    static constexpr double AREA_FREEZE_RADIUS = Battle::AREA_FREEZE_RADIUS;
    static constexpr double DYNAMITE_RADIUS = Battle::DYNAMITE_RADIUS;
    static constexpr double DYNAMITE_DAMAGE = Battle::DYNAMITE_DAMAGE;

    virtual ~BattleLevel() = default;

    // The driver as a node (for connections with an owner, the tree, the screen transform).
    virtual engine::Node2D& level_node() = 0;

    // ---- state ----
    // The purse: battle gold, or Rift Shards in the endless battle.
    virtual int gold() const = 0;
    virtual bool pays_in_shards() const = 0;
    virtual bool level_over() const = 0;
    virtual bool nuclear_pending() const = 0;
    virtual bool wave_in_progress() const = 0;
    virtual int wave_index() const = 0;
    // 0 in an endless battle.
    virtual int total_waves() const = 0;
    virtual int level_number() const = 0;
    virtual bool is_replay() const = 0;
    virtual int salvage_carried_in() const = 0;
    virtual double map_freeze_left() const = 0;
    virtual std::string map_title() const = 0;
    virtual const std::vector<TowerOption>& tower_options() const = 0;
    // Every tower on the field with its plot, in order of building.
    virtual std::vector<std::pair<BasicTower*, TowerPlot*>> tower_plots() const = 0;
    virtual RunModifiers* run_mods() const = 0;
    virtual engine::Path2D* path_2d() const = 0;
    // The abilities' cooldowns and Last Stand's shield.
    virtual AbilityLedger& ability_ledger() = 0;

    // ---- the interface it built ----
    virtual engine::Control* hud_layer() const = 0;
    virtual TowerBuyMenu* tower_menu() const = 0;
    virtual TowerStatsPanel* tower_stats_panel() const = 0;
    virtual engine::Button* start_wave_button() const = 0;
    virtual AutoWaveToggle* auto_wave_toggle() const = 0;
    virtual BattleMenu* battle_menu() const = 0;
    virtual PlayerAbilities* player_abilities() const = 0;

    // ---- requests ----
    // purse = max(0, purse + amount), then the battle's gold_changed.
    virtual void add_gold(int amount) = 0;
    // False for a negative amount or when the purse is short.
    virtual bool spend_gold(int amount) = 0;
    virtual void close_tower_menu() = 0;
    virtual void close_tower_stats() = 0;
    // The enemies, reinforcements and boss on the field, not being removed.
    virtual std::vector<engine::Node2D*> battle_enemies() const = 0;
    // True when one supply was spent and applied; `at` is in battle coordinates.
    virtual bool use_battle_item(std::string_view id, engine::Vec2 at) = 0;
    virtual bool is_nuclear_blocked() const = 0;
    virtual void show_stage_dialogue() = 0;
    // Opens a screen over the paused battle; its back request ends in the pause menu with the
    // focus on return_button. Null when refused (the screen is then discarded).
    virtual engine::Control* open_battle_screen(BattleOverlayScreen screen, std::string_view return_button) = 0;
    // The pause menu's "Yes, back to map".
    virtual void leave_battle_for_map() = 0;
};

}  // namespace game
