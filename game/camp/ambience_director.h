// Dresses the campaign zone panels of the camp map with living ambience and runs it: the
// zone shader on each panel's painted picture, fog overlays under and over the panel's
// content, and the recipe's fires, torches, candles, glows, particle streams, clouds,
// birds, lightning and light beams. Each frame it animates the zones near the view and
// switches the others off; with motion effects off it shows none of its layers. It keeps
// no files and changes no game state.
#pragma once

#include <vector>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "game/camp/zone_ambience_data.h"

namespace engine {
class Control;
class Line2D;
class Node2D;
class Particles;
class Polygon2D;
class ScrollContainer;
class Sprite;
class TextureRect;
}  // namespace engine

namespace game {

class AmbienceDirector : public engine::Node {
public:
    static constexpr const char* NAME = "AmbienceDirector";
    static constexpr std::string_view ZONE_SHADER = "resources/zone_ambience";
    static constexpr std::string_view FOG_SHADER = "resources/drift_fog";
    static constexpr std::string_view WATER_MASK = "assets/camp/blood_coast_water_mask";
    static constexpr double CULL_MARGIN = 700.0;

    struct Flicker {
        engine::Sprite* node = nullptr;
        engine::Vec2 base_scale;
        double base_alpha = 1.0;
        double speed = 1.0;
        double amount = 0.0;
        double phase = 0.0;
        double jitter = 0.0;
        engine::Vec2 origin;
    };
    struct Bird {
        engine::Line2D* node = nullptr;
        double span = 10.0;
        double speed = 60.0;
        int direction = 1;
        double base_y = 0.0;
        double bob = 1.0;
        double bob_amount = 10.0;
        double flap = 6.0;
        double phase = 0.0;
        zone_ambience::Band band;
        // The speed it started with; crossings keep it within 0.5 to 2 times this.
        double first_speed = 60.0;
    };
    struct Bolt {
        engine::Line2D* line = nullptr;
        engine::Sprite* flash = nullptr;
        engine::Rect2 region;
        engine::Vec2 interval;
        int segments = 9;
        double jitter = 44.0;
        double timer = 0.0;
        double next_at = 1.0;
        double charge = 0.0;
    };
    struct Beam {
        engine::Polygon2D* node = nullptr;
        double center = 0.0;
        double arc = 0.0;
        double speed = 0.0;
        double phase = 0.0;
    };
    struct Sky {
        engine::Node2D* node = nullptr;
        double factor = 0.14;
    };
    struct Zone {
        engine::Control* node = nullptr;
        engine::Node2D* back = nullptr;
        engine::Node2D* front = nullptr;
        engine::TextureRect* background = nullptr;
        engine::Vec2 size;
        std::vector<Flicker> flickers;
        std::vector<Bird> birds;
        std::vector<Bolt> bolts;
        std::vector<Beam> beams;
        std::vector<Sky> sky;
        std::vector<engine::Particles*> emitters;
        std::vector<engine::Node2D*> overlays;
        bool active = true;
    };

    // Makes the director, adds it under owner (the camp map) and dresses the panels of the
    // scroller's zone row. Call once, after the locked zones are hidden and before panels
    // that should stay bare (the Maelstrom's) are added to the row.
    static AmbienceDirector* install(engine::Node& owner, engine::ScrollContainer& scroller);

    AmbienceDirector();

    void build(engine::ScrollContainer& scroller);

    // The developer menu's switch: every zone on or off, and the frame work stopped or resumed.
    std::vector<Zone>& zones() { return zones_; }
    const std::vector<Zone>& zones() const { return zones_; }
    void set_zone_active(Zone& zone, bool on);
    void set_running(bool on);
    bool running() const { return running_; }

    // Tests fix the draws.
    void set_seed(std::uint64_t seed) { random_.set_seed(seed); }
    double time() const { return time_; }

    // The lightened colour of a fire's core and embers: each of red, green and blue moved
    // the fraction k of the way to 1.
    static engine::Color lighten(engine::Color c, double k);

protected:
    void process(double dt_sec) override;

private:
    void dress(engine::Control& panel, int index);
    void populate(Zone& zone, const zone_ambience::Recipe& recipe);
    void add_fire(Zone& zone, const zone_ambience::Fire& fire, double flicker_factor);
    void add_flicker(Zone& zone, engine::Sprite& sprite, double speed, double amount);
    void add_flock(Zone& zone, const zone_ambience::Flock& flock);
    engine::MaterialPtr zone_material(const zone_ambience::Recipe& recipe, engine::Vec2 size) const;
    engine::Node2D& fog_overlay(const zone_ambience::FogOverlay& record, engine::Vec2 size) const;
    void test_visibility();
    void animate(Zone& zone, double dt);
    void strike(Bolt& bolt);
    void respawn(Bird& bird, double width, double height);

    engine::ScrollContainer* scroller_ = nullptr;
    std::vector<Zone> zones_;
    engine::Random random_;
    double time_ = 0.0;
    bool running_ = true;
};

}  // namespace game
