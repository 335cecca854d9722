#include "engine/render/particles.h"

namespace engine {

Particles::Particles(std::string name) : Node2D(std::move(name)) {}

void Particles::on_enter_tree() {
    if (emitting_ && !preprocessed_ && preprocess_sec > 0.0) {
        preprocessed_ = true;
        const double step = 1.0 / 30.0;
        for (double t = 0.0; t < preprocess_sec; t += step) simulate(std::min(step, preprocess_sec - t));
    }
}

void Particles::set_emitting(bool on) {
    if (on == emitting_) return;
    emitting_ = on;
    if (on) {
        emit_clock_sec_ = 0.0;
        spawned_in_cycle_ = 0;
        finished_sent_ = false;
    }
}

void Particles::restart() {
    particles_.clear();
    emit_clock_sec_ = 0.0;
    spawned_in_cycle_ = 0;
    finished_sent_ = false;
    emitting_ = true;
    queue_redraw();
}

std::size_t Particles::alive_count() const {
    std::size_t n = 0;
    for (const Particle& p : particles_) n += p.alive ? 1 : 0;
    return n;
}

double Particles::scale_at(double t) const {
    if (scale_curve.empty()) return 1.0;
    if (t <= scale_curve.front().first) return scale_curve.front().second;
    for (std::size_t i = 1; i < scale_curve.size(); ++i)
        if (t <= scale_curve[i].first) {
            const auto& [t0, v0] = scale_curve[i - 1];
            const auto& [t1, v1] = scale_curve[i];
            return t1 > t0 ? lerp(v0, v1, (t - t0) / (t1 - t0)) : v1;
        }
    return scale_curve.back().second;
}

void Particles::spawn(double age_sec) {
    Particle p;
    p.alive = true;
    p.age_sec = age_sec;
    Vec2 at;
    switch (shape) {
        case Shape::Point:
            break;
        case Shape::Box:
            at = {random_.range_real(-box_extents.x, box_extents.x), random_.range_real(-box_extents.y, box_extents.y)};
            break;
        case Shape::Sphere: {
            const double r = sphere_radius * std::sqrt(random_.real());
            at = Vec2::from_angle(random_.range_real(0.0, TAU)) * r;
            break;
        }
        case Shape::Ring: {
            const double r = random_.range_real(ring_inner_radius, std::max(ring_inner_radius, ring_radius));
            at = Vec2::from_angle(random_.range_real(0.0, TAU)) * r;
            break;
        }
    }
    const double half_spread = deg_to_rad(spread_deg);
    const double angle = direction.angle() + random_.range_real(-half_spread, half_spread);
    const double speed = random_.range_real(initial_velocity.min, std::max(initial_velocity.min, initial_velocity.max));
    Vec2 vel = Vec2::from_angle(angle) * speed;
    if (!local_coords) {
        // Born in layer space: carry the emitter's current place and turn.
        const Transform2D g = global_transform();
        at = g.xform(at);
        vel = g.basis_xform(vel);
    }
    p.position = at;
    p.velocity = vel;
    p.angular_velocity = deg_to_rad(
        random_.range_real(angular_velocity_deg.min, std::max(angular_velocity_deg.min, angular_velocity_deg.max)));
    p.base_scale = random_.range_real(scale.min, std::max(scale.min, scale.max));
    p.damping = random_.range_real(damping.min, std::max(damping.min, damping.max));
    for (Particle& slot : particles_)
        if (!slot.alive) {
            slot = p;
            return;
        }
    particles_.push_back(p);
}

void Particles::simulate(double dt_sec) {
    const double life = std::max(lifetime_sec, 1e-3);
    for (Particle& p : particles_) {
        if (!p.alive) continue;
        p.age_sec += dt_sec;
        if (p.age_sec >= life) {
            p.alive = false;
            continue;
        }
        p.velocity += gravity * dt_sec;
        if (p.damping > 0.0) {
            const double speed = p.velocity.length();
            const double slowed = std::max(0.0, speed - p.damping * dt_sec);
            p.velocity = speed > 0.0 ? p.velocity * (slowed / speed) : p.velocity;
        }
        p.position += p.velocity * dt_sec;
        p.rotation += p.angular_velocity * dt_sec;
    }
    if (emitting_ && amount > 0) {
        // Spawn times within a cycle: spread over the lifetime, squeezed towards 0 by explosiveness.
        const double window = life * (1.0 - clamp(explosiveness, 0.0, 1.0));
        const double before = emit_clock_sec_;
        emit_clock_sec_ += dt_sec;
        while (true) {
            if (spawned_in_cycle_ >= amount) {
                if (one_shot) {
                    emitting_ = false;
                    break;
                }
                if (emit_clock_sec_ < life) break;
                emit_clock_sec_ -= life;
                spawned_in_cycle_ = 0;
                continue;
            }
            const double due = window * spawned_in_cycle_ / amount;
            if (due > emit_clock_sec_) break;
            spawn(std::max(0.0, std::min(emit_clock_sec_ - due, emit_clock_sec_ - before)));
            ++spawned_in_cycle_;
        }
    }
    if (one_shot && !emitting_ && !finished_sent_ && alive_count() == 0 && spawned_in_cycle_ > 0) {
        finished_sent_ = true;
        finished.emit();
    }
}

void Particles::process(double dt_sec) {
    simulate(dt_sec);
    queue_redraw();
}

void Particles::draw(Canvas& canvas) {
    const double life = std::max(lifetime_sec, 1e-3);
    const Transform2D local_to_layer = canvas.transform();
    const Transform2D layer_to_local = local_to_layer.affine_inverse();
    canvas.set_material(material);
    canvas.set_blend_mode(blend);
    const Vec2 size = texture ? texture->size() : Vec2{quad_size_px, quad_size_px};
    for (const Particle& p : particles_) {
        if (!p.alive) continue;
        const double t = p.age_sec / life;
        const double s = p.base_scale * scale_at(t);
        const Vec2 at = local_coords ? p.position : layer_to_local.xform(p.position);
        canvas.set_transform(local_to_layer * Transform2D::make(at, p.rotation, {s, s}));
        const Color c = color * color_ramp.sample(t);
        const Rect2 r{size * -0.5, size};
        if (texture)
            canvas.draw_texture_rect(texture, r, {}, c);
        else
            canvas.draw_rect(r, c);
    }
    canvas.set_transform(local_to_layer);
}

}  // namespace engine
