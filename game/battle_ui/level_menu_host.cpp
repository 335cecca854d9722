/*
 * Lets a menu act on a running battle level without knowing its kind. Calls are forwarded to the
 * level, and the rift features are found by casting it to RiftMenuExtras, so other levels get a
 * plain answer: false, nothing, or no action. Screens come from the maker passed in and are handed
 * to the level to open.
 */
#include "game/battle_ui/level_menu_host.h"

#include "game/battle_ui/rift_menu_extras.h"
#include "game/kit/stand_in_screen.h"

namespace game {

BattleOverlayScreen make_stand_in_overlay(std::string_view screen) {
    struct Titled {
        std::string_view name;
        std::string_view title;
    };
    static constexpr Titled TITLES[] = {{"encyclopedia", "Encyclopedia"},
                                        {"achievements", "Achievements"},
                                        {"rankings", "Rankings"},
                                        {"feedback", "Feedback"}};
    // A name not in the table serves as its own title.
    std::string title(screen);
    for (const auto& t : TITLES)
        if (t.name == screen) title = std::string(t.title);
    return overlay_screen(make_stand_in_screen(std::string(screen), title));
}

LevelMenuHost::LevelMenuHost(BattleLevel& level, OverlayScreenMaker make_screen)
    : level_(level), make_screen_(std::move(make_screen)) {}

engine::Control& LevelMenuHost::hud_layer() {
    engine::Control* hud = level_.hud_layer();
    // The caller gets a reference, so a level without a HUD is answered with this host's own empty
    // control.
    return hud ? *hud : empty_hud_;
}

bool LevelMenuHost::is_maelstrom() const {
    return level_.pays_in_shards() || dynamic_cast<const RiftMenuExtras*>(&level_) != nullptr;
}

void LevelMenuHost::close_field_panels() {
    level_.close_tower_menu();
    level_.close_tower_stats();
    if (PlayerAbilities* abilities = level_.player_abilities()) {
        // Visibility is checked first, so a panel that is not showing is left alone.
        if (engine::Control* aiming = abilities->overlay(); aiming && aiming->visible()) abilities->cancel_target();
        if (engine::Control* drawer = abilities->ability_menu(); drawer && drawer->visible()) abilities->close_menu();
    }
    if (engine::Control* hud = level_.hud_layer())
        if (auto* items = hud->find<BattleItems>("BattleItems", false)) {
            if (items->targeting()) items->cancel_target();
            // This call is a toggle: on a hidden list it would open it instead of closing it.
            if (engine::Control* list = items->item_list(); list && list->visible()) items->toggle_items();
        }
}

engine::Node* LevelMenuHost::open_battle_screen(std::string_view screen, std::string_view return_button) {
    // Without a maker the overlay stays empty, and an empty overlay returns null before the level
    // is touched.
    BattleOverlayScreen made = make_screen_ ? make_screen_(screen) : BattleOverlayScreen{};
    if (!made) return nullptr;
    return level_.open_battle_screen(std::move(made), return_button);
}

bool LevelMenuHost::offers_boon_ledger() const { return dynamic_cast<const RiftMenuExtras*>(&level_) != nullptr; }

void LevelMenuHost::open_boon_ledger() {
    if (auto* rift = dynamic_cast<RiftMenuExtras*>(&level_)) rift->open_boon_ledger();
}

std::optional<std::string> LevelMenuHost::leave_warning() const {
    if (const auto* rift = dynamic_cast<const RiftMenuExtras*>(&level_)) return rift->leave_warning();
    return std::nullopt;
}

}  // namespace game
