// The pennant sign "MORE LEVELS COMING!" with its close button: shown at the campaign's
// finale and on the camp map once the campaign is complete. On the map it shows only while
// the view's centre lies over its zone panel, until the player closes it.
#pragma once

#include <string>

#include "engine/ui/control.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class MoreLevelsSign : public engine::Control {
public:
    static constexpr std::string_view DEFAULT_CAPTION = "MORE LEVELS COMING!";
    static constexpr engine::Color INK = engine::Color::hex(0xd6c8af);
    static constexpr engine::Color FACE = engine::Color::hex(0x0d0d10);
    static constexpr engine::Color RIM = engine::Color::hex(0x786549);

    MoreLevelsSign();

    // Set before the sign enters the scene.
    std::string caption{DEFAULT_CAPTION};
    // A zone panel of the map and the map's view; either left unset keeps the sign as its
    // owner made it until it is closed.
    void set_map(engine::Control* zone, engine::Control* scroller);

    bool dismissed() const { return dismissed_; }
    engine::Button* close_button() const { return close_.get(); }
    engine::Label* caption_label() const { return label_.get(); }

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void on_resized() override { queue_redraw(); }
    void process(double dt_sec) override;

private:
    void build();

    engine::NodeRef<engine::Control> zone_;
    engine::NodeRef<engine::Control> scroller_;
    engine::NodeRef<engine::Label> label_;
    engine::NodeRef<engine::Button> close_;
    bool map_set_ = false;
    bool built_ = false;
    bool dismissed_ = false;
};

}  // namespace game
