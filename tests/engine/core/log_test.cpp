/*
 * Checks that text from outside is escaped before it can act on a terminal, first by calling
 * printable() and then through a log file written by spdlog.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

TEST(LogTest, OutsideTextIsMadePrintable) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Control characters and invalid UTF-8 are escaped byte by byte, while direction marks are
    // escaped as code points. The bytes ed a0 80 encode a surrogate, which UTF-8 forbids, so each
    // is written out separately.
    const Case cases[] = {
        {"plain text — with a dash, ß and 漢字", "plain text — with a dash, ß and 漢字"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"a\nforged line\r\tb\x7f", "a\\x0aforged line\\x0d\\x09b\\x7f"},
        {"left \u202Eright", "left \\u{202e}right"},
        {"\u2066\u200F\u0085", "\\u{2066}\\u{200f}\\u{0085}"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"broken \xff\xc3 and \xed\xa0\x80", "broken \\xff\\xc3 and \\xed\\xa0\\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::log::printable(c.in), c.out) << c.in;
}

TEST(LogTest, TheProgramsLogWritesNoControlSequences) {
    test_support::TempDir tmp;
    const auto file = tmp.path() / "game.log";
    // The default logger is global, so it is put back for later tests.
    const auto before = spdlog::default_logger();
    engine::log::init("log_test", file.string());
    spdlog::warn("CampfireService: unknown favour '{}'", "\x1b]0;owned\x07\u202Eevil");
    // Buffered lines must reach the file before it is read.
    spdlog::default_logger()->flush();
    spdlog::set_default_logger(before);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("unknown favour '\\x1b]0;owned\\x07\\u{202e}evil'"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

}  // namespace
