// What the battle's creatures share across battles, one per game: a service under the
// root that owns the creature frame sets and the kinds they mark, the looks (the variant
// bags, drawing from one seeded generator, and the palette materials), the painted
// rectangles of frame pictures, the count of live death effects that keeps them to their
// cap in its tree, and the battle's hit effects (their seeded rolls and the damage numbers'
// count, see battle_effects.h). Descriptions are read from the content it is given;
// pictures and shaders come through its tree's caches. Reached with
// find_service<CreatureLibrary>(node).
#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/node.h"
#include "game/services/battle_effects.h"
#include "game/services/frame_sets.h"
#include "game/services/mob_variations.h"
#include "game/services/painted_rects.h"

namespace game {

class CreatureLibrary : public engine::Node {
public:
    // The content must outlive the library; `seed` seeds the variant bags' generator and the
    // battle's rolls.
    CreatureLibrary(const engine::Content& content, std::uint64_t seed);
    ~CreatureLibrary() override;

    FrameSets& frame_sets() { return frame_sets_; }
    MobVariations& looks() { return looks_; }
    PaintedRects& painted_rects() { return painted_rects_; }
    BattleEffects& battle_effects() { return battle_effects_; }

    // Counts a death effect just added to the battle; when that makes more than cap, the
    // oldest are taken out of the tree at once, not at the end of the frame.
    void keep_death_effect(engine::Node& effect, std::size_t cap);
    // How many death effects are playing now.
    std::size_t death_effect_count();

private:
    void drop_finished_effects();

    FrameSets frame_sets_;
    MobVariations looks_;
    PaintedRects painted_rects_;
    BattleEffects battle_effects_;
    // The live effects, oldest first: the cap is kept by this count, never by a search of the tree.
    std::deque<engine::NodeRef<engine::Node>> death_effects_;
};

}  // namespace game
