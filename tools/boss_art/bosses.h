// The ten zone bosses drawn from SVG parts (the creature art's pen and shared parts).
#pragma once

#include <vector>

#include "creatures.h"

namespace boss_art {

struct Boss {
    const char* id;
    void (*draw)(creature_art::SvgPen& pen, double t);
};

const std::vector<Boss>& bosses();

}  // namespace boss_art
