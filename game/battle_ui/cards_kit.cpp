/*
 * Fills four slots of the widget kit with factories, each call of which builds a new widget and
 * hands its ownership to the caller.
 */
#include "game/battle_ui/cards_kit.h"

#include "game/battle/battle_widgets.h"
#include "game/battle_ui/campaign_tips.h"
#include "game/battle_ui/defeat_card.h"
#include "game/battle_ui/pause_menu.h"
#include "game/battle_ui/victory_card.h"
#include "game/services/store_review.h"

namespace game {

void install_cards_kit(BattleWidgetKit& kit, engine::OsServices& os, engine::SteamClient* steam,
                       OverlayScreenMaker make_screen) {
    kit.battle_menu = [make_screen] {
        auto menu = std::make_unique<PauseMenu>();
        menu->make_screen = make_screen;
        return menu;
    };
    // os is captured by reference and steam as a plain pointer, so both must stay alive as long as
    // this factory can be called.
    kit.level_victory = [&os, steam] {
        return std::make_unique<VictoryCard>(std::make_unique<StoreReview>(os, StoreReviewPages::from_build(), steam));
    };
    kit.defeat_screen = [] { return std::make_unique<DefeatCard>(); };
    kit.battle_tips = [] { return std::make_unique<CampaignTips>(); };
}

}  // namespace game
