// Translates interface texts by their English source: message tables registered per
// locale at start, the current locale, and a regional locale falling back to its language.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/node.h"

namespace engine {

// Lives under the tree's root as a service; controls find it through its group and
// re-translate their texts when locale_changed fires.
class TranslationServer : public Node {
public:
    static constexpr const char* GROUP = "translation_server";
    using Table = std::unordered_map<std::string, std::string>;

    TranslationServer();

    // Adds (or merges into) the table of a locale; later entries replace earlier ones.
    void add_table(const std::string& locale, const Table& table);
    bool has_table(const std::string& locale) const;

    const std::string& locale() const { return locale_; }
    // Switches the locale; emits locale_changed when it differs.
    void set_locale(const std::string& locale);

    // The text in the current locale: that locale's table, else its language's table
    // ("ar_EG" -> "ar"), else the English source itself.
    std::string tr(std::string_view source) const;
    std::string tr_for(std::string_view source, const std::string& locale) const;

    // Whether the current locale writes right to left (Arabic, Urdu, Persian, Hebrew...).
    bool is_locale_rtl() const { return is_rtl_language(locale_); }
    static bool is_rtl_language(std::string_view locale);
    // "ar_EG" and "ar-EG" -> "ar".
    static std::string language_of(std::string_view locale);

    Signal<const std::string&> locale_changed;

private:
    std::unordered_map<std::string, Table> tables_;
    std::string locale_ = "en";
};

}  // namespace engine
