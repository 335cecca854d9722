// The little text tools every chronicle page is written with: printf into a string (every %.Nf
// rounds an exact half to the even digit), bold lines, mark-up escaping and joining.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game::chronicle_text {

[[gnu::format(printf, 1, 2)]] std::string printf_text(const char* format, ...);
// The pattern with its first "%s" replaced by value.
std::string fill(std::string_view pattern, std::string_view value);
std::string bold(std::string_view text);
// The text with its brackets escaped, so a table's text never reads as mark-up.
std::string safe(std::string_view text);
std::string join(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace game::chronicle_text
