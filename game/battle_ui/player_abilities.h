// The player's abilities in a battle: the ABILITIES drawer with a cast button for each
// equipped ability, aiming them through the HUD at the field, their cooldowns on the
// game clock, and what the five abilities do to the towers and enemies, drawn in the world.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/weak_handle.h"
#include "engine/render/texture.h"
#include "game/battle/battle_ledger.h"
#include "game/battle_ui/aim_overlay.h"
#include "game/battle_ui/drawer_hooks.h"

namespace engine {
class BaseButton;
class Button;
class Control;
class Label;
class PanelContainer;
class Path2D;
class VBoxContainer;
}  // namespace engine

namespace game {

class Battle;
class AimOverlay;
class BasicEnemy;
class BasicTower;
class LastStandFx;
class PanelMover;
class SkillManager;
class UiSettings;
class VinePatches;

namespace battle_ui {

class BattleItems;
class WorldDrawing;

class PlayerAbilities : public engine::Node {
public:
    static constexpr int DRAW_LEVEL = 100;
    static constexpr std::size_t MAX_LOADOUT = 3;

    struct Rally {
        engine::Vec2 at;
        double left = 6.0;
        std::vector<engine::NodeRef<BasicTower>> towers;
        double radius = 220.0;
        double bonus = 0.0;
    };
    struct Volley {
        engine::Vec2 at;
        double left = 0.0;
        double damage = 0.0;
    };
    struct Impact {
        engine::Vec2 at;
        double age = 0.0;
    };
    struct Patch {
        engine::Vec2 at;
        double left = 0.0;
        double age = 0.0;
    };

    // The loadout comes from `skills` when the driver sets it up; none gives an empty one.
    explicit PlayerAbilities(UiSettings& settings, const SkillManager* skills = nullptr);
    ~PlayerAbilities() override;

    // Set before setup: the supplies drawer beside it, which a cast folds (none in the endless battle).
    engine::NodeRef<BattleItems> supplies;

    // Keeps the battle, makes the vine layer and the controls, copies the loadout, and
    // ends with the drawer closed and nothing aimed. The node must be in the battle world.
    // The battle is read for its state, its enemies, towers and main road, its run modifiers
    // and its abilities' ledger; `hooks` brings what only the screen has. A second call, or
    // hooks without a world or a HUD, does nothing.
    void setup(Battle& battle, DrawerHooks hooks, const AbilityLoadout& loadout);
    // The same with the loadout the skills equip (none without them).
    void setup(Battle& battle, DrawerHooks hooks);

    bool available(std::string_view id) const;
    // What a cast button does.
    void select_ability(std::string_view id);
    void cancel_target();
    void close_menu();
    // Casts at a world point; false, with nothing changed, when refused.
    bool cast(std::string_view id, engine::Vec2 at);
    // Esc reaching the module: cancels aiming, else closes the drawer; false when neither.
    bool handle_escape();

    // The drawer's toggle was pressed.
    void toggle_menu();

    // ---- state (the developer menu and the endless battle edit some of it) ----
    std::vector<std::string> loadout;
    std::map<std::string, int, std::less<>> ranks;
    std::vector<Patch> patches;
    std::vector<Rally> rallies;
    std::vector<Volley> volleys;
    std::vector<Impact> barrage_impacts;
    // The cooldowns and Last Stand's shield, kept by the battle; valid after setup.
    AbilityLedger& ledger() const { return *ledger_; }

    std::string target_id;
    engine::Vec2 target_at;
    bool has_target = false;
    engine::NodeRef<BasicEnemy> target_node;

    engine::Button* menu_toggle() const;
    engine::PanelContainer* ability_menu() const;
    AimOverlay* overlay() const;
    engine::Label* hint() const;
    engine::Button* cast_button(std::string_view id) const;
    LastStandFx* shield_fx() const;
    VinePatches* vine_ground() const;
    // The world drawing of the running effects (drawing level 100).
    WorldDrawing* effects() const;

    // Overlay coordinates to the world and back, through the HUD scale and the view.
    engine::Vec2 overlay_to_world(engine::Vec2 overlay_point) const;
    engine::Vec2 world_to_overlay(engine::Vec2 world_point) const;
    // The aiming ring's radius on the overlay for the ability being aimed.
    double ring_radius() const;

    // Draws the rallies, the barrage and its impacts in the effects' frame.
    void draw_world(engine::Canvas& canvas);

protected:
    void process(double dt_sec) override;
    void unhandled_input(engine::InputEvent& ev) override;

private:
    void build_controls();
    void refresh_buttons();
    void start_aiming(std::string_view id);
    void choose_target(engine::Vec2 overlay_point);
    void try_cast(engine::Vec2 overlay_point);
    void draw_ring(engine::Canvas& canvas) const;
    void close_supplies();
    int rank_of(std::string_view id) const;
    double mod_mult(std::string_view key) const;
    double mod_add(std::string_view key) const;
    double snare_radius() const;
    std::vector<const engine::Path2D*> roads() const;
    std::vector<BasicTower*> towers_near(engine::Vec2 at, double radius) const;
    bool motion() const;

    UiSettings& settings_;
    const SkillManager* skills_ = nullptr;
    Battle* battle_ = nullptr;
    DrawerHooks hooks_;
    AbilityLedger* ledger_ = nullptr;
    engine::NodeRef<WorldDrawing> effects_;
    engine::NodeRef<engine::Button> menu_toggle_;
    engine::NodeRef<engine::PanelContainer> ability_menu_;
    engine::NodeRef<engine::VBoxContainer> ability_bar_;
    engine::NodeRef<PanelMover> ability_mover_;
    engine::NodeRef<AimOverlay> overlay_;
    engine::NodeRef<engine::Label> hint_;
    engine::NodeRef<engine::Button> cancel_button_;
    engine::NodeRef<VinePatches> vine_ground_;
    engine::NodeRef<LastStandFx> shield_fx_;
    std::map<std::string, engine::NodeRef<engine::Button>, std::less<>> buttons_;
    engine::TexturePtr banana_;
    // A walker may still be snared from an earlier frame: the next frame sets every one free.
    bool snares_may_hold_ = true;
};

}  // namespace battle_ui
}  // namespace game
