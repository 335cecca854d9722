/*
 * Pure text functions that keep no state: a message, a category and the facts become a plain
 * subject and body, which then go either into a mail address or into clipboard text. Encoding
 * happens only in mail_draft, so its callers pass plain text. char_count and first_chars share one
 * rule for where a character starts, so a cut text counts exactly n.
 */
#include "game/front/feedback_report.h"

#include <fmt/format.h>

namespace game::feedback_report {

namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Changes ASCII letters only; bytes of multi-byte characters pass through unchanged.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view SPACE = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(SPACE);
    // Without this exit a blank text would make substr throw, since npos lies past the end. The
    // result is a view into the caller's text and must not outlive it.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

std::string subject(const Category& category) {
    return fmt::format("{} feedback — {}", GAME_NAME, lower(category.label));
}

std::string body(std::string_view message, const Category& category, const Facts& facts) {
    return fmt::format("{}\n\n---\n{} {}\nCategory: {}\nStage reached: {}\nPlatform: {} ({})\nGloamride runtime: {}",
                       trimmed(message), GAME_NAME, facts.version, category.id, facts.stage_reached, facts.os_name,
                       facts.device_model,
                       facts.engine_version.empty() ? std::string("unknown") : facts.engine_version);
}

// Works byte by byte: a space becomes "%20", and "é" (bytes C3 A9) becomes "%C3%A9".
std::string percent_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~';
        if (keep)
            out.push_back(ch);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string mail_draft(std::string_view to, std::string_view subject_text, std::string_view body_text) {
    return fmt::format("mailto:{}?subject={}&body={}", to, percent_encode(subject_text), percent_encode(body_text));
}

std::string clipboard_text(std::string_view subject_text, std::string_view body_text) {
    return fmt::format("{}\n\n{}", subject_text, body_text);
}

int char_count(std::string_view text) {
    int n = 0;
    for (const char c : text) n += !is_continuation(c);
    return n;
}

std::string first_chars(std::string_view text, int n) {
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_continuation(text[i])) continue;
        // Cuts just before the lead byte of character n + 1, so no character is split: "héy" with
        // n = 2 stops at byte 3 and gives "hé".
        if (seen == n) return std::string(text.substr(0, i));
        ++seen;
    }
    return std::string(text);
}

}  // namespace game::feedback_report
