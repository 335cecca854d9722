// The ten companions' portraits: standing figures from the knees up, drawn from SVG parts
// in the storybook style and told apart by their headwear, hair, colours and what they
// carry. Each is drawn into a box of WIDTH x HEIGHT with the figure's feet below its bottom.
#pragma once

#include <span>
#include <string>

namespace companion_art {

inline constexpr int WIDTH = 620;
inline constexpr int HEIGHT = 930;

struct Companion {
    const char* id;
    std::string (*draw)();
    // The colours of their boots and breeches, which the seated figure shows in front of its log.
    std::string (*boots)();
    std::string (*breeches)();
};

// In zone order, the guide first.
std::span<const Companion> companions();

}  // namespace companion_art
