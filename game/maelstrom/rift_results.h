// The card a lost descent ends on: how deep it went, the depth record, the tide's mark when the
// descent had a tide, the shards earned and the boons taken, and the two ways on, "Descend Again"
// (a new descent at once) and "Return to Camp". It writes nothing: the descent's records were
// written before it shows. The battle under it has stopped, so it has no close of its own; Enter
// or Space press the focused button.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/canvas_item.h"
#include "engine/core/node.h"
#include "game/kit/palette.h"
#include "game/kit/screen.h"

namespace engine {
class Button;
class Control;
class Label;
class VBoxContainer;
}  // namespace engine

namespace game {

class RiftResults : public engine::Node, public Screen {
public:
    static constexpr int LAYER = 100;
    static constexpr double FADE_IN_SEC = 0.35;
    // What a new descent starts with; the card tells it.
    static constexpr int STARTING_SHARDS = 300;

    explicit RiftResults(ScreenContext context);

    // Under a tide, before show_result: the tide's title, its best wave, whether this descent
    // carved a new mark, and its accent.
    void set_tide(std::string title, int mark, bool new_mark, engine::Color accent = palette::RIFT_GOLD);
    // Fills the card (called once the card has joined the battle).
    void show_result(int waves, int best, bool new_best, int kill_shards, int starting_shards, int boons_taken = 0,
                     int legacy_best = 0);

    engine::CanvasLayer& layer() const { return *layer_; }
    engine::Button* descend_button() const { return descend_.get(); }
    engine::Button* return_button() const { return return_.get(); }
    // A row of the card by its node name ("NewBest", "TideMark"); null when it is not shown.
    engine::Label* row(std::string_view name) const;
    // The card's rows, top to bottom.
    std::vector<std::string> texts() const;

protected:
    // Nothing to go back to: only the buttons leave.
    void on_back() override {}
    void process(double dt_sec) override;

private:
    void leave_for(bool descend);
    void set_buttons_disabled(bool disabled);

    engine::NodeRef<engine::CanvasLayer> layer_;
    engine::NodeRef<engine::Control> card_;
    engine::NodeRef<engine::VBoxContainer> column_;
    engine::NodeRef<engine::Button> descend_;
    engine::NodeRef<engine::Button> return_;
    bool has_tide_ = false;
    std::string tide_title_;
    int tide_mark_ = 0;
    bool tide_new_mark_ = false;
    engine::Color tide_accent_ = palette::RIFT_GOLD;
    double shown_sec_ = -1.0;
};

}  // namespace game
