// Plain stand-ins for the battle widgets: each keeps the driver's calls and signals working and
// remembers what it was told, so a battle runs (and tests look at it) before the real widget
// lands. They draw at most a plain text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/pause_hold.h"
#include "engine/core/weak_handle.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle_widgets.h"
#include "game/battle/zone_boss.h"

namespace engine {
// Forward declarations suffice, since this header only holds pointers to both.
class Label;
class CanvasLayer;
}  // namespace engine

namespace game {

// Follows the battle's gold_changed signal from its first entry into the tree with battle set;
// before that its label is empty.
class StandInGoldPurse : public GoldPurse {
public:
    StandInGoldPurse();
    int shown = 0;

protected:
    void on_enter_tree() override;

private:
    void show_amount(int amount);
    engine::Label* text_ = nullptr;
    // 0 means not connected yet.
    engine::ConnectionId followed_ = 0;
};

// Keeps lives between 0 and max_lives, and max_lives at 1 or more, whatever setup and set_lives
// are given.
class StandInLivesMeter : public LivesMeter {
public:
    StandInLivesMeter();
    void setup(int max_lives, int lives) override;
    void set_lives(int lives) override;
    int max_lives = 1;
    int lives = 0;
    // Counts setup calls, so a repeated setup can be noticed.
    int setups = 0;

private:
    // Rewrites the label and the minimum size; despite the name it does not change visibility.
    void show();
    engine::Label* text_ = nullptr;
};

class StandInStartWaveFace : public StartWaveFace {
public:
    StandInStartWaveFace();
    void setup(engine::Button& button) override;
    void update_countdown(int next_wave, int wave_count, double seconds, double full_duration) override;
    // These four hold the last arguments of update_countdown as given; only the button's text is
    // rounded.
    int next_wave = 0;
    int wave_count = 0;
    double seconds = 0.0;
    double full_duration = 0.0;

private:
    // The button belongs to the caller; with none set, update_countdown just stores its values.
    engine::NodeRef<engine::Button> button_;
};

class StandInAutoWaveToggle : public AutoWaveToggle {
public:
    StandInAutoWaveToggle();
    void set_compact(bool on) override { compact = on; }
    // What the player's click does: stores the setting (when the settings service is there)
    // and announces it.
    void switch_to(bool on);
    bool compact = false;
    // A child of this widget, created in the constructor; toggling it runs switch_to.
    engine::CheckButton* box = nullptr;
};

// Keeps no speed of its own: the tree's time scale is the only record.
class StandInSpeedButton : public BattleSpeedButton {
public:
    StandInSpeedButton();

protected:
    void on_exit_tree() override;

private:
    void step();
};

class StandInBossHealthBar : public BossHealthBar {
public:
    StandInBossHealthBar();
    void track(ZoneBoss& boss) override;
    // Lets process notice that the tracked boss is gone; an empty reference hides a visible bar.
    engine::NodeRef<ZoneBoss> boss;

protected:
    void process(double dt_sec) override;
};

class StandInTowerBuyMenu : public TowerBuyMenu {
public:
    StandInTowerBuyMenu();
    void setup(const std::vector<TowerOption>& given) override { options = given; }
    void show_for(engine::Vec2 point) override;
    std::vector<TowerOption> options;
    // Empty until the first show_for, then keeps the last point even after the menu is hidden.
    std::optional<engine::Vec2> opened_at;
};

class StandInTowerStatsPanel : public TowerStatsPanel {
public:
    StandInTowerStatsPanel();
    void show_for(BasicTower* tower) override;
    void refresh() override;
    void hide_panel() override;
    // Emptied by hide_panel; refresh does nothing without it.
    engine::NodeRef<BasicTower> tower;
    int refreshes = 0;
};

class StandInPlayerAbilities : public PlayerAbilities {
public:
    StandInPlayerAbilities();
    void setup(BattleLevel& level) override;
    bool cast(std::string_view id, engine::Vec2 at) override;
    engine::Control* overlay() const override { return overlay_; }
    void cancel_target() override;
    engine::Control* ability_menu() const override { return menu_; }
    engine::BaseButton* menu_toggle() const override { return toggle_; }
    void close_menu() override;

private:
    // All three are children of the HUD and stay null until setup runs with one.
    engine::Control* overlay_ = nullptr;
    engine::Control* menu_ = nullptr;
    engine::Button* toggle_ = nullptr;
};

class StandInBattleItems : public BattleItems {
public:
    StandInBattleItems();
    void setup(BattleLevel& level) override;
    bool targeting() const override { return targeting_; }
    void cancel_target() override;
    engine::BaseButton* toggle_button() const override { return toggle_; }
    engine::Control* item_list() const override { return list_; }
    void toggle_items() override;
    // Begins aiming a supply (what a click on an area supply does).
    void begin_targeting() { targeting_ = true; }
    BattleItemConfirmation* confirmation() const { return confirmation_; }

private:
    // Only a mark for callers: begin_targeting sets it and cancel_target clears it, and neither
    // spends a supply.
    bool targeting_ = false;
    engine::Button* toggle_ = nullptr;
    engine::Control* list_ = nullptr;
    // Null when setup found no HUD; unlike the toggle and the list, it is a child of the HUD.
    BattleItemConfirmation* confirmation_ = nullptr;
};

class StandInItemBlast : public ItemBlast {
public:
    StandInItemBlast();

protected:
    void process(double dt_sec) override;

private:
    double age_sec_ = 0.0;
};

// Counts game time: damage_due at DAMAGE_DELAY, finished at DURATION, then frees itself.
class StandInNuclearBlast : public NuclearBlast {
public:
    StandInNuclearBlast();

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    // Sum of the dt_sec values given to process, which both thresholds are compared with.
    double age_sec_ = 0.0;
    // This and done_ are latches that keep damage_due and finished to one emission each.
    bool damaged_ = false;
    bool done_ = false;
};

// open() takes the pause and close() gives it back; asking_ is a second step inside the open menu,
// which accept_return requires.
class StandInBattleMenu : public BattleMenu {
public:
    StandInBattleMenu();
    void setup(BattleLevel& level) override;
    bool is_open() const override { return open_; }
    void open() override;
    void close() override;
    void dismiss() override;
    void confirm_return() override;
    engine::Control* column() const override { return column_; }
    bool asking_return() const { return asking_; }
    // "Yes, back to map".
    void accept_return();

protected:
    void on_exit_tree() override;

private:
    BattleLevel* level_ = nullptr;
    engine::CanvasLayer* layer_ = nullptr;
    engine::Control* column_ = nullptr;
    bool open_ = false;
    bool asking_ = false;
    // Held from a successful open() until close() or leaving the tree.
    engine::PauseHold hold_;
};

class StandInLevelVictory : public LevelVictory {
public:
    StandInLevelVictory();
    void show_result(int stage, int stars, int losses, int starting_lives, int best_stars, bool replay,
                     int stars_gained) override;
    // These fields hold the last show_result arguments as given.
    int stage = 0;
    int stars = 0;
    int losses = 0;
    int starting_lives = 0;
    int best_stars = 0;
    bool replay = false;
    int stars_gained = 0;
};

class StandInDefeatScreen : public DefeatScreen {
public:
    StandInDefeatScreen();
    void set_progress(int stage, int wave, int total, int salvage, int carried_in) override;
    // These fields hold the last set_progress arguments as given.
    int stage = 0;
    int wave = 0;
    int total = 0;
    int salvage = 0;
    int carried_in = 0;
};

// Setup ignores the level, so this widget needs nothing from the battle.
class StandInBattleTips : public BattleTips {
public:
    StandInBattleTips();
    void setup(BattleLevel&) override {}
};

// Pages for the guide's stages 1 to 5 and the first stage of each later zone; pauses the game
// while it shows unless the game is paused already.
class StandInBriefing : public BattleBriefing {
public:
    StandInBriefing();
    void setup(int stage) override;
    bool has_pages() const override { return pages > 0; }
    // False when the briefing gave way to an existing pause, and again once dismiss has released
    // the hold.
    bool owns_pause() const override { return hold_.held(); }
    bool closing() const override { return closing_; }
    void dismiss() override;
    int pages = 0;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    void release_pause();
    engine::PauseHold hold_;
    // Set by the first dismiss; later calls do nothing while the node waits to be freed.
    bool closing_ = false;
};

}  // namespace game
