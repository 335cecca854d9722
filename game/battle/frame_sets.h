// Creature frame sets from the packaged content: a JSON description naming one atlas
// picture and the frames of each animation, with the `mob_id` mark that names the kind.
// Sets are cached weakly, so a set is shared while enemies wear it and released after.
//
// Format: {"version": 1, "mob_id": "goblin_scout", "texture": "<picture path>",
//          "animations": {"walk": {"fps": 10, "loop": true, "frames": [[x, y, w, h], ...]}}}
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/sprite_frames.h"

namespace game::frame_sets {

using FramesPtr = std::shared_ptr<const engine::SpriteFrames>;

// The set at a content path ("assets/characters/mob_pack/wraith"), or nullptr with a
// warning when it is missing or damaged. Quiet (no warning) when `optional` is set and the
// path does not exist.
FramesPtr load(std::string_view path, bool optional = false);

// Whether a frame set exists at the path; loads nothing.
bool exists(std::string_view path);

// Records where a set made in code came from and the kind it marks (empty: no mark).
void tag(const FramesPtr& frames, std::string path, std::string mob_id);

// The kind a frame set shows: "" for none; its `mob_id` mark when it carries one; else
// the file name of its path without extension.
std::string for_frames(const FramesPtr& frames);

// The content path a set was loaded from, "" when unknown.
std::string path_of(const FramesPtr& frames);

}  // namespace game::frame_sets
