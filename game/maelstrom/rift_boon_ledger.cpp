#include "game/maelstrom/rift_boon_ledger.h"

#include "engine/core/scene_tree.h"
#include "engine/ui/control.h"

namespace game {

RiftBoonLedger::RiftBoonLedger() : engine::CanvasLayer(LAYER, std::string(NAME)) {
    set_process_mode(engine::ProcessMode::Always);
}

RiftBoonLedger::~RiftBoonLedger() = default;

void RiftBoonLedger::setup(BattleOverlayScreen screen, engine::Control* return_focus) {
    made_ = std::move(screen);
    return_focus_ = return_focus ? engine::NodeRef<engine::Control>(*return_focus) : engine::NodeRef<engine::Control>();
}

void RiftBoonLedger::on_enter_tree() {
    if (!made_) return;
    // Over the offer the battle is paused already; the offer keeps that pause.
    if (engine::SceneTree* t = tree(); t && !t->paused()) hold_ = t->hold_pause();
    made_.back_requested->connect([this] { dismiss(); }, this);
    screen_ = engine::NodeRef<engine::Control>(*made_.root);
    add_child_node(std::move(made_.root));
    made_ = {};
}

void RiftBoonLedger::on_exit_tree() { hold_.release(); }

void RiftBoonLedger::dismiss() {
    if (closing_) return;
    closing_ = true;
    hold_.release();
    if (engine::Control* focus = return_focus_.get(); focus && focus->is_visible_in_tree()) focus->grab_focus();
    queue_free();
}

}  // namespace game
