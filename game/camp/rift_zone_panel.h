// The Maelstrom's panel at the east end of the camp map: a swirling void the size of a zone
// panel with its entrance button "EnterRift". The press is handed to the map.
#pragma once

#include <functional>

#include "engine/ui/control.h"

namespace engine {
class Button;
}

namespace game {

class RiftZonePanel : public engine::Control {
public:
    static constexpr engine::Vec2 SIZE{1920, 1080};

    explicit RiftZonePanel(std::function<void()> enter);

    engine::Button* enter_button() const { return enter_.get(); }

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    std::function<void()> on_enter_;
    engine::NodeRef<engine::Button> enter_;
    double t_ = 0.0;
    bool built_ = false;
};

}  // namespace game
