/*
 * Runs a particle emitter: process advances the simulation and asks for a redraw, and draw turns
 * each live particle into a textured or plain quad. simulate ages and moves the existing
 * particles, then lets emit_due release new ones through spawn, and signals finished last.
 * Releases follow a cycle clock that lasts lifetime_sec, within which amount particles fall due.
 * Dead particles stay in particles_ as slots for spawn to reuse.
 */
#include "engine/render/particles.h"

namespace engine {

namespace {
constexpr double WARM_UP_STEP_SEC = 1.0 / 30.0;
}

Particles::Particles(std::string name) : Node2D(std::move(name)) {}

void Particles::on_enter_tree() {
    // The flag keeps a node that leaves the tree and comes back from warming up again; restart
    // clears it.
    if (emitting_ && !preprocessed_) warm_up();
}

void Particles::warm_up() {
    if (preprocess_sec <= 0.0) return;
    preprocessed_ = true;
    // The last step is cut to what is left: 0.05 s runs as about 0.0333 and 0.0167.
    for (double t = 0.0; t < preprocess_sec; t += WARM_UP_STEP_SEC)
        simulate(std::min(WARM_UP_STEP_SEC, preprocess_sec - t));
}

void Particles::set_emitting(bool on) {
    if (on == emitting_) return;
    emitting_ = on;
    // Switching on begins a fresh cycle but keeps the particles still alive, unlike restart.
    // Switching off stops new releases only.
    if (on) {
        emit_clock_sec_ = 0.0;
        spawned_in_cycle_ = 0;
        next_release_jitter_ = -1.0;
        finished_sent_ = false;
    }
}

void Particles::restart() {
    particles_.clear();
    emit_clock_sec_ = 0.0;
    spawned_in_cycle_ = 0;
    next_release_jitter_ = -1.0;
    finished_sent_ = false;
    emitting_ = true;
    preprocessed_ = false;
    if (is_inside_tree()) warm_up();
    queue_redraw();
}

std::size_t Particles::alive_count() const {
    std::size_t n = 0;
    for (const Particle& p : particles_) n += p.alive ? 1 : 0;
    return n;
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
        // A draw of 0.25 gives half the radius, which encloses a quarter of the area; without the
        // root, particles would crowd the centre.
        case Shape::Sphere: {
            // Uniform over the disc's area.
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
    Vec2 vel = Vec2::from_angle(angle) * draw_range(initial_velocity);
    if (!local_coords) {
        // Born in layer space: carry the emitter's current place and turn.
        const Transform2D g = global_transform();
        // A place takes the whole transform, a velocity only its basis, or the emitter's position
        // would be added to the speed.
        at = g.xform(at);
        vel = g.basis_xform(vel);
    }
    p.position = at;
    p.velocity = vel;
    p.angular_velocity = deg_to_rad(draw_range(angular_velocity_deg));
    p.base_scale = draw_range(scale);
    p.damping = draw_range(damping);
    p.tangential_accel = draw_range(tangential_accel);
    p.orbit_turns_per_sec = draw_range(orbit_turns_per_sec);
    // Randomness only shortens: 2 s with randomness 0.5 and a draw of 0.4 gives 2 * (1 - 0.2) =
    // 1.6 s.
    p.lifetime_sec = std::max(lifetime_sec, 1e-3) * (1.0 - clamp(lifetime_randomness, 0.0, 1.0) * random_.real());
    p.lifetime_sec = std::max(p.lifetime_sec, 1e-3);
    for (Particle& slot : particles_)
        if (!slot.alive) {
            slot = p;
            return;
        }
    particles_.push_back(p);
}

void Particles::move(Particle& p, double dt_sec, Vec2 origin) const {
    p.velocity += gravity * dt_sec;
    if (p.tangential_accel != 0.0) {
        // At right angles to the line from the origin: (x, y) -> (-y, x) turns clockwise on screen.
        const Vec2 d = (p.position - origin).normalized();
        p.velocity += Vec2{-d.y, d.x} * (p.tangential_accel * dt_sec);
    }
    if (p.damping > 0.0) {
        // Damping takes off a fixed speed per second: 100 with damping 50 over 0.1 s leaves 95.
        // The floor at 0 keeps the motion from reversing.
        const double speed = p.velocity.length();
        const double slowed = std::max(0.0, speed - p.damping * dt_sec);
        p.velocity = speed > 0.0 ? p.velocity * (slowed / speed) : p.velocity;
    }
    p.position += p.velocity * dt_sec;
    if (p.orbit_turns_per_sec != 0.0)
        p.position = origin + (p.position - origin).rotated(p.orbit_turns_per_sec * TAU * dt_sec);
    p.rotation += p.angular_velocity * dt_sec;
}

double Particles::next_release_sec(double window_sec) {
    // The draw is kept until the particle is released; a new one at each step would shift the due
    // time while it is waited for. Below zero means not drawn yet.
    if (next_release_jitter_ < 0.0) next_release_jitter_ = release_randomness > 0.0 ? random_.real() : 0.0;
    const double jitter = clamp(release_randomness, 0.0, 1.0) * next_release_jitter_;
    // With a window of 1 s and amount 8, the fourth particle (index 3) without jitter is due at 3
    // / 8 = 0.375 s. simulate ensures that amount is above 0.
    return window_sec * (spawned_in_cycle_ + jitter) / amount;
}

void Particles::emit_due(double dt_sec) {
    const double life = std::max(lifetime_sec, 1e-3);
    // Release times within a cycle: spread over the lifetime, squeezed towards 0 by explosiveness.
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
            // Subtracted rather than zeroed, so the time past the end counts for the next cycle:
            // 2.03 with a life of 2 goes on at 0.03.
            emit_clock_sec_ -= life;
            spawned_in_cycle_ = 0;
            continue;
        }
        const double due = next_release_sec(window);
        if (due > emit_clock_sec_) break;
        spawn(std::max(0.0, std::min(emit_clock_sec_ - due, emit_clock_sec_ - before)));
        ++spawned_in_cycle_;
        next_release_jitter_ = -1.0;
    }
}

void Particles::simulate(double dt_sec) {
    // Tangential push and orbit turn about the emitter: its own origin, or where it stands in the layer.
    const Vec2 origin = local_coords ? Vec2{} : global_transform().origin;
    for (Particle& p : particles_) {
        if (!p.alive) continue;
        p.age_sec += dt_sec;
        if (p.age_sec >= p.lifetime_sec) {
            p.alive = false;
            continue;
        }
        move(p, dt_sec, origin);
    }
    if (emitting_ && amount > 0) emit_due(dt_sec);
    if (one_shot && !emitting_ && !finished_sent_ && alive_count() == 0 && spawned_in_cycle_ > 0) {
        // Set before the signal, so a handler that calls restart does not have its cleared flag
        // overwritten.
        finished_sent_ = true;
        finished.emit();
    }
}

void Particles::process(double dt_sec) {
    simulate(dt_sec);
    queue_redraw();
}

void Particles::draw(Canvas& canvas) {
    const Transform2D local_to_layer = canvas.transform();
    const Transform2D layer_to_local = local_to_layer.affine_inverse();
    canvas.set_material(material);
    canvas.set_blend_mode(blend);
    const Vec2 size = texture ? texture->size() : Vec2{quad_size_px, quad_size_px};
    for (const Particle& p : particles_) {
        if (!p.alive) continue;
        const double t = p.age_sec / p.lifetime_sec;
        const Vec2 s = split_scale ? Vec2{scale_curve_x.sample(t), scale_curve_y.sample(t)}
                                   : Vec2{scale_curve.sample(t), scale_curve.sample(t)};
        // local_to_layer is applied again on the next line, so a layer position is first taken
        // back into the local frame.
        const Vec2 at = local_coords ? p.position : layer_to_local.xform(p.position);
        canvas.set_transform(local_to_layer * Transform2D::make(at, p.rotation, s * p.base_scale));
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
