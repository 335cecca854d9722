// The game's packaged body fonts: the interface face and the faces that draw, in turn,
// what it lacks (scripts, arrows, symbols, CJK), so no text the game shows draws as boxes.
#pragma once

#include <array>
#include <string_view>

namespace engine {
class Content;
}

namespace game::body_fonts {

inline constexpr std::string_view BODY = "assets/fonts/body";
inline constexpr std::string_view BODY_BOLD = "assets/fonts/body_bold";
// Tried in this order for a character a face lacks; the body face first, so a heading's
// missing characters draw in the body face before any other.
inline constexpr std::array<std::string_view, 18> FALLBACKS = {
    BODY,
    "assets/fonts/body_arabic",
    "assets/fonts/body_hebrew",
    "assets/fonts/body_devanagari",
    "assets/fonts/body_bengali",
    "assets/fonts/body_gujarati",
    "assets/fonts/body_oriya",
    "assets/fonts/body_tamil",
    "assets/fonts/body_telugu",
    "assets/fonts/body_kannada",
    "assets/fonts/body_malayalam",
    "assets/fonts/body_thai",
    "assets/fonts/body_myanmar",
    "assets/fonts/body_ethiopic",
    "assets/fonts/body_symbols",
    "assets/fonts/body_symbols2",
    "assets/fonts/body_math",
    "assets/fonts/body_cjk",
};

// Makes the body face the default interface face and the fallbacks the text layer's chain.
// A font missing from the content is left out with the content's warning; returns whether
// every one was found.
bool install(const engine::Content& content);

}  // namespace game::body_fonts
