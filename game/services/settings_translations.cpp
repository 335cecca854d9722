/*
 * Looks up language codes and feeds the translation server one text table per translated locale.
 * install() walks TRANSLATED_CODES and has table_for() turn one column of MESSAGES into a map from
 * source text to translation.
 */
#include "game/services/settings_translations.h"

#include <algorithm>

#include "engine/ui/translation_server.h"

namespace game::settings_translations {

std::optional<std::size_t> index_of(std::string_view code) {
    const auto it = std::find(CODES.begin(), CODES.end(), code);
    if (it == CODES.end()) return std::nullopt;
    return static_cast<std::size_t>(it - CODES.begin());
}

bool is_code(std::string_view code) { return index_of(code).has_value(); }

std::unordered_map<std::string, std::string> table_for(std::string_view locale) {
    std::unordered_map<std::string, std::string> table;
    const auto it = std::find(TRANSLATED_CODES.begin() + 1, TRANSLATED_CODES.end(), locale);
    if (it == TRANSLATED_CODES.end()) return table;
    // The texts have no "en" column, so the column is one less than the position: "hi" at position
    // 2 reads texts[1].
    const auto column = static_cast<std::size_t>(it - TRANSLATED_CODES.begin() - 1);
    for (const Message& m : MESSAGES) table.emplace(std::string(m.source), std::string(m.texts[column]));
    return table;
}

void install(engine::TranslationServer& server) {
    for (std::size_t i = 1; i < TRANSLATED_CODES.size(); ++i) {
        const std::string locale(TRANSLATED_CODES[i]);
        server.add_table(locale, table_for(locale));
    }
}

}  // namespace game::settings_translations
