// The dark pennant reading "MORE LEVELS COMING!" with a close button: on the camp map once the
// campaign is complete (shown only while its zone lies under the view's centre), and in the
// victory finale. Closed, it stays hidden for the rest of its life.
#pragma once

#include <string>

#include "engine/ui/control.h"

namespace engine {
class Button;
class Label;
class ScrollContainer;
}  // namespace engine

namespace game {

class MoreLevelsSign : public engine::Control {
public:
    static constexpr std::string_view DEFAULT_CAPTION = "MORE LEVELS COMING!";
    static constexpr engine::Vec2 SIZE{680, 120};

    MoreLevelsSign();

    // Set before the sign enters the tree.
    std::string caption{DEFAULT_CAPTION};
    // The map's zone panel and view the sign follows; without both it stays as its owner made it.
    engine::Control* map_zone = nullptr;
    engine::ScrollContainer* map_scroller = nullptr;

    bool dismissed() const { return dismissed_; }
    engine::Button* close_button() const { return close_.get(); }
    engine::Label* caption_label() const { return label_.get(); }
    // The pennant's outline for the sign's size.
    std::vector<engine::Vec2> pennant() const;

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void on_resized() override { queue_redraw(); }
    void process(double dt_sec) override;

private:
    engine::NodeRef<engine::Button> close_;
    engine::NodeRef<engine::Label> label_;
    engine::NodeRef<engine::Control> zone_ref_;
    engine::NodeRef<engine::ScrollContainer> scroller_ref_;
    bool dismissed_ = false;
    bool built_ = false;
};

}  // namespace game
