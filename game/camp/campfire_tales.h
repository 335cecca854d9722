// The companions' tales as written, before their voice clips are named (campfire_data.cpp).
#pragma once

#include <vector>

#include "game/camp/campfire_data.h"

namespace game::campfire_data {

std::vector<CompanionTales> make_tales();

}  // namespace game::campfire_data
