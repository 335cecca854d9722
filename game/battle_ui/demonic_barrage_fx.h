// The Banana Barrage's pictures: the target ring, the eighteen demonic bananas of a volley
// falling onto their spots, and the scorch marks and splinters where they landed. Drawing
// only; the abilities decide when and where.
#pragma once

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {
class Canvas;
}

namespace game::demonic_barrage_fx {

inline constexpr int COUNT = 18;
inline constexpr double GOLDEN_ANGLE = 2.399963;
inline constexpr double SPREAD_PX = 142.0;
inline constexpr double FALL_SECONDS = 0.35;
inline constexpr double IMPACT_SECONDS = 0.55;
// Without motion the bananas hang this far above their spots.
inline constexpr double STILL_HANG_PX = 55.0;
inline constexpr const char* PICTURE = "assets/abilities/demonic-banana";

// The offset of banana `index` from the volley point: a sunflower filling a 142 px disc.
engine::Vec2 landing(int index);
// Where banana `index` is drawn while `left` seconds remain before it lands.
engine::Vec2 head(int index, double left, bool motion);

void banana(engine::Canvas& canvas, const engine::TexturePtr& picture, engine::Vec2 at, double angle, double size);
void target_ring(engine::Canvas& canvas, engine::Vec2 at);
void volley(engine::Canvas& canvas, const engine::TexturePtr& picture, engine::Vec2 at, double left, bool motion);
void impact(engine::Canvas& canvas, engine::Vec2 at, double age, bool motion);

}  // namespace game::demonic_barrage_fx
