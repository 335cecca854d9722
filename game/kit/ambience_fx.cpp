/*
 * Assembles decorative nodes from shared textures, curves and one additive material. The particle
 * builders start from base(), which fills in timing, colour fade and blending, and then set shape,
 * direction, speed and scale for their own look; the two light sprites go through light() in the
 * same way. use_shaders() writes into the shared material, so nodes already built with it change
 * too, whereas a beam takes whichever beam program is set when it is built.
 */
#include "game/kit/ambience_fx.h"

#include <algorithm>
#include <cmath>

#include "engine/render/line_2d.h"
#include "engine/render/noise_texture.h"
#include "engine/render/particles.h"
#include "engine/render/polygon_2d.h"
#include "engine/render/radial_gradient_texture.h"
#include "engine/render/shader_cache.h"
#include "engine/render/sprite.h"

namespace game {

namespace {

using engine::Color;
using engine::Particles;
using engine::Vec2;

constexpr double PI = 3.14159265358979323846;
// Screen axes: y grows downwards, so up is negative. The negative gravity values below pull
// upwards for the same reason.
constexpr Vec2 UP{0, -1};
constexpr Vec2 DOWN{0, 1};
constexpr Vec2 RIGHT{1, 0};
constexpr double MIN_CLOUD_BAND_PX = 40.0;

// A white dot whose alpha falls over the distance from the centre (1 at half the width).
engine::TexturePtr white_dot(int size, std::vector<std::pair<double, double>> alpha_stops) {
    engine::RadialGradientParams p;
    p.width_px = size;
    p.height_px = size;
    p.radius = 0.5;
    // Drops whatever stops the params start with, so the ramp holds just the given ones.
    p.gradient.stops.clear();
    for (const auto& [at, alpha] : alpha_stops) p.gradient.stops.push_back({at, Color{1, 1, 1, alpha}});
    return engine::make_radial_gradient_texture(p);
}

// Returned as a reference to the pointer itself, so use_shaders() can replace it and beam() reads
// the current value. It is empty until then.
engine::ShaderPtr& beam_shader() {
    static engine::ShaderPtr shader;
    return shader;
}

// What differs between emitters at the base() stage. The texture is a reference, so it must
// outlive the call; the builders pass the static textures. peak is the fraction of the lifetime at
// which the colour is strongest.
struct Row {
    const char* name;
    double lifetime;
    const engine::TexturePtr& texture;
    bool additive;
    double peak;
};

// The emitter every particle builder starts from.
std::unique_ptr<Particles> base(const Row& row, Color color, int amount) {
    auto e = std::make_unique<Particles>(row.name);
    // An amount of zero or less still gives an emitter with one particle.
    e->amount = std::max(1, amount);
    e->lifetime_sec = row.lifetime;
    e->lifetime_randomness = 0.4;
    e->release_randomness = 0.7;
    // The warm-up covers one lifetime up to the cap: embers get their full 2.8 s, clouds 5 s of
    // their 26.
    e->preprocess_sec = std::min(row.lifetime, AmbienceFX::MAX_WARM_UP_SEC);
    e->local_coords = true;
    e->texture = row.texture;
    e->color_ramp = AmbienceFX::fade_ramp(color, row.peak);
    // Zero unless the builder sets its own pull; clouds() relies on this to drift level.
    e->gravity = {0, 0};
    if (row.additive) {
        e->material = AmbienceFX::additive_material();
        e->blend = engine::BlendMode::Add;
    }
    e->set_emitting(true);
    return e;
}

void aim(Particles& e, Vec2 direction, double spread_deg) {
    e.direction = direction;
    e.spread_deg = spread_deg;
}

// The band's box in the area: its centre and its half height.
std::pair<Vec2, double> band_box(Vec2 zone_size, AmbienceFX::Band band, double min_height = 0.0) {
    // In an area of 1000 by 600, a band from 0.2 to 0.5 has its top at 120 and a height of 180,
    // which gives the centre (500, 210) and the half height 90. A band thinner than min_height
    // grows downwards from its top edge: 0.1 to 0.12 is 12 px high, and with a minimum of 40 the
    // centre lies at y 80 with a half height of 20. A bottom above the top counts as a height of 0
    // before the centre is taken, if no minimum is given.
    const double top = band.top * zone_size.y;
    double height = (band.bottom - band.top) * zone_size.y;
    height = std::max(height, min_height);
    return {{zone_size.x / 2, top + height / 2}, height / 2};
}

std::unique_ptr<engine::Sprite> light(const char* name, const engine::TexturePtr& texture, Color color, double alpha,
                                      Vec2 scale) {
    auto s = std::make_unique<engine::Sprite>(name);
    s->set_texture(texture);
    s->set_centered(true);
    s->set_material(AmbienceFX::additive_material());
    s->set_blend_mode(engine::BlendMode::Add);
    // The alpha argument replaces the colour's own alpha, which is ignored.
    s->set_modulate(Color{color.r, color.g, color.b, alpha});
    s->set_scale(scale);
    return s;
}

}  // namespace

void AmbienceFX::use_shaders(engine::ShaderCache& shaders) {
    // Changes the shared material in place instead of making a new one, so the nodes that hold it
    // need no update.
    additive_material()->set_shader(shaders.load(ADDITIVE_SHADER));
    beam_shader() = shaders.load(BEAM_SHADER);
}

const engine::TexturePtr& AmbienceFX::soft_dot() {
    static const engine::TexturePtr t = white_dot(96, {{0.0, 1.0}, {0.25, 0.7}, {0.6, 0.18}, {1.0, 0.0}});
    return t;
}

// flame_core() divides by this texture's 96 px to turn a radius into a scale, so the two numbers
// must change together.
const engine::TexturePtr& AmbienceFX::tight_dot() {
    static const engine::TexturePtr t = white_dot(96, {{0.0, 1.0}, {0.12, 0.9}, {0.45, 0.2}, {1.0, 0.0}});
    return t;
}

// glow() depends on the 160 px width in the same way. The centre alpha is 0.55, not 1, so even a
// full-alpha tint stays translucent.
const engine::TexturePtr& AmbienceFX::haze_blob() {
    static const engine::TexturePtr t = white_dot(160, {{0.0, 0.55}, {0.35, 0.25}, {1.0, 0.0}});
    return t;
}

const engine::TexturePtr& AmbienceFX::noise_texture() {
    static const engine::TexturePtr t = [] {
        engine::NoiseTextureParams p;
        p.width_px = 256;
        p.height_px = 256;
        p.frequency = 0.012;
        p.octaves = 4;
        // Lets the texture repeat without a visible edge.
        p.seamless = true;
        p.normalize = true;
        return engine::make_noise_texture(p);
    }();
    return t;
}

// One object for everything additive: a parameter or shader set on it through one node shows on
// the others as well.
const engine::MaterialPtr& AmbienceFX::additive_material() {
    static const engine::MaterialPtr m = std::make_shared<engine::Material>();
    return m;
}

const engine::LifeCurve& AmbienceFX::shrink_curve() {
    static const engine::LifeCurve c = engine::LifeCurve::smooth_between(1.0, 0.05);
    return c;
}

const engine::LifeCurve& AmbienceFX::grow_curve() {
    static const engine::LifeCurve c = engine::LifeCurve::smooth_between(0.25, 1.0);
    return c;
}

const engine::LifeCurve& AmbienceFX::flat_curve() {
    static const engine::LifeCurve c = engine::LifeCurve::smooth_between(1.0, 1.0);
    return c;
}

// The same value at both ends keeps the factor constant over life; clouds() uses it to flatten its
// blobs.
const engine::LifeCurve& AmbienceFX::squash_curve() {
    static const engine::LifeCurve c = engine::LifeCurve::smooth_between(0.28, 0.28);
    return c;
}

engine::Gradient AmbienceFX::fade_ramp(Color color, double peak_at) {
    // The ends keep the colour's red, green and blue and drop just the alpha, so the fade does not
    // pass through another tint. peak_at belongs strictly between 0 and 1, or the three stops are
    // no longer in order.
    const Color clear{color.r, color.g, color.b, 0.0};
    return engine::Gradient{{{0.0, clear}, {peak_at, color}, {1.0, clear}}};
}

std::unique_ptr<Particles> AmbienceFX::embers(Color color, int amount, double size, double rise, double spread_px) {
    auto e = base({"Embers", 2.8, tight_dot(), true, 0.1}, color, amount);
    e->shape = Particles::Shape::Box;
    // Extents are half sizes: the default spread of 16 gives a box 32 px wide and 12.8 px high
    // around the emitter.
    e->box_extents = {spread_px, 0.4 * spread_px};
    aim(*e, UP, 24);
    // Slowest and fastest start: the default rise of 90 gives 31.5 to 90.
    e->initial_velocity = {0.35 * rise, rise};
    e->gravity = {0, -22};
    e->tangential_accel = {-26, 26};
    e->damping = {2, 9};
    e->scale = {0.06 * size, 0.16 * size};
    e->scale_curve = shrink_curve();
    return e;
}

std::unique_ptr<Particles> AmbienceFX::smoke(Color color, int amount, double size, double rise) {
    // Not additive, because additive blending can only lighten and dark smoke would vanish.
    auto e = base({"Smoke", 5.5, haze_blob(), false, 0.3}, color, amount);
    e->shape = Particles::Shape::Sphere;
    e->sphere_radius = 10 * size;
    aim(*e, UP, 18);
    e->initial_velocity = {0.5 * rise, rise};
    // The small sideways pull leans the plume to the right as it climbs.
    e->gravity = {6, -10};
    e->angular_velocity_deg = {-22, 22};
    e->damping = {1, 4};
    e->scale = {0.5 * size, 1.1 * size};
    e->scale_curve = grow_curve();
    return e;
}

std::unique_ptr<Particles> AmbienceFX::spray(Color color, int amount, double width, double size, bool additive) {
    auto e = base({"Spray", 3.2, haze_blob(), additive, 0.25}, color, amount);
    e->shape = Particles::Shape::Box;
    // width is a half width too, so the spray leaves a strip twice as wide and 16 px high.
    e->box_extents = {width, 8};
    aim(*e, UP, 55);
    e->initial_velocity = {16, 54};
    e->gravity = {0, -8};
    e->damping = {4, 12};
    e->scale = {0.25 * size, 0.7 * size};
    e->scale_curve = grow_curve();
    return e;
}

std::unique_ptr<Particles> AmbienceFX::fall(Vec2 zone_size, Color color, int amount, double speed, double size,
                                            double drift) {
    auto e = base({"Fall", 7.0, soft_dot(), false, 0.25}, color, amount);
    e->set_position(zone_size * 0.5);
    e->shape = Particles::Shape::Box;
    // Reaches past the edges, to 110% of the width and 120% of the height, so flakes start all
    // over the area and its borders do not look bare. For 1000 by 600 the extents are 550 and 360.
    e->box_extents = {0.55 * zone_size.x, 0.6 * zone_size.y};
    aim(*e, DOWN, 12);
    e->initial_velocity = {0.6 * speed, speed};
    // drift pulls steadily to the left at 0.3 of its value, while the sideways acceleration below
    // varies in both directions: 30 gives a pull of -9 and a range of -30 to 30.
    e->gravity = {-0.3 * drift, 0.15 * speed};
    e->tangential_accel = {-drift, drift};
    e->orbit_turns_per_sec = {-0.06, 0.06};
    e->damping = {0, 2};
    e->scale = {0.06 * size, 0.2 * size};
    e->scale_curve = flat_curve();
    return e;
}

std::unique_ptr<Particles> AmbienceFX::wisps(Vec2 zone_size, Color color, int amount, Band band, double size) {
    auto e = base({"Wisps", 7.0, tight_dot(), true, 0.35}, color, amount);
    const auto [centre, half] = band_box(zone_size, band);
    e->set_position(centre);
    e->shape = Particles::Shape::Box;
    e->box_extents = {0.5 * zone_size.x, half};
    aim(*e, UP, 60);
    e->initial_velocity = {6, 26};
    e->gravity = {0, -6};
    // This range and the orbit range are both centred on zero, so wisps curl either way and the
    // group as a whole has no sideways bias.
    e->tangential_accel = {-18, 18};
    e->orbit_turns_per_sec = {-0.12, 0.12};
    e->damping = {1, 3};
    e->scale = {0.05 * size, 0.13 * size};
    e->scale_curve = flat_curve();
    return e;
}

std::unique_ptr<Particles> AmbienceFX::updraft(Vec2 zone_size, Color color, int amount, Band band, double size,
                                               double rise) {
    auto e = base({"Updraft", 6.5, tight_dot(), true, 0.2}, color, amount);
    const auto [centre, half] = band_box(zone_size, band);
    e->set_position(centre);
    e->shape = Particles::Shape::Box;
    e->box_extents = {0.52 * zone_size.x, half};
    aim(*e, UP, 22);
    e->initial_velocity = {0.4 * rise, rise};
    e->gravity = {0, -14};
    e->tangential_accel = {-22, 22};
    e->damping = {1, 5};
    e->scale = {0.05 * size, 0.14 * size};
    e->scale_curve = flat_curve();
    return e;
}

std::unique_ptr<Particles> AmbienceFX::clouds(Vec2 zone_size, Color color, int amount, Band band, double speed,
                                              double size) {
    auto e = base({"Clouds", 26.0, haze_blob(), false, 0.3}, color, amount);
    // The minimum height keeps a very thin band from lining the clouds up on one row.
    const auto [centre, half] = band_box(zone_size, band, MIN_CLOUD_BAND_PX);
    e->set_position(centre);
    e->shape = Particles::Shape::Box;
    e->box_extents = {0.6 * zone_size.x, half};
    aim(*e, RIGHT, 4);
    e->initial_velocity = {0.55 * speed, speed};
    // Without damping or gravity a cloud keeps its starting speed: at speed 20, one that lives the
    // full 26 s covers 286 to 520 px.
    e->damping = {0, 0};
    e->scale = {2.2 * size, 5.0 * size};
    // Width and height need separate curves here. At size 1 the 160 px blob is 352 to 800 px wide,
    // and the squash leaves 0.28 of that as height, about 99 to 224 px.
    e->split_scale = true;
    e->scale_curve_x = flat_curve();
    e->scale_curve_y = squash_curve();
    return e;
}

std::unique_ptr<engine::Sprite> AmbienceFX::glow(Color color, double radius, double alpha) {
    // Scales the texture to a width of twice the radius: 80 gives 1, 40 gives 0.5.
    const double k = radius * 2 / 160.0;
    return light("Glow", haze_blob(), color, alpha, {k, k});
}

std::unique_ptr<engine::Sprite> AmbienceFX::flame_core(Color color, double radius, double alpha) {
    const double k = radius * 2 / 96.0;
    // Narrower and taller than a circle: a radius of 48 gives k = 1 and a core of 76.8 by 120 px.
    return light("Core", tight_dot(), color, alpha, {0.8 * k, 1.25 * k});
}

std::unique_ptr<engine::Polygon2D> AmbienceFX::beam(Color color, double length, double width) {
    auto b = std::make_unique<engine::Polygon2D>("Beam");
    // The origin is the middle of the near edge and the beam runs along +x, so rotating the node
    // swings it about its source.
    b->set_polygon({{0, -width / 2}, {length, -width / 2}, {length, width / 2}, {0, width / 2}});
    // A material per beam, since length, width and colour are stored in it; sharing one would give
    // every beam the last values set.
    auto material = std::make_shared<engine::Material>(beam_shader());
    material->set("light_color", color);
    material->set("beam_length", length);
    material->set("beam_width", width);
    b->set_material(std::move(material));
    b->set_blend_mode(engine::BlendMode::Add);
    return b;
}

std::vector<Vec2> AmbienceFX::bird_points(double span, double flap) {
    // span is the reach of one wing, so the bird is twice as wide. A positive flap raises the tips
    // and lowers the mid-wings slightly: span 20 and flap 0.5 give a lift of 4.5, tips at y -4.5
    // and mid-wings at 1.125. Zero is flat, and a negative flap droops the tips.
    const double lift = 0.45 * span * flap;
    return {{-span, -lift}, {-0.45 * span, 0.25 * lift}, {0, 0.1 * lift}, {0.45 * span, 0.25 * lift}, {span, -lift}};
}

std::unique_ptr<engine::Line2D> AmbienceFX::bird(Color color, double span) {
    auto line = std::make_unique<engine::Line2D>("Bird");
    line->set_default_color(color);
    // Below a span of about 11.5 the 1.5 px minimum applies, so small birds stay visible.
    line->set_width(std::max(1.5, 0.13 * span));
    line->set_joint(engine::LineJoint::Round);
    line->set_cap(engine::LineCap::Round);
    line->set_antialiased(true);
    line->set_points(bird_points(span, 0.5));
    return line;
}

std::unique_ptr<engine::Line2D> AmbienceFX::bolt(Color color, double thickness) {
    auto line = std::make_unique<engine::Line2D>("Bolt");
    line->set_default_color(color);
    line->set_width(thickness);
    line->set_material(additive_material());
    line->set_joint(engine::LineJoint::Sharp);
    line->set_antialiased(true);
    // Starts fully transparent and with no length; the caller supplies points, for instance from
    // bolt_points(), and raises the alpha to show a strike.
    line->set_modulate(Color{1, 1, 1, 0});
    line->set_points({{0, 0}, {0, 0}});
    return line;
}

std::vector<Vec2> AmbienceFX::bolt_points(Vec2 from, Vec2 to, int segments, double jitter, engine::Random& rng) {
    // Zero or fewer segments become one, a straight line from end to end. The result has segments
    // + 1 points.
    segments = std::max(1, segments);
    const Vec2 d = to - from;
    const double len = std::sqrt(d.x * d.x + d.y * d.y);
    // When both ends coincide the direction is zero instead of a division by zero, and the points
    // all land on that spot.
    const Vec2 unit = len > 0 ? Vec2{d.x / len, d.y / len} : Vec2{0, 0};
    const Vec2 n{unit.y, -unit.x};
    std::vector<Vec2> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const double t = static_cast<double>(i) / segments;
        // The ends are copied, not computed, so the bolt meets its targets exactly; they also draw
        // no random number.
        if (i == 0 || i == segments) {
            points.push_back(i == 0 ? from : to);
            continue;
        }
        const double u = rng.range_real(-jitter, jitter);
        // The sine tapers the sideways offset towards the ends. With 4 segments and a jitter of
        // 10, the quarter points move by at most about 7.1 and the middle by 10.
        const double o = u * std::sin(PI * t);
        points.push_back(from + d * t + n * o);
    }
    return points;
}

}  // namespace game
