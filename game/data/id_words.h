// An id in words for the player: "goblin_scout" reads "Goblin Scout".
#pragma once

#include <string>
#include <string_view>

namespace game {

// Underscores become blanks and each word's first letter a capital; the rest stays as written.
std::string capitalised_words(std::string_view id);

}  // namespace game
