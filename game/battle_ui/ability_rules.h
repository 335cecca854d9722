// The rules of the player abilities that need no node: the five abilities' numbers, the
// texts of their cast buttons, and where a tap lands on the roads or on an enemy.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Node2D;
class Path2D;
}  // namespace engine

namespace game {

class BasicEnemy;

namespace abilities {

inline constexpr std::string_view RALLYING_CRY = "rallying_cry";
inline constexpr std::string_view VINE_SNARE = "vine_snare";
inline constexpr std::string_view MARKED_PREY = "marked_prey";
inline constexpr std::string_view BANANA_BARRAGE = "banana_barrage";
inline constexpr std::string_view LAST_STAND = "last_stand";

inline constexpr double RALLY_RADIUS = 220.0;
inline constexpr double RALLY_SECONDS = 6.0;
inline constexpr double SNARE_RADIUS = 160.0;
inline constexpr double SNARE_PACE = 0.6;
inline constexpr double MARK_REACH = 65.0;
inline constexpr double MARK_SECONDS = 8.0;
inline constexpr double BARRAGE_RADIUS = 180.0;
inline constexpr std::array<double, 3> VOLLEY_DELAYS{0.35, 0.80, 1.25};
inline constexpr double IMPACT_SECONDS = 0.55;
inline constexpr double SHIELD_SECONDS = 6.0;
// A tap this close to a road snaps onto it; farther off, a road ability is refused.
inline constexpr double ROAD_SNAP = 110.0;

inline double rally_bonus(int rank) { return 0.1 + 0.1 * rank; }
inline double snare_seconds(int rank) { return 2.0 + 2.0 * rank; }
inline double mark_bonus(int rank) { return 0.1 + 0.1 * rank; }
// Per volley, before the stage's damage growth.
inline double barrage_base_damage(int rank) { return 6.0 + 2.0 * rank; }

// "39s": whole seconds, rounded up.
std::string cooldown_text(double seconds_left);

// What a cast button says under the ability's name.
struct ButtonState {
    bool last_stand_used = false;
    double shield_left = 0.0;
    int shield_charges = 0;
    double cooldown = 0.0;
    bool wave_in_progress = false;
};
std::string button_state_text(std::string_view id, const ButtonState& state);

// The hint shown while aiming; `keyboard` where the desktop keys are on.
std::string aim_hint(std::string_view id, std::string_view name, bool keyboard);
// The hint after a tap that did not cast.
std::string refused_hint(std::string_view id);
inline constexpr std::string_view TARGET_UNAVAILABLE = "Target unavailable. Choose another target or cancel.";

// The nearest point of the roads to a world point, in world coordinates; nullopt when no
// road has a curve. Roads are converted through their own transforms into `world`'s frame.
std::optional<engine::Vec2> nearest_road_point(const engine::Node2D& world,
                                               const std::vector<const engine::Path2D*>& roads, engine::Vec2 at);

// Where a road ability lands for a tap at `at`: the road point within ROAD_SNAP, the tap
// itself when no road has a curve, nullopt when the tap is too far from every road.
std::optional<engine::Vec2> road_target(const engine::Node2D& world, const std::vector<const engine::Path2D*>& roads,
                                        engine::Vec2 at);

// The nearest enemy within `reach` of a world point; on equal distance the later one wins.
BasicEnemy* pick_enemy(const engine::Node2D& world, const std::vector<BasicEnemy*>& enemies, engine::Vec2 at,
                       double reach = MARK_REACH);

// A node's position in `world`'s frame.
engine::Vec2 world_position(const engine::Node2D& world, const engine::Node2D& node);

// Where Last Stand's shield lands on the main road, and the road's direction there.
struct ShieldPlace {
    engine::Vec2 at;
    engine::Vec2 direction;
};
// Walks back from the road's exit in 8 px steps to the first point that stands clear of
// the view's edges (150 x zoom at the sides, 300 x zoom below the top, 45 above the bottom).
ShieldPlace shield_place(const engine::Node2D& world, const engine::Path2D& road, engine::Vec2 view_size);

}  // namespace abilities
}  // namespace game
