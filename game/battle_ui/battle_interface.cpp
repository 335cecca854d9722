/*
 * Runs the separate installers over one widget kit and publishes the result as a service under the
 * root. The kit is filled as a local first, so the service receives it complete. Since the
 * installers write to the same kit, a slot set by two of them would keep the later one.
 */
#include "game/battle_ui/battle_interface.h"

#include "game/battle/battle_widgets.h"
#include "game/battle/stage_dialogue.h"
#include "game/battle_ui/ability_kit.h"
#include "game/battle_ui/battle_hud_kit.h"
#include "game/battle_ui/cards_kit.h"
#include "game/front/battle_front_screens.h"
#include "game/front/feedback_screen.h"
#include "game/services/services.h"

namespace game {

void install_battle_interface(BattleWidgetKit& kit, Services& services, engine::OsServices& os) {
    battle_ui::install_battle_hud(kit, services);
    install_ability_widgets(kit, services);
    install_stage_dialogue(kit);
    install_front_screens(kit);
    // The pause menu's side screens: the feedback form is built, the codex screens still stand in.
    install_cards_kit(kit, os, &services.steam(), [](std::string_view screen) {
        if (screen == "feedback") return overlay_screen(std::make_unique<FeedbackScreen>());
        return make_stand_in_overlay(screen);
    });
}

void start_battle_interface(engine::Node& root, Services& services, engine::OsServices& os) {
    BattleWidgetKit kit;
    install_battle_interface(kit, services, os);
    // Swapping the kit inside the existing service keeps a single service node in the tree.
    if (auto* existing = find_service<BattleWidgetKitService>(root)) {
        existing->kit = std::move(kit);
        return;
    }
    root.add_child<BattleWidgetKitService>(std::move(kit));
}

}  // namespace game
