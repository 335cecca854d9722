// Puts the battle interface's purse, hearts, wave controls, boss bar, build menu and
// tower card into the driver's widget kit; the slots it leaves alone keep their stand-ins.
#pragma once

namespace engine {
class Content;
class SceneLoader;
}  // namespace engine

namespace game {
struct BattleWidgetKit;
class Services;
class UiSettings;
}  // namespace game

namespace game::battle_ui {

// What the widgets are made with; everything named must outlive the kit's battles.
struct HudKitSources {
    // Motion effects for the hearts, the movable-panel layouts for the tower card.
    UiSettings* ui_settings = nullptr;
    // Where the build menu reads its tower portraits from.
    const engine::Content* content = nullptr;
    const engine::SceneLoader* loader = nullptr;
    // A touch device: the tower card's larger resize grip.
    bool touch = false;
};

void install_battle_hud(BattleWidgetKit& kit, const HudKitSources& sources);
// The same with the game's services.
void install_battle_hud(BattleWidgetKit& kit, Services& services);

}  // namespace game::battle_ui
