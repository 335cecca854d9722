/*
 * Checks how a source text is looked up for a locale and how controls in a scene tree follow the
 * server's current one. The fixture puts a translation server under the root of a fresh tree and
 * fills three small tables. The lookup test names a locale on each call to tr_for, while the two
 * tree tests change the server's own locale and read back what labels and buttons show. The last
 * test needs no table at all, only the language code.
 */
#include "engine/ui/translation_server.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace engine {
namespace {

// The tables are partial on purpose: "fr" lacks "Language" and "fr_CA" lacks "BACK", so a "fr_CA"
// lookup of "BACK" has to go on to "fr". The tree is declared before ts because ts refers to a
// node the tree owns.
struct TranslationServerTest : ::testing::Test {
    SceneTree tree;
    TranslationServer& ts = tree.root().add_child<TranslationServer>();
    TranslationServerTest() {
        ts.add_table("ar", {{"BACK", "رجوع"}, {"Language", "اللغة"}});
        ts.add_table("fr", {{"BACK", "RETOUR"}});
        ts.add_table("fr_CA", {{"Language", "Langue (CA)"}});
    }
};

TEST_F(TranslationServerTest, LooksUpByLocaleThenLanguageThenSource) {
    struct Case {
        const char* locale;
        const char* source;
        const char* expected;
    } cases[] = {
        {"ar", "BACK", "رجوع"},
        {"ar_EG", "BACK", "رجوع"},  // regional locale falls back to its language
        {"ar-MA", "Language", "اللغة"},
        {"fr_CA", "Language", "Langue (CA)"},
        {"fr_CA", "BACK", "RETOUR"},  // missing in the regional table, found in the language's
        {"de", "BACK", "BACK"},       // no table: the English source
        {"ar", "Not in any table", "Not in any table"},
        {"ar", "", ""},
    };
    // All rows share this one expectation, so the message carries the locale and source to tell
    // which row failed.
    for (const auto& c : cases) EXPECT_EQ(ts.tr_for(c.source, c.locale), c.expected) << c.locale << " " << c.source;
}

TEST_F(TranslationServerTest, LocaleChangeRetranslatesLabelsAtOnceExceptOptedOut) {
    auto& screen = tree.root().add_child<Control>();
    auto& translated = screen.add_child<Label>("BACK");
    auto& opted_out = screen.add_child<Label>("BACK");
    opted_out.set_auto_translate(AutoTranslate::Disabled);
    auto& button = screen.add_child<Button>("Language");
    auto& hidden = screen.add_child<Label>("BACK");
    // Hidden before the locale changes, so the check below proves that controls out of sight are
    // retranslated too.
    hidden.hide();
    int notified = 0;
    ts.locale_changed.connect([&](const std::string&) { ++notified; });

    EXPECT_EQ(translated.shown_text(), "BACK");
    // Measured before any locale is set, while the caption is still the source text "Language".
    const double english_width = button.combined_minimum_size().x;
    // No tree step follows, so the new texts must be in place by the time set_locale returns.
    ts.set_locale("ar_EG");
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(translated.shown_text(), "رجوع");
    EXPECT_EQ(button.shown_text(), "اللغة");
    EXPECT_EQ(hidden.shown_text(), "رجوع");
    EXPECT_EQ(opted_out.shown_text(), "BACK");
    // The button's size follows its new, shorter caption.
    EXPECT_LT(button.combined_minimum_size().x, english_width);

    ts.set_locale("ar_EG");  // same locale: nothing to do
    EXPECT_EQ(notified, 1);
    // There is no "de" table, so a label must go back to its source text and not keep the Arabic
    // one.
    ts.set_locale("de");
    EXPECT_EQ(translated.shown_text(), "BACK");
}

TEST_F(TranslationServerTest, OptingOutInheritsDownTheTreeAndCanBeOverridden) {
    ts.set_locale("ar");
    auto& reader = tree.root().add_child<Control>();
    reader.set_auto_translate(AutoTranslate::Disabled);
    auto& inner = reader.add_child<Label>("BACK");
    auto& forced = reader.add_child<Label>("BACK");
    forced.set_auto_translate(AutoTranslate::Always);
    EXPECT_EQ(inner.shown_text(), "BACK");
    EXPECT_EQ(forced.shown_text(), "رجوع");
    // inner never set a mode of its own, so a change on its parent alone is enough to translate
    // it.
    reader.set_auto_translate(AutoTranslate::Inherit);
    EXPECT_EQ(inner.shown_text(), "رجوع");
}

TEST_F(TranslationServerTest, RightToLeftLanguages) {
    for (const char* l : {"ar", "ar_EG", "ur", "fa", "pnb"}) EXPECT_TRUE(TranslationServer::is_rtl_language(l)) << l;
    for (const char* l : {"en", "fr", "zh_CN", "hi", ""}) EXPECT_FALSE(TranslationServer::is_rtl_language(l)) << l;
}

}  // namespace
}  // namespace engine
