/*
 * Dresses the zone panels of a scrolling row with moving scenery and keeps it going. build finds
 * the row and hands each panel with its index to dress, which looks up the recipe, gives the
 * picture its shader and adds the back, front and fog layers that populate fills. The nodes belong
 * to the panels' tree, while the zone records point at them for animation. On each frame process
 * moves one shared clock, switches zones on or off by what is in view, animates the active ones
 * and shifts their clouds with the scroll.
 */
#include "game/camp/ambience_director.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/runtime_context.h"
#include "engine/render/line_2d.h"
#include "engine/render/particles.h"
#include "engine/render/polygon_2d.h"
#include "engine/render/shader_cache.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/container.h"
#include "engine/ui/gui.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/scroll_container.h"
#include "game/camp/camp_look.h"
#include "game/kit/ambience_fx.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;
namespace za = zone_ambience;

constexpr double PI = 3.14159265358979323846;
// Birds turn round to the other side this far beyond the edge. New ones start at most
// BIRD_SPAWN_MARGIN outside, which must stay the smaller, or a bird could be sent back on its
// first frame.
constexpr double BIRD_MARGIN = 140.0;
constexpr double BIRD_SPAWN_MARGIN = 120.0;
constexpr double BOLT_FLASH_RADIUS = 220.0;
// A full charge of 1 is gone after about 0.29 s.
constexpr double BOLT_FADE_PER_SEC = 3.4;
// Each crossing multiplies a bird's speed by a factor in [0.85, 1.18]; over a long visit
// those compound without bound, so the speed is kept within these multiples of its first.
constexpr double BIRD_SPEED_MIN = 0.5;
constexpr double BIRD_SPEED_MAX = 2.0;

Vec2 at(Vec2 fraction, Vec2 size) { return {fraction.x * size.x, fraction.y * size.y}; }

engine::MaterialPtr material_for_tree(const engine::Node& node, std::string_view shader) {
    return engine::material_for(node, shader);
}

}  // namespace

// Seeded anew for each director, so phases, birds and bolts differ between visits.
AmbienceDirector::AmbienceDirector() : engine::Node(NAME) { random_.set_seed(std::random_device{}()); }

// The owner keeps the director as its child; the returned pointer is only borrowed.
AmbienceDirector* AmbienceDirector::install(engine::Node& owner, engine::ScrollContainer& scroller) {
    auto& director = owner.add_child<AmbienceDirector>();
    director.build(scroller);
    return &director;
}

// Moves each channel the share k of its way to white and keeps alpha: 0.2 with k 0.35 becomes
// 0.48.
Color AmbienceDirector::lighten(Color c, double k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

void AmbienceDirector::build(engine::ScrollContainer& scroller) {
    // Set before any panel is dressed, since zone_material and fog_overlay look up their shaders
    // through the scroller.
    scroller_ = &scroller;
    if (const engine::RuntimeContext& ctx = engine::context_of(scroller); ctx.shaders)
        AmbienceFX::use_shaders(*ctx.shaders);
    // The cast result is assigned on every turn, so row is null again after a child that is no
    // container and stays null if none is found. Then there are no zones and process has nothing
    // to animate.
    engine::Container* row = nullptr;
    for (const auto& child : scroller.children())
        if ((row = dynamic_cast<engine::Container*>(child.get()))) break;
    if (!row) return;
    int index = 0;
    std::vector<engine::Control*> panels;
    for (const auto& child : row->children())
        if (auto* panel = dynamic_cast<engine::Control*>(child.get())) panels.push_back(panel);
    // The index counts controls alone, in child order, so other nodes in the row do not shift the
    // recipes.
    for (engine::Control* panel : panels) dress(*panel, index++);
}

// The switches are set for every zone, the grouped values only where the recipe has that group;
// the others are left as the material came.
engine::MaterialPtr AmbienceDirector::zone_material(const za::Recipe& r, Vec2 size) const {
    engine::MaterialPtr m = material_for_tree(*scroller_, ZONE_SHADER);
    m->set("abyss_orb_charge", r.abyss_orb_charge);
    m->set("blood_coast_water", r.blood_coast_water);
    m->set("dead_kingdom_souls", r.dead_kingdom_souls);
    m->set("grimwood_motion", r.grimwood_motion);
    m->set("blackfen_ripples", r.blackfen_ripples);
    m->set("blightland_motion", r.blightland_motion);
    m->set("ironspine_frost", r.ironspine_frost);
    m->set("world_end_energy", r.world_end_energy);
    m->set("noise_tex", AmbienceFX::noise_texture());
    m->set("chain_sway_px", r.chain_sway_px);
    // The mask is loaded only for the zone that shows this water, and the parameter stays unset
    // when the picture cannot be had.
    if (r.blood_coast_water)
        if (engine::TextureCache* pictures = engine::context_of(*scroller_).textures)
            if (engine::TexturePtr mask = pictures->load(WATER_MASK)) m->set("coast_water_mask", mask);
    auto band = [](za::Band b) { return Vec2{b.top, b.bottom}; };
    if (r.fog) {
        m->set("fog_color", r.fog->color);
        m->set("fog_opacity", r.fog->opacity);
        m->set("fog_scale", r.fog->scale);
        m->set("fog_speed", r.fog->speed);
        m->set("fog_band", band(r.fog->band));
        m->set("fog_feather", r.fog->feather);
    }
    if (r.haze) {
        m->set("haze_strength", r.haze->strength);
        m->set("haze_band", band(r.haze->band));
        m->set("haze_scale", r.haze->scale);
        m->set("haze_speed", r.haze->speed);
    }
    if (r.sway) {
        m->set("sway_strength", r.sway->strength);
        m->set("sway_band", band(r.sway->band));
        m->set("sway_speed", r.sway->speed);
        m->set("sway_freq", r.sway->freq);
    }
    if (r.swirl) {
        m->set("swirl_center", r.swirl->center);
        // The recipe gives the radius as a share of the width: 0.1 of a 1200 px panel is 120 px.
        // The centre is passed on as a fraction.
        m->set("swirl_radius_px", r.swirl->radius * size.x);
        m->set("swirl_speed", r.swirl->speed);
        m->set("swirl_twist", r.swirl->twist);
    }
    if (r.pulse) {
        m->set("pulse_color", r.pulse->color);
        m->set("pulse_strength", r.pulse->strength);
        m->set("pulse_speed", r.pulse->speed);
        m->set("pulse_band", band(r.pulse->band));
    }
    return m;
}

// Hands back a node that nobody owns yet: the caller must put it into a unique_ptr and the tree,
// as dress does, or it leaks.
engine::Node2D& AmbienceDirector::fog_overlay(const za::FogOverlay& f, Vec2 size) const {
    // A rectangle over the whole panel; a node of the drawing layer takes no pointer input,
    // so presses pass to the stage buttons below.
    auto* fog = new engine::Polygon2D("Fog");
    fog->set_polygon({{0, 0}, {size.x, 0}, {size.x, size.y}, {0, size.y}});
    engine::MaterialPtr m = material_for_tree(*scroller_, FOG_SHADER);
    m->set("noise_tex", AmbienceFX::noise_texture());
    m->set("fog_color", f.color);
    m->set("opacity", f.opacity);
    m->set("fog_scale", f.scale);
    m->set("fog_speed", f.speed);
    m->set("y_bias", f.y_bias);
    m->set("softness", f.softness);
    fog->set_material(std::move(m));
    return *fog;
}

// A panel with an empty recipe or without a size is left untouched and gets no zone record.
void AmbienceDirector::dress(engine::Control& panel, int index) {
    const za::Recipe recipe = za::recipe(index);
    if (recipe.empty) return;
    // The minimum size is preferred because it is known before the row has been laid out. Every
    // effect is placed from this one reading, so a later resize does not move them.
    Vec2 size = panel.custom_minimum_size();
    if (size.x <= 0 || size.y <= 0) size = panel.size();
    if (size.x <= 0 || size.y <= 0) return;
    // Birds travel past the panel's edges and would otherwise fly across its neighbours.
    panel.set_clip_contents(true);

    Zone zone;
    zone.node = &panel;
    zone.size = size;
    for (const auto& child : panel.children())
        if (auto* picture = dynamic_cast<engine::TextureRect*>(child.get())) {
            zone.background = picture;
            break;
        }
    if (zone.background) {
        zone.background->set_ignore_texture_size(true);
        zone.background->set_material(zone_material(recipe, size));
    }

    // Layers are appended here and put in order at the end; both must exist before populate, which
    // adds to them.
    zone.back = &panel.add_child<engine::Node2D>("AmbienceBack");
    zone.front = &panel.add_child<engine::Node2D>("AmbienceFront");
    engine::Node2D* mid_fog = nullptr;
    engine::Node2D* near_fog = nullptr;
    if (recipe.mid_fog) {
        mid_fog = &fog_overlay(*recipe.mid_fog, size);
        panel.add_child_node(std::unique_ptr<engine::Node>(mid_fog));
        zone.overlays.push_back(mid_fog);
    }
    if (recipe.near_fog) {
        near_fog = &fog_overlay(*recipe.near_fog, size);
        panel.add_child_node(std::unique_ptr<engine::Node>(near_fog));
        zone.overlays.push_back(near_fog);
    }
    populate(zone, recipe);

    // Bottom to top: the picture, the mid fog, the back layer, the panel's own content,
    // the front layer, the near fog.
    if (mid_fog) {
        // Index 1 is right above the picture, which is taken to be the first child. The mid fog
        // goes there first, so the back layer can follow at 2.
        panel.move_child(*mid_fog, 1);
        panel.move_child(*zone.back, 2);
    } else {
        panel.move_child(*zone.back, 1);
    }
    // Moving does not change the count, so one index serves twice. With six children last is 5:
    // the front layer goes to 5, then the near fog takes 5 and the front layer drops to 4.
    const int last = static_cast<int>(panel.children().size()) - 1;
    panel.move_child(*zone.front, last);
    if (near_fog) panel.move_child(*near_fog, last);
    zones_.push_back(std::move(zone));
}

// Records the sprite's present scale, alpha and position as the rest state, so all three must be
// set before the call. The random phase keeps neighbouring lights from beating together.
void AmbienceDirector::add_flicker(Zone& zone, engine::Sprite& sprite, double speed, double amount) {
    zone.flickers.push_back({&sprite, sprite.scale(), sprite.modulate().a, speed, amount, random_.range_real(0, 2 * PI),
                             1.2 * sprite.scale().x, sprite.position()});
}

// Builds a fire from the bottom up: smoke, light pool, flame core, embers. f speeds up the flicker
// alone.
void AmbienceDirector::add_fire(Zone& zone, const za::Fire& fire, double f) {
    const Vec2 o = at(fire.pos, zone.size);
    const double s = fire.size;
    if (fire.smoke > 0) {
        // A torch, with size 0.62 and smoke 0.35, gets lround(2.17) = 2 puffs.
        auto smoke =
            AmbienceFX::smoke(za::SMOKE_GREY, static_cast<int>(std::lround(10 * fire.smoke * s)), s, 30 + 14 * s);
        smoke->set_position(o - Vec2{0, 6 * s});
        // The pointer is noted before the move; afterwards the unique_ptr is empty.
        zone.emitters.push_back(smoke.get());
        zone.back->add_child_node(std::move(smoke));
    }
    auto pool = AmbienceFX::glow(fire.color, 70 * s, 0.34);
    pool->set_position(o);
    add_flicker(zone, *pool, random_.range_real(3.4, 5.2) * f, 0.42);
    zone.back->add_child_node(std::move(pool));
    auto core = AmbienceFX::flame_core(lighten(fire.color, 0.35), 13 * s, 0.75);
    core->set_position(o);
    add_flicker(zone, *core, random_.range_real(5.0, 7.4) * f, 0.3);
    zone.back->add_child_node(std::move(core));
    // Small flames throw no embers: a candle of 0.3 has none, a torch of 0.62 gets 6 + 3 = 9.
    if (s >= 0.5) {
        auto embers = AmbienceFX::embers(lighten(fire.color, 0.2), static_cast<int>(std::lround(9 * s)) + 3, s,
                                         70 + 32 * s, 9 * s);
        embers->set_position(o);
        zone.emitters.push_back(embers.get());
        zone.back->add_child_node(std::move(embers));
    }
}

void AmbienceDirector::add_flock(Zone& zone, const za::Flock& flock) {
    for (int i = 0; i < flock.count; ++i) {
        const double span = flock.span * random_.range_real(0.7, 1.3);
        auto line = AmbienceFX::bird(flock.color, span);
        Bird b;
        b.node = line.get();
        b.span = span;
        // About six in ten birds fly to the right.
        b.direction = random_.real() < 0.6 ? 1 : -1;
        // Spread over the whole width, so the sky is already peopled when the zone is first seen.
        const double x = random_.range_real(-BIRD_SPAWN_MARGIN, zone.size.x + BIRD_SPAWN_MARGIN);
        const double y = zone.size.y * random_.range_real(flock.band.top, flock.band.bottom);
        line->set_position({x, y});
        b.speed = flock.speed * random_.range_real(0.7, 1.35);
        // Kept unchanged as the measure respawn limits the later speeds by.
        b.first_speed = b.speed;
        b.base_y = y;
        b.bob = random_.range_real(0.5, 1.1);
        b.bob_amount = random_.range_real(8, 22);
        b.flap = random_.range_real(5.0, 8.5);
        b.phase = random_.range_real(0, 2 * PI);
        b.band = flock.band;
        zone.back->add_child_node(std::move(line));
        zone.birds.push_back(b);
    }
}

// Within a layer, nodes added later lie over earlier ones, so the order of these loops is also the
// order of painting.
void AmbienceDirector::populate(Zone& zone, const za::Recipe& r) {
    const Vec2 size = zone.size;
    auto emit = [&zone](std::unique_ptr<engine::Particles> e, engine::Node2D& layer) {
        zone.emitters.push_back(e.get());
        layer.add_child_node(std::move(e));
    };
    for (const za::Glow& g : r.glows) {
        auto glow = AmbienceFX::glow(g.color, g.size * 90, g.alpha);
        glow->set_position(at(g.pos, size));
        add_flicker(zone, *glow, g.speed, 0.18);
        zone.back->add_child_node(std::move(glow));
    }
    for (const za::Fire& fire : r.fires) add_fire(zone, fire, 1.0);
    // Torches and candles are fires of fixed size. Candles make no smoke and flicker 1.4 times as
    // fast.
    for (Vec2 torch : r.torches) add_fire(zone, {torch, 0.62, r.torch_color, 0.35}, 1.0);
    for (Vec2 candle : r.candles) add_fire(zone, {candle, 0.3, r.candle_color, 0.0}, 1.4);
    for (const za::Spray& s : r.sprays) {
        auto spray = AmbienceFX::spray(s.color, s.amount, s.width, s.size, s.additive);
        spray->set_position(at(s.pos, size));
        emit(std::move(spray), *zone.back);
    }
    for (const za::Wisps& w : r.wisps)
        emit(AmbienceFX::wisps(size, w.color, w.amount, {w.band.top, w.band.bottom}, w.size), *zone.back);
    for (const za::Updraft& u : r.updrafts)
        emit(AmbienceFX::updraft(size, u.color, u.amount, {u.band.top, u.band.bottom}, u.size, u.rise), *zone.back);
    // Falls marked as front are the only effects here that go over the panel's own content.
    for (const za::Fall& f : r.falls)
        emit(AmbienceFX::fall(size, f.color, f.amount, f.speed, f.size, f.drift), f.front ? *zone.front : *zone.back);
    for (const za::Clouds& c : r.clouds) {
        // process shifts the holder with the scroll, so the emitter inside keeps its own position.
        auto& holder = zone.back->add_child<engine::Node2D>("Sky");
        auto clouds = AmbienceFX::clouds(size, c.color, c.amount, {c.band.top, c.band.bottom}, c.speed, c.size);
        zone.emitters.push_back(clouds.get());
        holder.add_child_node(std::move(clouds));
        zone.sky.push_back({&holder, c.parallax});
    }
    if (r.birds && r.birds->count > 0) add_flock(zone, *r.birds);
    for (const za::Bolt& b : r.bolts) {
        auto line = AmbienceFX::bolt(b.color, b.thickness);
        // Starts at alpha 0, so no flash shows before the first strike.
        auto flash = AmbienceFX::glow(b.color, BOLT_FLASH_RADIUS, 0.0);
        Bolt rec;
        rec.line = line.get();
        rec.flash = flash.get();
        rec.region = {b.region.position.x * size.x, b.region.position.y * size.y, b.region.size.x * size.x,
                      b.region.size.y * size.y};
        rec.interval = b.interval;
        // At least one segment, whatever the recipe says.
        rec.segments = std::max(1, b.segments);
        rec.jitter = b.jitter;
        // The first strike comes 0.4 to 3 s into the zone's active time, later ones after the
        // recipe's interval.
        rec.next_at = random_.range_real(0.4, 3.0);
        zone.back->add_child_node(std::move(line));
        zone.back->add_child_node(std::move(flash));
        zone.bolts.push_back(rec);
    }
    for (const za::Beam& b : r.beams) {
        auto beam = AmbienceFX::beam(b.color, b.length, b.width);
        beam->set_position(at(b.pos, size));
        zone.beams.push_back({beam.get(), b.center_deg, b.arc_deg, b.speed, random_.range_real(0, 2 * PI)});
        zone.back->add_child_node(std::move(beam));
    }
}

// Switches layers, fogs and emitters together. The picture's material is not touched.
void AmbienceDirector::set_zone_active(Zone& zone, bool on) {
    zone.active = on;
    zone.back->set_visible(on);
    zone.front->set_visible(on);
    for (engine::Node2D* fog : zone.overlays) fog->set_visible(on);
    for (engine::Particles* e : zone.emitters) e->set_emitting(on);
}

// Zones keep their state while the director is stopped; the first process after a restart tests
// them again.
void AmbienceDirector::set_running(bool on) {
    running_ = on;
    set_process_mode(on ? engine::ProcessMode::Inherit : engine::ProcessMode::Disabled);
}

void AmbienceDirector::test_visibility() {
    if (!scroller_) return;
    double view_width = scroller_->size().x;
    // Before the first layout the scroller has no width, so the whole viewport stands in for it.
    if (view_width <= 0)
        if (const auto* ui = scroller_->gui()) view_width = ui->viewport_size().x;
    const double offset = scroller_->scroll().x;
    // The margin on both sides wakes a zone before its edge scrolls into view.
    const double view_left = offset - CULL_MARGIN;
    const double view_right = offset + view_width + CULL_MARGIN;
    const bool motion = camp_look(*this).motion;
    for (Zone& zone : zones_) {
        const double left = zone.node->position().x;
        const double right = left + zone.size.x;
        // Two spans overlap when each ends no earlier than the other begins; touching edges count.
        // With motion turned off no zone runs at all.
        const bool run = motion && zone.node->visible() && right >= view_left && left <= view_right;
        // Acting on changes alone avoids switching the emitters again on every frame.
        if (run != zone.active) set_zone_active(zone, run);
    }
}

// Sends the bird in again from the side it first came from, in the same direction, at a new height
// within its band.
void AmbienceDirector::respawn(Bird& bird, double width, double height) {
    engine::Vec2 p = bird.node->position();
    p.x = bird.direction > 0 ? -BIRD_MARGIN : width + BIRD_MARGIN;
    bird.base_y = height * random_.range_real(bird.band.top, bird.band.bottom);
    p.y = bird.base_y;
    bird.node->set_position(p);
    // A bird that began at 100 px/s stays between 50 and 200, however often it crosses.
    bird.speed = std::clamp(bird.speed * random_.range_real(0.85, 1.18), BIRD_SPEED_MIN * bird.first_speed,
                            BIRD_SPEED_MAX * bird.first_speed);
}

// The bolt starts on the region's top edge, within its middle 70 percent, and ends 55 to 100
// percent of the way down. A full charge makes animate show it and fade it out.
void AmbienceDirector::strike(Bolt& bolt) {
    const engine::Rect2& r = bolt.region;
    const Vec2 start{r.position.x + random_.range_real(0.15, 0.85) * r.size.x, r.position.y};
    const Vec2 end{start.x + random_.range_real(-0.25, 0.25) * r.size.x,
                   r.position.y + random_.range_real(0.55, 1.0) * r.size.y};
    bolt.line->set_points(AmbienceFX::bolt_points(start, end, bolt.segments, bolt.jitter, random_));
    bolt.flash->set_position(start + (end - start) * 0.35);
    bolt.charge = 1.0;
}

void AmbienceDirector::animate(Zone& zone, double dt) {
    const double t = time_;
    for (Flicker& f : zone.flickers) {
        // The weights add up to 1, so the wave stays within -1 and 1; the uneven ratio of 2.63
        // keeps the beat from looking regular.
        const double wave =
            0.62 * std::sin(t * f.speed + f.phase) + 0.38 * std::sin(t * f.speed * 2.63 + f.phase * 1.7);
        const double pulse = 1 + f.amount * wave;
        // Size follows the pulse at 45 percent: with amount 0.42 the pulse runs from 0.58 to 1.42,
        // the scale only from 0.81 to 1.19.
        f.node->set_scale(f.base_scale * (1 + 0.45 * (pulse - 1)));
        Color c = f.node->modulate();
        c.a = f.base_alpha * std::clamp(pulse, 0.3, 1.7);
        f.node->set_modulate(c);
        // Worked out from the stored origin each time, so the sway cannot add up to a drift.
        f.node->set_position({f.origin.x + wave * f.jitter, f.origin.y});
    }
    for (Bird& b : zone.birds) {
        Vec2 p = b.node->position();
        p.x += b.speed * b.direction * dt;
        b.node->set_position(p);
        if (b.direction > 0 && p.x > zone.size.x + BIRD_MARGIN) respawn(b, zone.size.x, zone.size.y);
        if (b.direction < 0 && p.x < -BIRD_MARGIN) respawn(b, zone.size.x, zone.size.y);
        // Read again, because respawn may have moved the bird and given it a new base height.
        p = b.node->position();
        p.y = b.base_y + std::sin(t * b.bob + b.phase) * b.bob_amount;
        b.node->set_position(p);
        b.node->set_points(AmbienceFX::bird_points(b.span, std::sin(t * b.flap + b.phase)));
    }
    for (Bolt& b : zone.bolts) {
        b.timer += dt;
        if (b.timer >= b.next_at) {
            strike(b);
            b.timer = 0;
            // The interval's x is the shortest wait and its y the longest.
            b.next_at = random_.range_real(b.interval.x, b.interval.y);
        }
        // A spent bolt can be skipped: the limit at 0 below made its last written alpha exactly 0.
        if (b.charge <= 0) continue;
        b.charge = std::max(0.0, b.charge - BOLT_FADE_PER_SEC * dt);
        // Swings between 0.1 and 1.0 about ten times a second.
        const double strobe = 0.55 + 0.45 * std::sin(t * 62);
        Color line = b.line->modulate();
        line.a = b.charge * strobe;
        b.line->set_modulate(line);
        Color flash = b.flash->modulate();
        flash.a = 0.35 * b.charge * strobe;
        b.flash->set_modulate(flash);
    }
    // Angles are kept in degrees, as in the recipe, and turned into radians only here.
    for (Beam& b : zone.beams) b.node->set_rotation((b.center + std::sin(t * b.speed + b.phase) * b.arc) * PI / 180.0);
}

// The clock also runs on for sleeping zones. Visibility is tested before animating, so a zone that
// wakes is moved in the same frame.
void AmbienceDirector::process(double dt_sec) {
    time_ += dt_sec;
    test_visibility();
    for (Zone& zone : zones_)
        if (zone.active) animate(zone, dt_sec);
    if (!scroller_) return;
    const double offset = scroller_->scroll().x;
    for (Zone& zone : zones_) {
        if (!zone.active) continue;
        for (Sky& s : zone.sky) {
            Vec2 p = s.node->position();
            // Zero when the zone's left edge meets the view's. Scrolled to 500, with the zone at
            // 300 and a factor of 0.2, the clouds stand 40 px to the right.
            p.x = (offset - zone.node->position().x) * s.factor;
            s.node->set_position(p);
        }
    }
}

}  // namespace game
