// The round campfire medallion at the top left of the camp map, its caption hanging under
// it; it swells and warms under the pointer or the keyboard focus.
#pragma once

#include "engine/ui/button.h"

namespace engine {
class TextureRect;
}

namespace game {

class CampfireButton : public engine::Button {
public:
    static constexpr engine::Vec2 SIZE{96, 96};
    static constexpr engine::Color WARM_TINT{1.0, 0.86, 0.66};

    CampfireButton();

    double warmth() const { return warmth_; }
    engine::TextureRect* medallion() const { return medallion_.get(); }

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    engine::NodeRef<engine::TextureRect> medallion_;
    double warmth_ = 0.0;
    bool built_ = false;
};

}  // namespace game
