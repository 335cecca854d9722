// The screens shown over the paused battle (the Settings button's, the pause menu's codex and
// feedback screens): the layer they stand on, the pause they hold while one stands, their
// makers (each screen gets the battle's screen's services), the back request passed to the
// one on top, and the way back, which ends in the pause menu with the focus on the button
// the screen was opened from.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/canvas_item.h"
#include "engine/core/pause_hold.h"
#include "engine/core/weak_handle.h"
#include "game/battle/battle.h"
#include "game/battle_ui/battle_menu.h"
#include "game/services/screen_context.h"
#include "game/stage/stage_widgets.h"

namespace game {

class OverBattleScreens {
public:
    // host: the battle's screen node (the layer goes under it); the battle, the context and
    // the widgets' makers are its own and outlive this.
    OverBattleScreens(engine::Node& host, const Battle& battle, const ScreenContext& context,
                      const StageWidgets& widgets);

    // The pause menu a back request from a screen ends in (none: the battle just goes on).
    void set_menu(BattleMenu* menu) {
        menu_ = menu ? engine::NodeRef<BattleMenu>(*menu) : engine::NodeRef<BattleMenu>();
    }
    // Run before a screen opens: the field's open panels close.
    std::function<void()> close_field;

    // Opens screen over the paused battle (an open pause menu closes for it); its back request
    // ends in the pause menu with the focus on return_button ("SettingsButton" when empty).
    // Null when refused: the battle is over or awaits the Nuclear Bomb, a screen stands, the
    // tree is paused by another owner, or there is no screen; the screen is then discarded.
    engine::Control* open(BattleOverlayScreen screen, std::string_view return_button);
    // The Settings button's screen, with the focus on its Back button; idle without a maker.
    void open_settings();
    // The pause menu's side screen of a name ("encyclopedia", "feedback", ...).
    engine::Control* open_side(std::string_view name, std::string_view return_button);

    // The layer ("BattleSettings", layer 30) while a screen stands on it.
    engine::CanvasLayer* layer() const { return layer_.get(); }
    // Hands a back request to the visible screen on top (its own back, else its Esc
    // handler); false when no screen stands.
    bool request_back();
    // Gives the pause back: the battle's screen leaves the tree with a screen over it.
    void release() { hold_.release(); }

private:
    void close(const std::string& return_button);

    engine::Node& host_;
    const Battle& battle_;
    const ScreenContext& context_;
    const StageWidgets& widgets_;
    engine::NodeRef<BattleMenu> menu_;
    engine::NodeRef<engine::CanvasLayer> layer_;
    // Held while a screen stands over the battle.
    engine::PauseHold hold_;
};

}  // namespace game
