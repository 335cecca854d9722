/*
 * Builds one cache on the first call and returns that same object to every caller.
 */
#include "game/battle/battle_textures.h"

namespace game {

engine::TextureCache& battle_textures() {
    static engine::TextureCache cache;
    return cache;
}

}  // namespace game
