// The feedback report the player sends by hand: its subject and body, the mail draft
// address (subject and body percent-encoded, so nothing in a message can add fields to
// the draft) and the clipboard text.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game::feedback_report {

inline constexpr std::string_view GAME_NAME = "Gloamride";
inline constexpr int MESSAGE_LIMIT = 1200;

struct Category {
    std::string_view id, label, hint;
};
inline constexpr std::array<Category, 4> CATEGORIES = {{
    {"bug", "BUG", "What happened, and what were you doing right before it?"},
    {"balance", "BALANCE", "Which stage or tower, and did it feel too easy or too hard?"},
    {"idea", "IDEA", "What would you like the game to do?"},
    {"other", "OTHER", "Anything else you want to tell me."},
}};

// What the report says about the game and the device.
struct Facts {
    std::string version;
    int stage_reached = 1;
    std::string os_name;
    std::string device_model;
    // The runtime's version; empty reads "unknown".
    std::string engine_version;
};

// "Gloamride feedback — bug": the category's label in lower case.
std::string subject(const Category& category);
// The trimmed message, an empty line, "---" and the facts, one a line, no final line feed.
std::string body(std::string_view message, const Category& category, const Facts& facts);
// Letters, digits, "-", "_", "." and "~" stay; every other byte becomes "%XX".
std::string percent_encode(std::string_view text);
// "mailto:<to>?subject=<subject>&body=<body>" with subject and body percent-encoded.
std::string mail_draft(std::string_view to, std::string_view subject_text, std::string_view body_text);
// The subject, an empty line, then the body.
std::string clipboard_text(std::string_view subject_text, std::string_view body_text);

// Characters (not bytes) of UTF-8 text, and its first n characters.
int char_count(std::string_view text);
std::string first_chars(std::string_view text, int n);
// The text without white space at either end.
std::string_view trimmed(std::string_view text);

}  // namespace game::feedback_report
