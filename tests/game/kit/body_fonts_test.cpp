// The packaged body fonts: every character of every text the game can show (its
// translation tables, its language names, the texts written in its code and in its
// content) is drawn by some face of the fallback chain, so none shows as a missing-glyph box.
#include "game/kit/body_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/content.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "game/services/settings_translations.h"

namespace {

namespace fs = std::filesystem;
namespace st = game::settings_translations;

// Reads in binary so the UTF-8 bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The string literals of a C++ source, comments and character literals left out.
std::vector<std::string> string_literals(const std::string& src) {
    // One pass over the source in which each branch skips a whole token, so a quote inside a
    // comment opens no string and a // inside a string starts no comment. A comment or raw string
    // that never ends stops the scan and keeps what was found so far.
    std::vector<std::string> out;
    std::size_t i = 0;
    const std::size_t n = src.size();
    while (i < n) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (src[i] == 'R' && i + 1 < n && src[i + 1] == '"') {
            const std::size_t open = src.find('(', i + 2);
            if (open == std::string::npos) break;
            // A raw string ends at its own delimiter, the text between the quote and the bracket:
            // for R"x(a)x" the end to look for is )x" and the literal is a.
            const std::string end = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const std::size_t close = src.find(end, open + 1);
            if (close == std::string::npos) break;
            out.push_back(src.substr(open + 1, close - open - 1));
            i = close + end.size();
        } else if (src[i] == '"') {
            std::string text;
            ++i;
            while (i < n && src[i] != '"') {
                // Drops the backslash and keeps the character after it, so an escaped quote stays
                // in the text instead of ending it. Escapes are not decoded: \n leaves the letter
                // n.
                if (src[i] == '\\' && i + 1 < n) ++i;
                text += src[i++];
            }
            out.push_back(std::move(text));
            // Steps over the closing quote. If the string never closed, this goes past the end and
            // the outer loop stops.
            ++i;
        } else if (src[i] == '\'') {
            // A character literal (or a digit separator): skip to its end on this line.
            const std::size_t close = src.find('\'', i + 1);
            // If no newline follows, this is npos, and a closing quote on the last line still
            // counts as being on the line.
            const std::size_t line = src.find('\n', i);
            // A literal holding a double quote closes two characters on and is skipped whole, so
            // its content opens no string. The lone mark in 10'000 finds no partner on its line,
            // and only the mark itself is passed.
            i = (close != std::string::npos && close < line && close - i <= 12) ? close + 1 : i + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// Walks the value depth first and collects object keys as well as values. Numbers, booleans and
// null add nothing.
void json_strings(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        out.push_back(j.get<std::string>());
    } else if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            out.push_back(key);
            json_strings(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& value : j) json_strings(value, out);
    }
}

// Every text the game can show, each with where it comes from.
std::vector<std::pair<std::string, std::string>> shown_texts() {
    // The second half of each pair only names the source for the failure message; the checks use
    // the first.
    std::vector<std::pair<std::string, std::string>> texts;
    for (std::size_t i = 0; i < st::LANGUAGE_COUNT; ++i)
        texts.emplace_back(std::string(st::NAMES[i]), "language names");
    for (const st::Message& m : st::MESSAGES) {
        texts.emplace_back(std::string(m.source), "settings translations");
        for (std::string_view t : m.texts) texts.emplace_back(std::string(t), "settings translations");
    }
    // The root of the source tree, set by the build, so the walk reads the sources themselves and
    // does not depend on the working directory.
    const fs::path root = GLOAMRIDE_SOURCE_DIR;
    for (const char* folder : {"game", "app"}) {
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            for (std::string& s : string_literals(read_file(e.path())))
                texts.emplace_back(std::move(s), fs::relative(e.path(), root).string());
        }
    }
    for (const auto& e : fs::recursive_directory_iterator(root / "content")) {
        const auto ext = e.path().extension();
        const std::string where = fs::relative(e.path(), root).string();
        if (ext == ".json") {
            std::vector<std::string> strings;
            // With exceptions off, a file that does not parse gives a discarded value. That is
            // neither string, object nor array, so the file adds no texts.
            json_strings(nlohmann::json::parse(read_file(e.path()), nullptr, false), strings);
            for (std::string& s : strings) texts.emplace_back(std::move(s), where);
        } else if (ext == ".txt" && where.find("LICENSE") == std::string::npos) {
            // A text file goes in whole, as one text; files with LICENSE in their path are left
            // out.
            texts.emplace_back(read_file(e.path()), where);
        }
    }
    return texts;
}

// Characters that draw no glyph of their own: controls, joiners, direction marks, variation selectors.
bool draws_nothing(char32_t c) {
    // Everything below 0x20 includes tabs and line breaks, which whole text files are full of.
    return c < 0x20 || c == 0x7f || (c >= 0x200b && c <= 0x200f) || (c >= 0x2066 && c <= 0x2069) ||
           (c >= 0xfe00 && c <= 0xfe0f) || c == 0xfeff;
}

TEST(BodyFontsTest, EveryCharacterOfEveryShownTextHasAFaceInTheChain) {
    const engine::Content content;
    // The chain belongs to the Font class, not to an object, so it has to be installed before any
    // lookup below means anything.
    ASSERT_TRUE(game::body_fonts::install(content)) << "every packaged body font is in the generated content";
    ASSERT_EQ(engine::Font::fallback_chain().size(), game::body_fonts::FALLBACKS.size());
    const auto texts = shown_texts();
    // Guards against an empty pass: had the walk found nothing, no character would be missing
    // either.
    ASSERT_GT(texts.size(), 1000u) << "the walk found the game's texts";
    // Keyed by character, and emplace keeps the first entry, so a character missing from many
    // texts is reported once, with the first place it was seen.
    std::map<char32_t, std::string> missing;
    std::size_t checked = 0;
    for (const auto& [text, where] : texts) {
        for (char32_t c : engine::utf8_to_u32(text)) {
            if (draws_nothing(c)) continue;
            ++checked;
            if (!engine::Font::chain_face_for(c, 24)) missing.emplace(c, where);
        }
    }
    // Counts every occurrence, not distinct characters; like the count of texts, it shows that the
    // loop did real work.
    EXPECT_GT(checked, 10000u);
    // These failures do not stop the test, so one run lists all the missing characters in order of
    // their code.
    for (const auto& [c, where] : missing)
        ADD_FAILURE() << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(c)
                      << " has no face in the chain (first in " << where << ")";
}

TEST(BodyFontsTest, TheDefaultFaceIsThePackagedBodyAndItsFallbacksDrawTheArrowAndEveryScript) {
    const engine::Content content;
    ASSERT_TRUE(game::body_fonts::install(content));
    const engine::FontPtr body = engine::Font::default_font(24);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->path(), engine::Font::content_file(content, game::body_fonts::BODY));
    // The second argument asks for the bold face, which has a packaged file of its own.
    EXPECT_EQ(engine::Font::default_font(24, true)->path(),
              engine::Font::content_file(content, game::body_fonts::BODY_BOLD));
    // One sample per script the 50 languages and the interface write in.
    for (const char* sample : {"Continue  →", "Ελληνικά", "Русский", "العربية", "עברית",  "हिन्दी",        "বাংলা",
                               "ไทย",         "ગુજરાતી",   "ଓଡ଼ିଆ",     "தமிழ்",    "తెలుగు",  "ಕನ್ನಡ",         "മലയാളം",
                               "မြန်မာ",       "አማርኛ",     "中文",    "日本語",  "한국어", "☰ ◆ ◇ ▶ ◀ ≥ −"}) {
        // Adds the sample to any failure inside the loop, where the message alone gives only a
        // code point.
        SCOPED_TRACE(sample);
        for (char32_t c : engine::utf8_to_u32(sample)) {
            if (c == U' ') continue;
            // Starts from the body face, as drawing text does. Getting a face back is not enough,
            // so it is also asked whether it has the glyph.
            const engine::FontPtr face = body->face_for(c);
            ASSERT_TRUE(face);
            EXPECT_TRUE(face->has_glyph(c)) << "U+" << std::hex << static_cast<std::uint32_t>(c);
        }
    }
}

}  // namespace
