// The defeat card laid over a lost battle: the stage and wave reached, the salvage kept
// for the next attempt of the stage, and the way back to camp. It records nothing: the
// battle has stored the salvage before the card shows.
#pragma once

#include <string>

#include "engine/core/canvas_item.h"
#include "engine/core/node.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class ScreenSwitcher;

class DefeatScreen : public engine::Node {
public:
    static constexpr int LAYER = 100;
    static constexpr std::string_view SALVAGE_WAITS = "It will be waiting when you return to this stage.";
    static constexpr std::string_view NOTHING_SALVAGED = "Nothing was left standing to salvage.";

    DefeatScreen();

    // Set by the battle that shows the card: the switcher its Return to Camp goes through;
    // without one the return is refused with a warning.
    engine::NodeRef<ScreenSwitcher> screens;

    // Fills the card; called once, right after the card joined the battle.
    void set_progress(int stage, int wave, int total, int salvage, int carried_in);
    // The card's own drawing layer (LAYER).
    engine::CanvasLayer& layer() const { return *layer_; }

    engine::Label* progress_label() const { return progress_label_.get(); }
    engine::Label* refund_label() const { return refund_label_.get(); }
    engine::Label* salvage_note() const { return salvage_note_.get(); }
    engine::Button* return_button() const { return return_button_.get(); }

protected:
    void on_enter_tree() override;

private:
    void build();
    void return_to_camp();

    engine::NodeRef<engine::CanvasLayer> layer_;
    engine::NodeRef<engine::Label> progress_label_;
    engine::NodeRef<engine::Label> refund_label_;
    engine::NodeRef<engine::Label> salvage_note_;
    engine::NodeRef<engine::Button> return_button_;
    bool built_ = false;
};

}  // namespace game
