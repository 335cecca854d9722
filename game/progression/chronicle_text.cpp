/*
 * Builds the strings of the chronicle's pages; escaping and tags are separate steps, so table text
 * is escaped first and tagged after.
 */
#include "game/progression/chronicle_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "engine/ui/rich_text_markup.h"

namespace game::chronicle_text {

std::string printf_text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up the first list, so the writing pass needs its own copy.
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A negative size means a format error and ends as an empty string.
    std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
    if (size > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    return out;
}

std::string fill(std::string_view pattern, std::string_view value) {
    std::string out(pattern);
    // A pattern without "%s" comes back unchanged.
    const auto at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, value);
    return out;
}

std::string bold(std::string_view text) { return "[b]" + std::string(text) + "[/b]"; }

std::string safe(std::string_view text) { return engine::escape_rich_text(text); }

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace game::chronicle_text
