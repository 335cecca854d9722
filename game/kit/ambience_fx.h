// The small decorative effects of the camp map and the Maelstrom's weather, made by static
// builders: seven particle emitters (embers, smoke, flakes, wisps, updrafts, sprays,
// clouds), two additive light sprites (a soft glow and an upright flame core), a light
// beam, a bird and a lightning bolt with the geometry of both. Each builder hands back a
// new node, fully set up, that belongs to the caller; only the textures, the curves and
// the one additive material are shared, made on first use and kept for the run. Whether
// effects run at all (motion effects) is the caller's decision.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/life_curve.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {
class Line2D;
class Particles;
class Polygon2D;
class ShaderCache;
class Sprite;
}  // namespace engine

namespace game {

class AmbienceFX {
public:
    static constexpr std::string_view ADDITIVE_SHADER = "resources/additive_glow";
    static constexpr std::string_view BEAM_SHADER = "resources/lighthouse_beam";
    static constexpr double MAX_WARM_UP_SEC = 5.0;

    // The top and bottom of a horizontal band, as fractions of the area's height.
    struct Band {
        double top = 0.0;
        double bottom = 1.0;
    };

    // Loads the two packaged shaders from a cache into the shared additive material and
    // the program new beams get (the shaders are kept, not the cache). Until it is called
    // they draw with the plain program; the camp map calls it as it enters its tree.
    static void use_shaders(engine::ShaderCache& shaders);

    static const engine::TexturePtr& soft_dot();
    static const engine::TexturePtr& tight_dot();
    static const engine::TexturePtr& haze_blob();
    static const engine::TexturePtr& noise_texture();
    static const engine::MaterialPtr& additive_material();
    static const engine::LifeCurve& shrink_curve();
    static const engine::LifeCurve& grow_curve();
    static const engine::LifeCurve& flat_curve();
    static const engine::LifeCurve& squash_curve();
    // Colour over life: transparent, the colour at peak_at, transparent again.
    static engine::Gradient fade_ramp(engine::Color color, double peak_at = 0.15);

    static std::unique_ptr<engine::Particles> embers(engine::Color color, int amount, double size = 1.0,
                                                     double rise = 90.0, double spread_px = 16.0);
    static std::unique_ptr<engine::Particles> smoke(engine::Color color, int amount, double size = 1.0,
                                                    double rise = 34.0);
    static std::unique_ptr<engine::Particles> spray(engine::Color color, int amount, double width, double size,
                                                    bool additive = false);
    static std::unique_ptr<engine::Particles> fall(engine::Vec2 zone_size, engine::Color color, int amount,
                                                   double speed, double size, double drift = 30.0);
    static std::unique_ptr<engine::Particles> wisps(engine::Vec2 zone_size, engine::Color color, int amount, Band band,
                                                    double size = 1.0);
    static std::unique_ptr<engine::Particles> updraft(engine::Vec2 zone_size, engine::Color color, int amount,
                                                      Band band, double size = 1.0, double rise = 55.0);
    static std::unique_ptr<engine::Particles> clouds(engine::Vec2 zone_size, engine::Color color, int amount, Band band,
                                                     double speed, double size = 1.0);

    static std::unique_ptr<engine::Sprite> glow(engine::Color color, double radius, double alpha);
    static std::unique_ptr<engine::Sprite> flame_core(engine::Color color, double radius, double alpha);
    static std::unique_ptr<engine::Polygon2D> beam(engine::Color color, double length, double width);
    static std::unique_ptr<engine::Line2D> bird(engine::Color color, double span);
    static std::vector<engine::Vec2> bird_points(double span, double flap);
    static std::unique_ptr<engine::Line2D> bolt(engine::Color color, double thickness);
    static std::vector<engine::Vec2> bolt_points(engine::Vec2 from, engine::Vec2 to, int segments, double jitter,
                                                 engine::Random& rng);

    AmbienceFX() = delete;
};

}  // namespace game
