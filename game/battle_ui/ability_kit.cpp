/*
 * Fills a battle's widget kit with factories for the abilities, the supplies, the item blast and
 * the nuclear blast, so the battle can create them through their base types. Nothing is built
 * until a factory is called.
 */
#include "game/battle_ui/ability_kit.h"

#include "engine/audio/audio_player.h"
#include "game/battle/battle_widgets.h"
#include "game/battle_ui/battle_items.h"
#include "game/battle_ui/item_blast.h"
#include "game/battle_ui/nuclear_blast.h"
#include "game/battle_ui/player_abilities.h"
#include "game/services/music_manager.h"
#include "game/services/services.h"

namespace game {

void install_ability_widgets(BattleWidgetKit& kit, Services& services) {
    // Holds the services by reference, as do the supplies and nuclear blast factories, so the
    // services must outlive the kit.
    kit.player_abilities = [&services]() -> std::unique_ptr<PlayerAbilities> {
        return std::make_unique<battle_ui::PlayerAbilities>(services.ui_settings(), &services.skills());
    };
    kit.battle_items = [&services]() -> std::unique_ptr<BattleItems> {
        return std::make_unique<battle_ui::BattleItems>(services.ui_settings(), services.shop());
    };
    kit.item_blast = []() -> std::unique_ptr<ItemBlast> { return std::make_unique<battle_ui::ItemBlast>(); };
    kit.nuclear_blast = [&services]() -> std::unique_ptr<NuclearBlast> {
        auto blast = std::make_unique<battle_ui::NuclearBlast>();
        // This hook keeps its own reference to the services, so they must outlive the blast too.
        blast->prepare_voice = [&services](engine::AudioPlayer& voice) { services.music().prepare_voice(voice); };
        return blast;
    };
}

}  // namespace game
