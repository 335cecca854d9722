/*
 * Turns an underscored id into display words in one pass.
 */
#include "game/data/id_words.h"

#include <cctype>

namespace game {

std::string capitalised_words(std::string_view id) {
    std::string out(id);
    bool start = true;
    for (char& c : out) {
        if (c == '_') {
            c = ' ';
            start = true;
        } else if (start) {
            // The unsigned char cast matters: std::toupper is undefined for negative values other
            // than EOF.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            start = false;
        }
    }
    return out;
}

}  // namespace game
