// The node types of the Maelstrom's scenes, for the scene registry: the root ("rift_level"), the rift
// screen with the settings its scene sets, its descent seeded from the system's secure source, and
// its build plot ("rift_plot").
#pragma once

#include <optional>

#include "engine/io/user_dir.h"
#include "game/maelstrom/rift_rules.h"
#include "game/stage/stage_scene_types.h"

namespace game {

// Registers "rift_level" and "rift_plot"; seed_source: where each descent takes its seed (empty: the
// widgets' secure random bytes, else the operating system's random device); user_dir: where the
// profile's saved descent lives (none: a descent is never saved nor resumed).
void register_rift_types(engine::SceneTypeRegistry& types, const engine::Content* content, FrameSetSource frame_sets,
                         StageWidgets widgets = {}, RiftRules::SeedSource seed_source = {},
                         std::optional<engine::UserDir> user_dir = {});

}  // namespace game
