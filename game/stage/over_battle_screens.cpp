/*
 * Puts one screen at a time over the battle and keeps the tree paused under it. A successful open
 * closes the pause menu and the field's panels, builds the layer, wires the screen's back signal
 * to close and takes the pause; close undoes this and reopens the menu. layer_ doubles as the flag
 * that a screen stands, which open, request_back and close all test.
 */
#include "game/stage/over_battle_screens.h"

#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/control.h"
#include "game/kit/escape_back.h"
#include "game/kit/screen_contracts.h"
#include "game/kit/stand_in_screen.h"

namespace game {

BattleOverlayScreen make_stand_in_overlay(std::string_view screen, const ScreenContext& context) {
    struct Titled {
        std::string_view name;
        std::string_view title;
    };
    static constexpr Titled TITLES[] = {{"encyclopedia", "Encyclopedia"},
                                        {"achievements", "Achievements"},
                                        {"rankings", "Rankings"},
                                        {"feedback", "Feedback"}};
    // A name outside the table keeps itself as the title: "rankings" becomes "Rankings", while
    // "shop" would stay "shop".
    std::string title(screen);
    for (const auto& t : TITLES)
        if (t.name == screen) title = std::string(t.title);
    return overlay_screen(make_stand_in_screen(std::string(screen), title, context));
}

OverBattleScreens::OverBattleScreens(engine::Node& host, const Battle& battle, const ScreenContext& context,
                                     const StageWidgets& widgets)
    : host_(host), battle_(battle), context_(context), widgets_(widgets) {}

engine::Control* OverBattleScreens::open(BattleOverlayScreen screen, std::string_view return_button) {
    engine::SceneTree* tree = host_.tree();
    if (!screen || battle_.state().level_over || battle_.state().nuclear_pending || layer_ || !tree) return nullptr;
    // The menu is tested before the pause because an open menu is an accepted reason for the tree
    // to be paused.
    if (menu_ && menu_->is_open())
        menu_->close();
    else if (tree->paused())
        return nullptr;
    if (close_field) close_field();
    auto& layer = host_.add_child<engine::CanvasLayer>(30, "BattleSettings");
    layer.set_process_mode(engine::ProcessMode::Always);
    layer_ = engine::NodeRef<engine::CanvasLayer>(layer);
    // Copied into a string because the back signal fires after this call has returned, when the
    // caller's view may no longer be valid.
    const std::string button = return_button.empty() ? std::string("SettingsButton") : std::string(return_button);
    screen.back_requested->connect([this, button] { close(button); }, &host_);
    // Taken before the move below, which empties screen.root.
    engine::Control* root = screen.root.get();
    layer.add_child_node(std::move(screen.root));
    hold_ = tree->hold_pause();
    return root;
}

void OverBattleScreens::open_settings() {
    if (!widgets_.settings_screen) return;
    engine::Control* screen = open(widgets_.settings_screen(context_), "SettingsButton");
    if (!screen) return;
    if (auto* button = screen->get_node_as<engine::Control>("VBoxContainer/BackButton"))
        button->grab_focus();
    else if (auto* plain = screen->find<engine::Control>("BackButton"))
        plain->grab_focus();
}

engine::Control* OverBattleScreens::open_side(std::string_view name, std::string_view return_button) {
    const OverlayScreenMaker& make = widgets_.side_screen ? widgets_.side_screen : make_stand_in_overlay;
    return open(make(name, context_), return_button);
}

bool OverBattleScreens::request_back() {
    engine::CanvasLayer* layer = layer_.get();
    if (!layer) return false;
    // Later children draw above earlier ones, so the walk runs backwards and stops at the first
    // visible control. The request counts as taken even if that control has no handler for it.
    for (std::size_t i = layer->child_count(); i-- > 0;) {
        auto* control = dynamic_cast<engine::Control*>(layer->child(i));
        if (!control || !control->visible()) continue;
        if (auto* screen = dynamic_cast<RequestsBack*>(control)) {
            screen->request_back();
        } else {
            for (const auto& child : control->children())
                if (auto* esc = dynamic_cast<EscapeBack*>(child.get())) esc->request_back();
        }
        break;
    }
    return true;
}

void OverBattleScreens::close(const std::string& return_button) {
    engine::CanvasLayer* layer = layer_.get();
    if (!layer) return;
    // Cleared first, so a repeated back request finds no layer and returns. The layer is queued
    // for freeing, not destroyed here, because this can run inside a signal of the screen standing
    // on it.
    layer_ = {};
    layer->queue_free();
    hold_.release();
    if (!menu_) return;
    menu_->open();
    if (engine::Control* column = menu_->column())
        if (auto* focus = column->find<engine::Control>(return_button, false)) focus->grab_focus();
}

}  // namespace game
