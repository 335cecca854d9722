/*
 * Scales the turn by elapsed time, keeping its speed at any frame rate.
 */
#include "game/camp/spinning_sprite.h"

#include "game/camp/camp_look.h"

namespace game {

void SpinningSprite::process(double dt_sec) {
    if (camp_look(*this).motion) set_rotation(rotation() + spin_speed * dt_sec);
}

}  // namespace game
