// The boon ledger over a descent, "RiftBoonLedger", holding the stand-in screen "Your Boons" until
// the ledger's card comes: it pauses the battle unless the offer already holds the pause, and gives
// the keyboard focus back when it closes. The driver decides when it may open.
#pragma once

#include "engine/core/canvas_item.h"
#include "engine/core/pause_hold.h"
#include "engine/core/weak_handle.h"
#include "game/kit/screen_contracts.h"
#include "game/stage/stage_widgets.h"

namespace engine {
class Control;
}

namespace game {

class RiftBoonLedger : public engine::CanvasLayer, public RequestsBack {
public:
    static constexpr int LAYER = 45;
    static constexpr std::string_view NAME = "RiftBoonLedger";

    RiftBoonLedger();
    ~RiftBoonLedger() override;

    // Before it enters: what it shows, and the control that takes the focus back (none: nothing).
    void setup(BattleOverlayScreen screen, engine::Control* return_focus);
    // Closes it: the pause it took goes back, the focus returns, it leaves.
    void dismiss();
    // The battle's back chain closes it.
    void request_back() override { dismiss(); }

    bool owns_pause() const { return hold_.held(); }
    engine::Control* screen() const { return screen_.get(); }

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    BattleOverlayScreen made_;
    engine::NodeRef<engine::Control> screen_;
    engine::NodeRef<engine::Control> return_focus_;
    engine::PauseHold hold_;
    bool closing_ = false;
};

}  // namespace game
