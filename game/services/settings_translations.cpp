#include "game/services/settings_translations.h"

#include <algorithm>

#include "engine/ui/translation_server.h"

namespace game::settings_translations {

const std::array<std::string_view, LANGUAGE_COUNT> CODES = {
    "en",  "zh_CN", "hi", "es",    "ar",  "fr", "bn",    "pt",  "ru", "id",  "ur",    "de",  "ja",
    "pcm", "ar_EG", "mr", "vi",    "te",  "ha", "tr",    "pnb", "sw", "tl",  "ta",    "yue", "wuu",
    "fa",  "ko",    "th", "jv",    "it",  "gu", "apc",   "am",  "kn", "bho", "ar_SD", "yo",  "cjy",
    "nan", "pl",    "my", "ar_DZ", "hak", "ln", "ar_MA", "or",  "uk", "hsn", "ml"};

const std::array<std::string_view, LANGUAGE_COUNT> NAMES = {
    "English",
    "中文（简体）",
    "हिन्दी",
    "Español",
    "العربية",
    "Français",
    "বাংলা",
    "Português",
    "Русский",
    "Bahasa Indonesia",
    "اردو",
    "Deutsch",
    "日本語",
    "Naijá (Nigerian Pidgin)",
    "مصري (Egyptian Arabic)",
    "मराठी",
    "Tiếng Việt",
    "తెలుగు",
    "Hausa",
    "Türkçe",
    "پنجابی (Western Punjabi)",
    "Kiswahili",
    "Tagalog",
    "தமிழ்",
    "粵語 (Cantonese)",
    "吴语 (Wu Chinese)",
    "فارسی",
    "한국어",
    "ไทย",
    "Basa Jawa",
    "Italiano",
    "ગુજરાતી",
    "شامي (Levantine Arabic)",
    "አማርኛ",
    "ಕನ್ನಡ",
    "भोजपुरी",
    "سوداني (Sudanese Arabic)",
    "Yorùbá",
    "晋语 (Jin Chinese)",
    "閩南語 (Min Nan)",
    "Polski",
    "မြန်မာဘာသာ",
    "الدارجة (Algerian Arabic)",
    "客家話 (Hakka)",
    "Lingála",
    "الدارجة (Moroccan Arabic)",
    "ଓଡ଼ିଆ",
    "Українська",
    "湘语 (Xiang Chinese)",
    "മലയാളം",
};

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
