// The crow of the title picture: it flies in onto its perch, sits a while and flies off
// again, on a 22-second cycle, drawn as four poses cut from one sheet along their outlines.
// With motion effects off it sits still on the perch.
#pragma once

#include <array>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace game {

class SettingsManager;

// One pose: a polygon of the sheet, its vertices placed about the crow's origin.
class CrowPose : public engine::Node2D {
public:
    explicit CrowPose(std::string name) : engine::Node2D(std::move(name)) {}
    std::vector<engine::Vec2> vertices;
    std::vector<engine::Vec2> uvs;
    void draw(engine::Canvas& canvas) override;

private:
    // Held while the pose lives: the cache keeps only a weak hold, and a sheet let go at the
    // end of each frame would be read, decoded and uploaded again for the next.
    engine::TexturePtr sheet_;
};

class TitleCrow : public engine::Node2D {
public:
    static constexpr const char* NAME = "TitleCrow";
    static constexpr const char* SHEET = "assets/backgrounds/Level1/title-crow-flight";
    static constexpr double CYCLE_SEC = 22.0;
    static constexpr double STILL_SEC = 5.0;
    static constexpr double SHEET_SCALE = 0.31;
    static constexpr engine::Vec2 HEAD_OFFSET = {70, -45};
    static constexpr engine::Vec2 PERCH = {260, 521};
    static constexpr double TUCK_Y = -46.24;

    TitleCrow();

    double clock_sec() const { return clock_; }
    // Poses the crow for a moment of its cycle (the clock's value, before the modulo).
    void pose_at(double clock_sec);
    // Which pose shows (-1 while the crow is away).
    int visible_pose() const;
    double fold() const { return fold_; }
    double size_factor() const { return size_; }
    // Where the crow stands in the title picture's coordinates.
    engine::Vec2 picture_position() const { return picture_position_; }
    CrowPose& pose(int i) const { return *poses_[static_cast<std::size_t>(i)]; }
    const std::vector<engine::Vec2>& landing_shape() const { return landing_; }

    static double smooth_step(double x, double a, double b);

protected:
    void on_ready() override;
    void process(double dt_sec) override;

private:
    // The picture's coordinates to the parent's (the background may be drawn at any size).
    void place();

    std::array<CrowPose*, 4> poses_{};
    std::vector<engine::Vec2> landing_;
    double clock_ = 0;
    double fold_ = 0;
    double size_ = 1;
    engine::Vec2 picture_position_;
};

}  // namespace game
