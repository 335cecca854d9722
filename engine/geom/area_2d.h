// An overlap area in the field: one or more shapes that follow the node, with
// layers and masks. It hears other areas entering and leaving it, answers queries
// and, when pickable, is offered pointer presses.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/geom/shape_2d.h"

namespace engine {

class InputEvent;
class OverlapWorld;

class Area2D : public Node2D {
public:
    explicit Area2D(std::string name = "Area2D") { set_name(std::move(name)); }
    ~Area2D() override;

    // ---- shapes ---------------------------------------------------------
    std::size_t add_shape(const AreaShape& shape);
    std::size_t add_circle(double radius_px, Vec2 offset = {}) {
        return add_shape(AreaShape::circle(radius_px, offset));
    }
    std::size_t add_rect(Vec2 size_px, Vec2 offset = {}) { return add_shape(AreaShape::rect(size_px, offset)); }
    void set_shape(std::size_t index, const AreaShape& shape);
    void clear_shapes();
    const std::vector<AreaShape>& shapes() const { return shapes_; }

    // ---- filtering ------------------------------------------------------
    // This area is seen by monitors and queries whose mask shares a bit with its layer.
    std::uint32_t collision_layer() const { return layer_; }
    void set_collision_layer(std::uint32_t bits);
    // This area notices areas whose layer shares a bit with its mask.
    std::uint32_t collision_mask() const { return mask_; }
    void set_collision_mask(std::uint32_t bits);
    // A monitoring area reports areas entering and leaving it.
    bool monitoring() const { return monitoring_; }
    void set_monitoring(bool on);
    // A monitorable area can be noticed by monitors and found by queries.
    bool monitorable() const { return monitorable_; }
    void set_monitorable(bool on);
    // A pickable area is offered pointer presses over it.
    bool pickable() const { return pickable_; }
    void set_pickable(bool on);

    // Areas inside this one as of the last overlap update, oldest first.
    std::vector<Area2D*> overlapping_areas() const;
    bool overlaps_area(const Area2D& other) const;
    OverlapWorld* world() const { return world_; }

    // Delivered once per frame, after everything has moved.
    Signal<Area2D&> area_entered;
    Signal<Area2D&> area_exited;
    // A pointer press over this pickable area; set the event handled to take it.
    Signal<InputEvent&> input_event;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    friend class OverlapWorld;

    void changed();

    std::vector<AreaShape> shapes_;
    // (registration serial, area) of the areas inside, kept sorted by serial.
    std::vector<std::pair<std::uint64_t, Area2D*>> overlapping_;
    OverlapWorld* world_ = nullptr;
    int slot_ = -1;
    std::uint64_t serial_ = 0;
    std::uint32_t layer_ = 1;
    std::uint32_t mask_ = 1;
    bool monitoring_ = true;
    bool monitorable_ = true;
    bool pickable_ = false;
};

}  // namespace engine
