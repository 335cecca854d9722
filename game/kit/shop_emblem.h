// A supply's round badge drawn in code: a heart, an ice crystal, a frost globe, a bomb or the
// nuclear bomb on a dark medallion, and a golden spark for any other id. It is drawn in a
// 120 x 120 square centred in the control and scaled to its shorter side.
#pragma once

#include <string>

#include "engine/ui/control.h"

namespace game {

class ShopEmblem : public engine::Control {
public:
    static constexpr double DESIGN_SIDE = 120.0;

    ShopEmblem();

    const std::string& item_id() const { return item_id_; }
    // Redraws with the new supply's drawing.
    void set_item_id(std::string id);

    void draw(engine::Canvas& canvas) override;

protected:
    void on_resized() override { queue_redraw(); }

private:
    std::string item_id_;
};

}  // namespace game
