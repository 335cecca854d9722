#include "game/battle_ui/battle_interface.h"

#include "game/battle/battle_widgets.h"
#include "game/battle/stage_dialogue.h"
#include "game/battle_ui/ability_kit.h"
#include "game/battle_ui/battle_hud_kit.h"
#include "game/services/services.h"

namespace game {

void install_battle_interface(BattleWidgetKit& kit, Services& services) {
    battle_ui::install_battle_hud(kit, services);
    install_ability_widgets(kit, services);
    install_stage_dialogue(kit);
}

void start_battle_interface(engine::Node& root, Services& services) {
    BattleWidgetKit kit;
    install_battle_interface(kit, services);
    if (auto* existing = find_service<BattleWidgetKitService>(root)) {
        existing->kit = std::move(kit);
        return;
    }
    root.add_child<BattleWidgetKitService>(std::move(kit));
}

}  // namespace game
