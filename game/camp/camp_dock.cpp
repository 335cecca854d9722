/*
 * Builds the camp's bottom menu on a canvas layer of its own and returns the row of buttons. Each
 * DOCK entry becomes a button whose press is routed to a HomeBase handler by its caption. Two of
 * the buttons also get count badges fed by the shop and skill services, and the toggle, if given,
 * is moved onto the same layer.
 */
#include "game/camp/camp_dock.h"

#include <cctype>
#include <string>

#include "engine/ui/box_container.h"
#include "game/camp/camp_count_badge.h"
#include "game/camp/camp_menu_button.h"
#include "game/camp/home_base.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"
#include "game/services/spendable_points.h"

namespace game {

// Turns a caption into a node name: "SHOP" gives "ShopButton", and an empty caption gives just
// "Button". The casts to unsigned char matter because toupper and tolower are undefined for
// negative char values.
std::string dock_button_name(std::string_view caption) {
    std::string name;
    for (std::size_t i = 0; i < caption.size(); ++i)
        name += static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(caption[i]))
                                         : std::tolower(static_cast<unsigned char>(caption[i])));
    return name + "Button";
}

engine::HBoxContainer& build_camp_dock(HomeBase& home, engine::Button* toggle, const UiSettings* ui_settings) {
    auto& layer = home.add_child<engine::CanvasLayer>(HomeBase::DOCK_LAYER, "CampNavigation");
    auto& row = layer.add_child<engine::HBoxContainer>("MenuButtons");
    row.set_anchor(engine::Side::Top, 1, true);
    row.set_anchor(engine::Side::Bottom, 1, true);
    row.set_anchor(engine::Side::Right, 1, true);
    // With the vertical anchors at the bottom edge, the row is a band 178 - 30 = 148 pixels high.
    // Its left edge at 100 leaves 22 pixels clear of the toggle, which ends at 78.
    row.set_offset(engine::Side::Left, 100);
    row.set_offset(engine::Side::Right, -32);
    row.set_offset(engine::Side::Top, -178);
    row.set_offset(engine::Side::Bottom, -30);
    row.add_theme_constant_override("separation", 14);

    engine::Control* skills = nullptr;
    engine::Control* achievements = nullptr;
    for (const DockEntry& entry : DOCK) {
        auto& button = row.add_child<CampMenuButton>(std::string(entry.caption), entry.emblem);
        button.set_name(dock_button_name(entry.caption));
        button.set_ui_settings(ui_settings);
        button.set_focus_mode(engine::FocusMode::All);
        const std::string_view caption = entry.caption;
        button.pressed.connect(
            [&home, caption] {
                // Captions are compared exactly, so renaming an entry in DOCK without changing its
                // line here leaves a button that does nothing. The badge lookups below depend on
                // the same spelling.
                if (caption == "SHOP") home.on_shop_pressed();
                if (caption == "SKILLS") home.on_skills_pressed();
                if (caption == "ENCYCLOPEDIA") home.on_encyclopedia_pressed();
                if (caption == "SETTINGS") home.on_settings_pressed();
                if (caption == "ACHIEVEMENTS") home.on_achievements_pressed();
                if (caption == "RANKINGS") home.on_leaderboards_pressed();
                if (caption == "BACK") home.back_to_title();
            },
            &home);
        if (caption == "SKILLS") skills = &button;
        if (caption == "ACHIEVEMENTS") achievements = &button;
    }

    // The badge callbacks run every frame, so they capture these references by value and test them
    // on each call. A missing service counts as 0, which hides the badge.
    engine::NodeRef<ShopManager> shop = home.context().shop;
    engine::NodeRef<SkillManager> talents = home.context().skills;
    // The badges go on the layer, not in the row, because the box container would lay them out as
    // further buttons.
    if (achievements)
        layer.add_child<CampCountBadge>("AchievementRewardBadge", *achievements,
                                        [shop] { return shop ? shop->available_achievement_rewards() : 0; });
    if (skills)
        layer.add_child<CampCountBadge>("SkillPointBadge", *skills,
                                        [talents] { return talents ? spendable_points(*talents) : 0; });

    if (toggle) {
        // As a sibling of the row, the toggle stays visible when the row is hidden. The anchors
        // and offsets that follow make it a 56 pixel square near the bottom left: 78 - 22 wide and
        // 128 - 72 high.
        toggle->reparent(layer, false);
        toggle->set_anchor(engine::Side::Top, 1, true);
        toggle->set_anchor(engine::Side::Bottom, 1, true);
        toggle->set_anchor(engine::Side::Left, 0, true);
        toggle->set_anchor(engine::Side::Right, 0, true);
        toggle->set_offset(engine::Side::Left, 22);
        toggle->set_offset(engine::Side::Right, 78);
        toggle->set_offset(engine::Side::Top, -128);
        toggle->set_offset(engine::Side::Bottom, -72);
    }
    return row;
}

}  // namespace game
