/*
 * Checks the language list, the translated texts and their registration with a translation server,
 * then draws each language name to prove the interface font can show it. The tables are parallel
 * arrays joined by index, so the tests compare sizes and look entries up across them. Lookups use
 * a fresh server filled by install().
 */
#include "game/services/settings_translations.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_run_cache.h"
#include "engine/ui/translation_server.h"

using namespace game;
namespace st = game::settings_translations;

namespace {

TEST(SettingsTranslationsTest, LanguageListIsWholeAndCoversTheTranslatedLocales) {
    // A set drops repeats, so a size equal to LANGUAGE_COUNT proves the codes are unique.
    const std::set<std::string_view> codes(st::CODES.begin(), st::CODES.end());
    EXPECT_EQ(codes.size(), st::LANGUAGE_COUNT) << "no code twice";
    EXPECT_EQ(st::CODES.front(), "en");
    for (std::size_t i = 0; i < st::LANGUAGE_COUNT; ++i) EXPECT_FALSE(st::NAMES[i].empty()) << st::CODES[i];
    for (auto code : st::TRANSLATED_CODES) EXPECT_TRUE(st::is_code(code)) << code;
    // Pins one position in the middle, so inserting or reordering codes without moving the names
    // along shows up.
    EXPECT_EQ(st::index_of("ml"), 49u);
    EXPECT_EQ(st::NAMES[*st::index_of("zh_CN")], "中文（简体）");
    EXPECT_FALSE(st::is_code("EN"));
    EXPECT_FALSE(st::is_code(""));
}

TEST(SettingsTranslationsTest, InstallRegistersNineTablesOfTheTwentyTexts) {
    engine::TranslationServer server;
    st::install(server);
    // English has no table because the source texts are already English.
    EXPECT_FALSE(server.has_table("en"));
    const std::set<std::string_view> sources = [] {
        std::set<std::string_view> s;
        for (const auto& m : st::MESSAGES) s.insert(m.source);
        return s;
    }();
    EXPECT_EQ(sources.size(), st::MESSAGE_COUNT);
    // The texts have no English column, so text column 0 belongs to translated code 1. Writing the
    // bound as col + 1 also avoids an unsigned wrap if the list were empty.
    for (std::size_t col = 0; col + 1 < st::TRANSLATED_CODES.size(); ++col) {
        const std::string locale(st::TRANSLATED_CODES[col + 1]);
        ASSERT_TRUE(server.has_table(locale)) << locale;
        EXPECT_EQ(st::table_for(locale).size(), st::MESSAGE_COUNT);
        for (const auto& m : st::MESSAGES) {
            EXPECT_FALSE(m.texts[col].empty());
            EXPECT_EQ(server.tr_for(m.source, locale), m.texts[col]) << locale << ": " << m.source;
        }
    }
    // A language without translations gives an empty table, not an error.
    EXPECT_TRUE(st::table_for("de").empty());
    EXPECT_TRUE(st::table_for("en").empty());
}

TEST(SettingsTranslationsTest, RegionalArabicUsesTheArabicTexts) {
    engine::TranslationServer server;
    st::install(server);
    for (const char* regional : {"ar_EG", "ar_SD", "ar_DZ", "ar_MA"}) {
        EXPECT_EQ(server.tr_for("SETTINGS", regional), "الإعدادات") << regional;
        EXPECT_EQ(server.tr_for("Language", regional), "اللغة") << regional;
    }
    // With no table to fall back on, the lookup returns the source text unchanged.
    EXPECT_EQ(server.tr_for("SETTINGS", "apc"), "SETTINGS") << "Levantine is its own code, not a regional ar";
    EXPECT_EQ(server.tr_for("CONTINUE", "pcm"), "CONTINUE");
}

TEST(SettingsTranslationsTest, EveryLanguageNameRendersInTheInterfaceFontWithoutMissingGlyphs) {
    // The pickers show each name in its own script; a character that no installed face
    // covers would show as a box.
    const engine::FontPtr font = engine::Font::default_font(24);
    ASSERT_TRUE(font) << "the interface face is installed";
    for (std::size_t i = 0; i < st::LANGUAGE_COUNT; ++i) {
        const std::string name(st::NAMES[i]);
        SCOPED_TRACE(std::string(st::CODES[i]) + " " + name);
        for (char32_t c : engine::utf8_to_u32(name)) {
            // Asks for the face chosen for this character, which may be a fallback and not the
            // interface face itself.
            const engine::FontPtr face = font->face_for(c);
            ASSERT_TRUE(face);
            EXPECT_TRUE(face->has_glyph(c)) << "U+" << std::hex << static_cast<std::uint32_t>(c) << " has no face";
        }
        const engine::TextLayout layout(font, name);
        engine::TextRunCache run_cache;
        EXPECT_GT(layout.size().x, 0.0);
        EXPECT_EQ(layout.line_count(), 1);
        const auto runs = layout.drawn_runs(engine::TextStyle{}, run_cache);
        ASSERT_FALSE(runs.empty());
        int inked = 0;
        for (const auto& run : runs) {
            ASSERT_TRUE(run.texture.valid());
            // Only this run's part of the texture is scanned, with the end row and column left
            // out.
            const engine::Rect2 r = run.texture.rect();
            for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.end().y); ++y)
                for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.end().x); ++x)
                    inked += run.texture.texture->pixel(x, y).a > 0.5 ? 1 : 0;
        }
        // The count is summed over the name's runs, so fully transparent textures fail even though
        // they are valid.
        EXPECT_GT(inked, 20) << "the runs hold drawn glyphs";
    }
}

}  // namespace
