// The parchment behind the chronicle's page: fibres, a soft vignette, corner marks, the fold
// down the page's rule and the edges of the leaves beneath. The grain comes from a fixed seed,
// so the page looks the same on every draw; it is drawn again only when the layer or the page
// row changes size. It takes no pointer input.
#pragma once

#include "engine/ui/control.h"

namespace game {

class ChroniclePaper : public engine::Control {
public:
    static constexpr std::uint64_t SEED = 81372;
    static constexpr int FIBRES = 2200;
    static constexpr int VIGNETTE_LINES = 18;
    static constexpr int FOLD_LINES = 24;

    ChroniclePaper();

    // The page's two-column row (plate, rule, text): the fold runs down its rule.
    void set_columns(engine::Control& row);
    // The fold's x, local to the layer; none without a row of at least three children.
    std::optional<double> fold_x() const;

    void draw(engine::Canvas& canvas) override;

protected:
    void on_resized() override { queue_redraw(); }

private:
    engine::NodeRef<engine::Control> columns_;
};

}  // namespace game
