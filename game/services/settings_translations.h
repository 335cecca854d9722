// The languages the player can choose, each named in its own language, and the
// translated texts of the language welcome and settings screens.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class TranslationServer;
}

namespace game::settings_translations {

inline constexpr std::size_t LANGUAGE_COUNT = 50;
inline constexpr std::size_t MESSAGE_COUNT = 20;
// The locales that have texts; "en" is the source language and has no table.
inline constexpr std::array<std::string_view, 10> TRANSLATED_CODES = {"en", "zh_CN", "hi", "es", "ar",
                                                                      "fr", "bn",    "pt", "ru", "ur"};

// The selectable locales in display order, and their names written in their own language
// (here in the header, so that the art tools bake the names the welcome shows).
inline constexpr std::array<std::string_view, LANGUAGE_COUNT> CODES = {
    "en",  "zh_CN", "hi", "es",    "ar",  "fr", "bn",    "pt",  "ru", "id",  "ur",    "de",  "ja",
    "pcm", "ar_EG", "mr", "vi",    "te",  "ha", "tr",    "pnb", "sw", "tl",  "ta",    "yue", "wuu",
    "fa",  "ko",    "th", "jv",    "it",  "gu", "apc",   "am",  "kn", "bho", "ar_SD", "yo",  "cjy",
    "nan", "pl",    "my", "ar_DZ", "hak", "ln", "ar_MA", "or",  "uk", "hsn", "ml"};

inline constexpr std::array<std::string_view, LANGUAGE_COUNT> NAMES = {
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

// One English source text with its translations, in the order of TRANSLATED_CODES from "zh_CN" on.
struct Message {
    std::string_view source;
    std::array<std::string_view, TRANSLATED_CODES.size() - 1> texts;
};
extern const std::array<Message, MESSAGE_COUNT> MESSAGES;

bool is_code(std::string_view code);
// The position of a code in CODES.
std::optional<std::size_t> index_of(std::string_view code);
// The table of one translated locale ("zh_CN" ... "ur"): source text -> text; empty for any other.
std::unordered_map<std::string, std::string> table_for(std::string_view locale);
// Registers the tables of the nine translated locales.
void install(engine::TranslationServer& server);

}  // namespace game::settings_translations
