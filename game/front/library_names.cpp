/*
 * Turns archive paths and web addresses into the pieces shown to the player, and tests whether an
 * entry path is acceptable. Display names are made in steps: folder and extension are cut off,
 * separators become spaces, then the words are split and recased. The functions that return a view
 * point into their argument, so the text passed in must outlive the result.
 */
#include "game/front/library_names.h"

#include <vector>

namespace game::library_names {

namespace {

// Plain ASCII ranges, independent of the locale; the bytes of accented letters count as neither
// case and pass through unchanged.
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return is_lower(c) || is_upper(c); }

std::string replace_chars(std::string_view text, std::string_view which) {
    std::string out(text);
    for (char& c : out)
        if (which.find(c) != std::string_view::npos) c = ' ';
    return out;
}

}  // namespace

std::string title_case(std::string_view text) {
    // Word breaks are found on the original letters, then each word is recased.
    std::vector<std::string> words;
    std::string word;
    // Empty words are dropped, so repeated blanks leave no gap. The clear puts the moved-from
    // string back into a known state.
    const auto flush = [&] {
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            flush();
            continue;
        }
        // A word under way means i is at least 1 and the character before belongs to it.
        if (!word.empty()) {
            const char prev = text[i - 1];
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            // "DarkForest" splits before F. "HTMLPage" splits before P, the last capital ahead of
            // a small letter, and ends as "Html Page". "level12" splits before the 1, and
            // "12forest" before the f, while "3d" stays whole because no second small letter
            // follows.
            const bool lower_upper = is_lower(prev) && is_upper(c);
            const bool end_of_capitals = (is_upper(prev) || is_digit(prev)) && is_upper(c) && is_lower(next);
            const bool letter_digit = is_letter(prev) && is_digit(c);
            const bool digit_word = is_digit(prev) && is_lower(c) && is_lower(next);
            if (lower_upper || end_of_capitals || letter_digit || digit_word) flush();
        }
        word.push_back(c);
    }
    flush();
    std::string out;
    for (std::string& w : words) {
        for (char& c : w)
            if (is_upper(c)) c = static_cast<char>(c - 'A' + 'a');
        if (is_lower(w.front())) w.front() = static_cast<char>(w.front() - 'a' + 'A');
        if (!out.empty()) out.push_back(' ');
        out += w;
    }
    return out;
}

std::string_view file_name(std::string_view entry) {
    const auto slash = entry.find_last_of('/');
    return slash == std::string_view::npos ? entry : entry.substr(slash + 1);
}

std::string_view extension(std::string_view entry) {
    const std::string_view name = file_name(entry);
    const auto dot = name.find_last_of('.');
    // A leading dot marks a hidden name, not an extension: ".cover" has none.
    return dot == std::string_view::npos || dot == 0 ? std::string_view{} : name.substr(dot + 1);
}

std::string_view stem(std::string_view entry) {
    const std::string_view name = file_name(entry);
    const std::string_view ext = extension(name);
    // The extra 1 is the dot: "fox.png" keeps 7 - 3 - 1 = 3 characters. A name ending in a bare
    // dot keeps it.
    return ext.empty() ? name : name.substr(0, name.size() - ext.size() - 1);
}

// Hyphens part words here, but stay in sound names: "night-wind_loop.ogg" becomes "Night-wind
// Loop" there.
std::string image_display_name(std::string_view entry) { return title_case(replace_chars(stem(entry), "_-")); }

std::string sound_display_name(std::string_view entry) { return title_case(replace_chars(stem(entry), "_")); }

// Accepts relative paths with forward slashes. Two dots in a row are refused anywhere, even inside
// a name such as "a..b.png".
bool is_safe_entry(std::string_view entry) {
    if (entry.empty() || entry.front() == '/') return false;
    if (entry.size() >= 2 && is_letter(entry[0]) && entry[1] == ':') return false;
    if (entry.find('\\') != std::string_view::npos || entry.find("..") != std::string_view::npos) return false;
    // The cast keeps bytes above 0x7f, negative where char is signed, from passing as control
    // characters.
    for (const char c : entry)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

std::string_view without_scheme(std::string_view url) {
    const auto at = url.find("://");
    return at == std::string_view::npos ? url : url.substr(at + 3);
}

std::string_view host_of(std::string_view url) {
    const std::string_view rest = without_scheme(url);
    // Without a path, query or fragment the search gives npos and the whole rest is returned.
    return rest.substr(0, rest.find_first_of("/?#"));
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (is_upper(c)) c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (is_lower(c)) c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks gives an empty view; otherwise both ends are found and the last
    // is included, hence the + 1 below.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace game::library_names
