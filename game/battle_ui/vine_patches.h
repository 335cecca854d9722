// The Vine Snare patches on the ground: a layer of the battle world drawn above the
// ground art and the plots and below towers and enemies, through the vine cut-out shader.
#pragma once

#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/render/texture.h"

namespace game {

class UiSettings;

class VinePatches : public engine::Node2D {
public:
    static constexpr const char* PICTURE = "assets/effects/vine_snare_ground";
    static constexpr const char* SHADER = "resources/vine_ground_cutout";
    // Placed this low so the battle's sort by height draws it after every other item of its level.
    static constexpr double SORT_Y = 10000.0;

    struct Patch {
        engine::Vec2 at;  // world point on the road
        double left = 0.0;
        double age = 0.0;
    };
    // How a patch is drawn at its age and time left.
    struct Look {
        double opacity = 0.0;
        engine::Vec2 size;  // px
        double turn = 0.0;  // rad
    };
    static Look look(const Patch& patch, bool motion);

    // `world` is the node whose frame the patches' points are in.
    VinePatches(engine::Node2D& world, const UiSettings& settings);

    void set_patches(const std::vector<Patch>& patches) {
        patches_ = patches;
        queue_redraw();
    }
    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;

private:
    engine::NodeRef<engine::Node2D> world_;
    const UiSettings& settings_;
    std::vector<Patch> patches_;
    engine::TexturePtr picture_;
};

}  // namespace game
