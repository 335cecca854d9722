// The node types of the Maelstrom's scenes, for the scene registry: the root ("rift_level"), the rift
// screen with the settings its scene sets, its descent seeded from the system's secure source, and
// its build plot ("rift_plot").
#pragma once

#include "game/maelstrom/rift_rules.h"
#include "game/stage/stage_scene_types.h"

namespace game {

// Registers "rift_level" and "rift_plot"; seed_source: where each descent takes its seed (empty: the widgets'
// secure random bytes, else the operating system's random device).
void register_rift_types(engine::SceneTypeRegistry& types, const engine::Content* content, FrameSetSource frame_sets,
                         StageWidgets widgets = {}, RiftRules::SeedSource seed_source = {});

}  // namespace game
