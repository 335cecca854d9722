// The overlap shape of an area given as a child node in a scene file: a circle or a
// rectangle placed at the node's position. Its parent area takes the shape on entry and
// follows it when the node moves (`sync_to_parent`).
#pragma once

#include <string>

#include "engine/core/canvas_item.h"
#include "engine/geom/shape_2d.h"

namespace game {

class CollisionShape : public engine::Node2D {
public:
    explicit CollisionShape(engine::AreaShape shape = engine::AreaShape::circle(16.0),
                            std::string name = "CollisionShape")
        : engine::Node2D(std::move(name)), shape_(shape) {}

    const engine::AreaShape& shape() const { return shape_; }
    void set_shape(const engine::AreaShape& shape);
    // The shape placed at this node's position, in the parent's frame.
    engine::AreaShape placed_shape() const;
    // Sets or replaces the shape this node gave its parent area.
    void sync_to_parent();

protected:
    void on_enter_tree() override { sync_to_parent(); }

private:
    engine::AreaShape shape_;
    std::size_t index_ = static_cast<std::size_t>(-1);
};

}  // namespace game
