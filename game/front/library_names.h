// The names the image and sound libraries show and trust: display names made from
// archive entries, the test that keeps a hostile entry name away from the file system,
// and the pieces of a path the save dialog and the info lines use.
#pragma once

#include <string>
#include <string_view>

namespace game::library_names {

// Splits text into words (at spaces, between a lower-case and an upper-case letter, before
// the last capital of a run that a lower-case letter follows, between a letter and a
// digit, between a digit and two lower-case letters) and writes each word lower-cased
// with its first letter in capitals, joined by single spaces.
std::string title_case(std::string_view text);

// The entry's last path component ("assets/towers/frost.png" -> "frost.png").
std::string_view file_name(std::string_view entry);
// The file name's extension without the dot, as written; empty when it has none.
std::string_view extension(std::string_view entry);
// The file name without folders and extension.
std::string_view stem(std::string_view entry);

// An image row: the stem with underscores and hyphens as spaces, in title case.
std::string image_display_name(std::string_view entry);
// A sound row not in the known-sound table: the stem with underscores as spaces (hyphens
// stay), in title case.
std::string sound_display_name(std::string_view entry);

// Whether an archive entry may name a packaged file: not empty, relative (no leading "/",
// no drive prefix such as "C:"), no backslash, no ".." anywhere and no control character.
bool is_safe_entry(std::string_view entry);

// The address without its scheme ("https://host/path#x" -> "host/path#x").
std::string_view without_scheme(std::string_view url);
// The host of an address ("https://host/path" -> "host").
std::string_view host_of(std::string_view url);

// ASCII case changes and white-space trimming, as the search and the info lines use them.
std::string lower(std::string_view text);
std::string upper(std::string_view text);
std::string_view trim(std::string_view text);

}  // namespace game::library_names
