#include "game/battle/collision_shape.h"

#include "engine/geom/area_2d.h"

namespace game {

void CollisionShape::set_shape(const engine::AreaShape& shape) {
    shape_ = shape;
    sync_to_parent();
}

engine::AreaShape CollisionShape::placed_shape() const {
    engine::AreaShape s = shape_;
    s.offset = s.offset + position();
    return s;
}

void CollisionShape::sync_to_parent() {
    auto* area = dynamic_cast<engine::Area2D*>(parent());
    if (!area) return;
    if (index_ < area->shapes().size())
        area->set_shape(index_, placed_shape());
    else
        index_ = area->add_shape(placed_shape());
}

}  // namespace game
