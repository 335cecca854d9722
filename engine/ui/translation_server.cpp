/*
 * Looks up interface texts by their source text, in one table per locale. A lookup tries the exact
 * locale, then its bare language, and at last gives back the source, so a missing translation
 * still shows readable text. Changing the locale signals listeners to fetch their texts again.
 */
#include "engine/ui/translation_server.h"

#include <array>

namespace engine {

TranslationServer::TranslationServer() : Node("TranslationServer") { add_to_group(GROUP); }

void TranslationServer::add_table(const std::string& locale, const Table& table) {
    auto& t = tables_[locale];
    // Merges entry by entry, so texts absent from the new table are kept. No signal is sent, even
    // when the table is the current locale's.
    for (const auto& [src, text] : table) t[src] = text;
}

bool TranslationServer::has_table(const std::string& locale) const { return tables_.contains(locale); }

void TranslationServer::set_locale(const std::string& locale) {
    if (locale == locale_) return;
    locale_ = locale;
    // The new locale is stored before the signal, so a listener that calls tr() already gets the
    // new language.
    locale_changed.emit(locale_);
}

std::string TranslationServer::language_of(std::string_view locale) {
    const auto cut = locale.find_first_of("_-");
    return std::string(cut == std::string_view::npos ? locale : locale.substr(0, cut));
}

bool TranslationServer::is_rtl_language(std::string_view locale) {
    static constexpr std::array<std::string_view, 8> RTL = {"ar", "ur", "fa", "he", "ps", "sd", "ug", "yi"};
    const std::string lang = language_of(locale);
    for (auto r : RTL)
        if (lang == r) return true;
    // Western Punjabi is written in Shahmukhi, right to left.
    return lang == "pnb";
}

std::string TranslationServer::tr_for(std::string_view source, const std::string& locale) const {
    if (source.empty()) return {};
    const std::string key(source);
    // The exact locale's table first, then the language's, so a regional table may
    // leave texts to its language's table.
    if (auto it = tables_.find(locale); it != tables_.end()) {
        if (auto m = it->second.find(key); m != it->second.end()) return m->second;
    }
    const std::string lang = language_of(locale);
    // A locale without a region equals its language, and its table was searched above.
    if (lang != locale) {
        if (auto it = tables_.find(lang); it != tables_.end()) {
            if (auto m = it->second.find(key); m != it->second.end()) return m->second;
        }
    }
    return key;
}

std::string TranslationServer::tr(std::string_view source) const { return tr_for(source, locale_); }

}  // namespace engine
