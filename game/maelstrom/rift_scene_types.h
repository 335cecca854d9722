// The node type of the Maelstrom scene's root ("rift_level"), for the scene registry: the rift
// screen with the settings its scene sets, its descent seeded from the system's secure source.
#pragma once

#include "game/maelstrom/rift_rules.h"
#include "game/stage/stage_scene_types.h"

namespace game {

// Registers "rift_level"; seed_source: where each descent takes its seed (empty: the widgets'
// secure random bytes, else the operating system's random device).
void register_rift_types(engine::SceneTypeRegistry& types, const engine::Content* content, FrameSetSource frame_sets,
                         StageWidgets widgets = {}, RiftRules::SeedSource seed_source = {});

}  // namespace game
