// The picture cache the battle's enemies and effects share for the whole run, so a
// creature sheet or the ice block is read from the content once.
#pragma once

#include "engine/render/texture_cache.h"

namespace game {

engine::TextureCache& battle_textures();

}  // namespace game
