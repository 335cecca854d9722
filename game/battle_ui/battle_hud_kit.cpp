/*
 * Fills kit slots with factories, so a new widget is built on each call and handed over as a
 * unique_ptr. The overload taking Services only gathers the sources; the other one does the
 * wiring.
 */
#include "game/battle_ui/battle_hud_kit.h"

#include "game/battle/battle_widgets.h"
#include "game/battle_ui/auto_wave_toggle.h"
#include "game/battle_ui/battle_speed_button.h"
#include "game/battle_ui/battle_status_bar.h"
#include "game/battle_ui/battle_wave_plate.h"
#include "game/battle_ui/boss_health_bar.h"
#include "game/battle_ui/gold_purse.h"
#include "game/battle_ui/lives_meter.h"
#include "game/battle_ui/start_wave_button.h"
#include "game/battle_ui/tower_buy_menu.h"
#include "game/battle_ui/tower_portrait.h"
#include "game/battle_ui/tower_stats_panel.h"
#include "game/kit/ui_settings.h"
#include "game/services/mobile_display.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"

namespace game::battle_ui {

void install_battle_hud(BattleWidgetKit& kit, const HudKitSources& sources) {
    // The factories run long after this call, when the referenced struct may be gone (the Services
    // overload passes a temporary), so they capture a copy. Only the pointers are copied, not what
    // they point to.
    const HudKitSources s = sources;
    kit.gold_purse = [] { return std::make_unique<GoldPurse>(); };
    kit.lives_meter = [s] {
        auto meter = std::make_unique<LivesMeter>();
        // Handed on even when null, unlike the tower card, whose slot is filled only if settings
        // exist.
        meter->settings = s.ui_settings;
        return meter;
    };
    kit.start_wave_face = [] { return std::make_unique<StartWaveButton>(); };
    kit.auto_wave_toggle = [] { return std::make_unique<AutoWaveToggle>(); };
    kit.battle_speed_button = [] { return std::make_unique<BattleSpeedButton>(); };
    kit.battle_status_bar = [] { return std::make_unique<BattleStatusBar>(); };
    kit.battle_wave_plate = [] { return std::make_unique<BattleWavePlate>(); };
    kit.boss_health_bar = [] { return std::make_unique<BossHealthBar>(); };
    kit.tower_buy_menu = [s] {
        auto menu = std::make_unique<TowerBuyMenu>();
        // Portraits need both sources; with either missing the menu is still built, but its reader
        // stays unset.
        if (s.content && s.loader)
            menu->portrait_reader = [s](const std::string& scene) {
                // Dereferenced when the menu asks for a portrait, not at installation, so both
                // objects must still be alive then.
                return tower_portrait(*s.content, *s.loader, scene);
            };
        return menu;
    };
    // The card needs the panel layouts; without them the driver keeps its stand-in.
    if (s.ui_settings)
        kit.tower_stats_panel = [s] { return std::make_unique<TowerStatsPanel>(*s.ui_settings, s.touch); };
}

// The touch answer is taken once here, so cards built later use the value from installation time.
void install_battle_hud(BattleWidgetKit& kit, Services& services) {
    install_battle_hud(kit, HudKitSources{.ui_settings = &services.ui_settings(),
                                          .content = &services.content(),
                                          .loader = &services.screens().loader(),
                                          .touch = services.display().touch_device()});
}

}  // namespace game::battle_ui
