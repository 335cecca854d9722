/*
 * Builds the particle layers that a tide row names and runs the lightning that a "bolts" entry
 * adds. setup() seeds the generator and creates the child nodes, on_enter_tree() restarts the
 * particles and settles the glow setting, and process() then counts each bolt towards its next
 * strike and fades the last one. The child nodes own what is drawn; bolts_ holds plain pointers to
 * the lines and glows beside their timing.
 */
#include "game/maelstrom/rift_tide_weather.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <random>

#include "engine/core/runtime_context.h"
#include "engine/render/line_2d.h"
#include "engine/render/particles.h"
#include "engine/render/shader_cache.h"
#include "engine/render/sprite.h"
#include "game/kit/ambience_fx.h"
#include "game/services/find_service.h"
#include "game/services/settings_manager.h"

namespace game {

namespace {

using engine::Color;
using Band = AmbienceFX::Band;

}  // namespace

RiftTideWeather::RiftTideWeather() { set_name(NAME); }

bool RiftTideWeather::wanted(const engine::Node& from) {
    const auto* settings = find_service<SettingsManager>(from);
    // The layouts live in the settings file only with a real display outside a tool run.
    return settings && (force_wanted || settings->layouts_in_file()) && settings->motion_effects_enabled;
}

void RiftTideWeather::setup(const rift_tide::TideRow& row, std::optional<std::uint64_t> seed) {
    // Without a given seed, two draws of the random device fill the high and the low 32 bits.
    rng_.set_seed(seed ? *seed : (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}());
    const Color accent = rift_tide::accent_color(row.accent, Color::hex(0xffffff));
    auto add = [this](std::unique_ptr<engine::Particles> layer, const char* name = nullptr) {
        if (name) layer->set_name(name);
        add_child_node(std::move(layer));
    };
    for (const std::string& name : row.weather) {
        if (name == "embers") {
            add(AmbienceFX::updraft(FIELD, {1.0, 0.5, 0.15, 0.9}, 90, Band{0.3, 1.0}, 1.2, 60));
        } else if (name == "ashfall") {
            add(AmbienceFX::fall(FIELD, {0.45, 0.42, 0.4, 0.6}, 120, 46, 1.0, 46));
        } else if (name == "smoke") {
            add(AmbienceFX::clouds(FIELD, {0.7, 0.34, 0.26, 0.4}, 8, Band{0.0, 0.28}, 18, 1.2));
        } else if (name == "snow") {
            add(AmbienceFX::fall(FIELD, {0.92, 0.95, 1.0, 0.7}, 160, 70, 0.8, 34), "SnowFar");
            add(AmbienceFX::fall(FIELD, {1, 1, 1, 0.5}, 40, 150, 2.0, 55), "SnowNear");
        } else if (name == "frost_cloud") {
            add(AmbienceFX::clouds(FIELD, {0.8, 0.86, 0.94, 0.45}, 9, Band{0.0, 0.24}, 16, 1.1));
        } else if (name == "marsh_lights") {
            add(AmbienceFX::wisps(FIELD, accent.lightened(0.2).with_alpha(0.9), 40, Band{0.2, 0.97}, 1.2));
        } else if (name == "fog") {
            add(AmbienceFX::clouds(FIELD, {0.52, 0.7, 0.6, 0.38}, 10, Band{0.62, 1.0}, 10, 1.4));
        } else if (name == "dark_motes") {
            add(AmbienceFX::updraft(FIELD, {0.62, 0.52, 1.0, 0.55}, 40, Band{0.2, 1.0}, 0.9, 30));
        } else if (name == "bolts") {
            // The accent goes 35% of the way to white and keeps its alpha: a channel of 0.4
            // becomes 0.61.
            const Color bolt = accent.lerp_to(Color{1, 1, 1, accent.a}, 0.35);
            add_bolt(bolt);
            add_bolt(bolt);
        } else {
            spdlog::warn("RiftTideWeather: unknown weather layer {}", name);
        }
    }
}

void RiftTideWeather::add_bolt(Color color) {
    Bolt bolt;
    auto line = AmbienceFX::bolt(color, BOLT_WIDTH);
    auto glow = AmbienceFX::glow(color, GLOW_RADIUS, 0.0);
    // The pointers are taken before the moves, which leave both unique_ptrs empty. They hold only
    // as long as the child nodes live.
    bolt.line = line.get();
    bolt.glow = glow.get();
    add_child_node(std::move(glow));
    add_child_node(std::move(line));
    bolt.due = rng_.range_real(FIRST_STRIKE_MIN, FIRST_STRIKE_MAX);
    bolts_.push_back(bolt);
}

void RiftTideWeather::on_enter_tree() {
    engine::Node2D::on_enter_tree();
    // The additive light of the bolts, glows and motes, as the camp map loads it.
    if (engine::ShaderCache* shaders = engine::context_of(*this).shaders) AmbienceFX::use_shaders(*shaders);
    for (const auto& child : children())
        if (auto* layer = dynamic_cast<engine::Particles*>(child.get())) layer->restart();
    // A value set beforehand wins, and once filled it stays, so a later entry does not read the
    // setting again.
    if (!glowing) {
        const auto* settings = find_service<SettingsManager>(*this);
        glowing = !settings || settings->glowing_effects;
    }
}

void RiftTideWeather::process(double dt_sec) {
    if (bolts_.empty()) return;
    time_ += dt_sec;
    // Swings between 0.1 and 1.0, so a charged bolt dims but does not go dark before its charge is
    // spent.
    const double flicker = 0.55 + 0.45 * std::sin(FLICKER_RATE * time_);
    for (Bolt& bolt : bolts_) {
        bolt.timer += dt_sec;
        // The frame of a strike skips the fall and shows the full charge. The timer restarts from
        // zero, so even a long frame gives a bolt one strike at most. At 3.4 a second, a charge of
        // 1.0 is gone in about 0.29 seconds and one of 0.6 in about 0.18.
        if (bolt.timer >= bolt.due) {
            strike(bolt);
            bolt.timer = 0.0;
            bolt.due = rng_.range_real(NEXT_STRIKE_MIN, NEXT_STRIKE_MAX);
        } else if (bolt.charge > 0.0) {
            bolt.charge = std::max(0.0, bolt.charge - CHARGE_FALL_PER_SEC * dt_sec);
        }
        const double opacity = bolt.charge * flicker;
        bolt.line->set_modulate(Color{1, 1, 1, opacity});
        const Color glow = bolt.glow->modulate();
        bolt.glow->set_modulate(glow.with_alpha(GLOW_SHARE * opacity));
    }
}

void RiftTideWeather::strike(Bolt& bolt) {
    // The start keeps to the outer parts of the field, 60 to 420 or 1500 to 1860, leaving the
    // middle free. The draws run in a fixed order (side, start, end x, end y, then the points), so
    // reordering them changes what a given seed produces.
    const bool left = rng_.real() < 0.5;
    const double x = left ? rng_.range_real(60, 420) : rng_.range_real(1500, 1860);
    const engine::Vec2 from{x, 0};
    const double end_x = x + rng_.range_real(-120, 120);
    const engine::Vec2 to{end_x, rng_.range_real(260, 520)};
    bolt.line->set_points(AmbienceFX::bolt_points(from, to, BOLT_SEGMENTS, BOLT_JITTER, rng_));
    bolt.glow->set_position(to);
    bolt.charge = glowing.value_or(true) ? CHARGE_GLOWING : CHARGE_PLAIN;
    ++bolt.strikes;
}

}  // namespace game
