/*
 * Checks text layout from line breaking through to drawn pixels. A layout takes a font, a text and
 * limits such as width and line count; the tests read back its lines and size, or ask it for
 * positioned runs whose pictures live in a run cache passed in by the caller. Expected widths are
 * mostly measured with the same font rather than written down, while one table pins exact break
 * positions for a 20-unit default font. Later tests cover fallback faces, visual order, layered
 * styles, flattened pictures and how long cache pages live.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include "engine/render/recording_canvas.h"
#include "engine/render/text_run_cache.h"

namespace {

using namespace engine;

// Googletest builds a new fixture for each test, so the cache starts empty every time and the
// exact cache sizes expected below count only what that test drew. A failed assertion in SetUp
// keeps the test body from running with a null font.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::default_font(20);
        ASSERT_TRUE(font) << "Noto Sans is installed with the project's packages";
    }
    FontPtr font;
    TextRunCache run_cache;
};

TEST_F(TextLayoutTest, WrapsByWordWithinTheWidth) {
    TextLayout t(font, "the quick brown fox jumps over the lazy dog");
    // Measured before wrapping is switched on, so this is the width of the whole text on one line.
    // At 1 / 2.5 = 0.4 of it, two lines could hold only about 0.8 of the text, hence at least
    // three lines.
    const double one_line = t.size().x;
    t.set_wrap(true);
    t.set_max_width(one_line / 2.5);
    ASSERT_GE(t.line_count(), 3);
    for (const std::string& line : t.line_texts()) {
        EXPECT_LE(TextLayout::measure(font, line).x, one_line / 2.5) << line;
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
    }
    // A break swallows the space it falls on, so putting one space back between lines must give
    // the original sentence.
    std::string joined;
    for (const std::string& line : t.line_texts()) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, "the quick brown fox jumps over the lazy dog") << "no word lost or split";
    EXPECT_DOUBLE_EQ(t.size().y, t.line_count() * font->line_height_px());
}

TEST_F(TextLayoutTest, ChineseWrapsBetweenCharactersAndKeepsPunctuation) {
    const std::string text = "天下大势，分久必合，合久必分。周末七国分争，并入于秦。";
    TextLayout t(font, text);
    t.set_wrap(true);
    // Room for about five characters, while the text has 27, so several breaks are forced. The
    // text has no spaces, so nothing may be dropped at a break and the lines join without a
    // separator.
    t.set_max_width(TextLayout::measure(font, "天下大势天").x);
    ASSERT_GE(t.line_count(), 4);
    std::string joined;
    for (const std::string& line : t.line_texts()) {
        joined += line;
        // rfind with position 0 can only match at the very start, so it returns 0 exactly when the
        // line begins with the mark.
        EXPECT_NE(line.rfind("，", 0), 0u) << "a comma never starts a line: " << line;
        EXPECT_NE(line.rfind("。", 0), 0u) << line;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TextLayoutTest, OverlongWordBreaksBetweenCharacters) {
    TextLayout t(font, "Supercalifragilistic");
    t.set_wrap(true);
    // Narrower than the word, which has no space to break at, so the layout has to fall back to
    // breaking inside it.
    t.set_max_width(60);
    ASSERT_GE(t.line_count(), 2);
    for (const std::string& line : t.line_texts()) EXPECT_LE(TextLayout::measure(font, line).x, 60.0) << line;
}

// Where lines break, as laid out before the layout was made linear; a faster search for
// the break must land on the same characters.
TEST_F(TextLayoutTest, LineBreaksStayWhereTheyWere) {
    // One row of the table: a text, its limits and the lines they must give. The defaults describe
    // plain wrapping, so only the ellipsis rows and the unwrapped row spell out the last three
    // fields.
    struct Case {
        std::string text;
        double width;
        std::string lines;  // joined by '|'
        bool wrap = true;
        bool ellipsis = false;
        int max_lines = 0;
    };
    // Forty times "tide " is 200 characters ending in a space. The row with 100000 px expects 199
    // of them: the trailing space is dropped even when nothing has to wrap.
    std::string tides;
    for (int i = 0; i < 40; ++i) tides += "tide ";
    const std::string long_words = "Supercalifragilisticexpialidocious and antidisestablishmentarianism are long words";
    const std::string spaces = "a   b    c     wide      gaps  between   words   here   ";
    const std::string chinese = "天下大势，分久必合，合久必分。周末七国分争，并入于秦。";
    const std::string mixed = "Gloamride 是一个塔防游戏 with towers 和 enemies.";
    const std::string arabic = "مرحبا بالعالم، هذا سطر طويل جدا لا يتسع";
    const std::string punctuation = "Wait... what? (really) yes, indeed: fine; done.";
    // The widths are tied to the fixture's font, so another face or size moves these breaks. Some
    // rules to read from the rows: spaces inside a line stay but those at a break go ("a   b|c");
    // a character moves down with the punctuation after it, which leaves "大" alone so that "势，"
    // stays whole; the rest of a broken word shares its line with what follows ("s and"); an empty
    // paragraph keeps an empty line, seen as "||".
    const Case cases[] = {
        {"the quick brown fox jumps over the lazy dog", 90, "the quick|brown|fox|jumps|over the|lazy dog"},
        {"the quick brown fox jumps over the lazy dog", 160, "the quick brown|fox jumps over|the lazy dog"},
        {long_words, 45,
         "Sup|ercal|ifrag|ilisti|cexp|ialid|ocio|us|and|anti|dise|stabl|ishm|enta|riani|sm|are|long|wor|ds"},
        {long_words, 160, "Supercalifragilist|icexpialidocious|and|antidisestablish|mentarianism|are long words"},
        {long_words, 300, "Supercalifragilisticexpialidociou|s and|antidisestablishmentarianism|are long words"},
        {spaces, 45, "a   b|c|wide|gaps|bet|wee|n|wor|ds|here"},
        {spaces, 160, "a   b    c     wide|gaps  between|words   here"},
        {chinese, 45, "天下|大|势，|分久|必|合，|合久|必|分。|周末|七国|分|争，|并入|于|秦。"},
        {chinese, 160, "天下大势，分久必|合，合久必分。周|末七国分争，并入|于秦。"},
        {"こんにちは、世界。今日はいい天気ですね！", 90, "こんにち|は、世|界。今日|はいい天|気です|ね！"},
        {"안녕하세요 세계 여러분 반갑습니다", 90, "안녕하세|요 세계 여|러분 반갑|습니다"},
        {mixed, 90, "Gloamrid|e 是一个|塔防游戏|with|towers 和|enemies."},
        {mixed, 160, "Gloamride 是一|个塔防游戏 with|towers 和|enemies."},
        {arabic, 90, "مرحبا|بالعالم،|هذا سطر|طويل جدا|لا يتسع"},
        {arabic, 160, "مرحبا بالعالم، هذا|سطر طويل جدا لا|يتسع"},
        {"Press مرحبا to start the battle now", 90, "Press|مرحبا to|start the|battle|now"},
        {punctuation, 45, "Wait|...|wha|t?|(real|ly)|yes,|inde|ed:|fine;|don|e."},
        {punctuation, 160, "Wait... what?|(really) yes,|indeed: fine;|done."},
        {"first line\nsecond paragraph is longer\n\nafter blank", 90,
         "first line|second|paragrap|h is|longer||after|blank"},
        {"A rather long line of text that cannot fit", 150, "A rather long l…", false, true},
        {"one two three four five six seven eight nine ten", 150, "one two three|four five six…", true, true, 2},
        {tides, 120, "tide tide ti…", false, true},
        {tides, 100000, tides.substr(0, tides.size() - 1)},
    };
    for (const Case& c : cases) {
        TextLayout t(font, c.text);
        t.set_wrap(c.wrap);
        t.set_max_width(c.width);
        t.set_ellipsis(c.ellipsis);
        t.set_max_lines(c.max_lines);
        std::string joined;
        // The separator is skipped while nothing has been joined yet, so a row's expected text has
        // no leading '|'.
        for (const std::string& line : t.line_texts()) joined += (joined.empty() ? "" : "|") + line;
        EXPECT_EQ(joined, c.lines) << c.text << " in " << c.width << " px";
    }
}

// A long paragraph, where a search that starts from an estimate has far to go: every line
// fits, and no line could have taken the next word.
TEST_F(TextLayoutTest, LongParagraphsWrapGreedily) {
    const char* words[] = {"the",      "tide",   "rises", "over", "an",   "old",      "causeway",
                           "and",      "towers", "wake",  "one",  "by",   "one",      "while",
                           "lanterns", "gutter", "in",    "salt", "wind", "Gloamride"};
    std::string text;
    // Picks words by a fixed formula instead of at random, so a failure repeats exactly. The i / 3
    // term shifts the pattern: i = 0, 1, 2, 3 give indices 0, 7, 14 and 22 % 20 = 2.
    for (int i = 0; i < 300; ++i) text += std::string(words[(i * 7 + i / 3) % 20]) + " ";
    for (const double width : {333.0, 1500.0}) {
        TextLayout t(font, text);
        t.set_wrap(true);
        t.set_max_width(width);
        const auto lines = t.line_texts();
        ASSERT_GT(lines.size(), 1u);
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            joined += (joined.empty() ? "" : " ") + lines[i];
            EXPECT_LE(TextLayout::measure(font, lines[i]).x, width) << lines[i];
            if (i + 1 < lines.size()) {
                // When the next line is a single word, find returns npos and substr takes the
                // whole line, so no special case is needed.
                const std::string next_word = lines[i + 1].substr(0, lines[i + 1].find(' '));
                // This is the greedy half of the check: with the next word added, the line must be
                // too wide. Without it, a layout that broke far too early would still pass the
                // width check above.
                EXPECT_GT(TextLayout::measure(font, lines[i] + " " + next_word).x, width)
                    << lines[i] << " + " << next_word;
            }
        }
        // The generated text ends in a space that the layout drops, so one is added back before
        // comparing.
        EXPECT_EQ(joined + " ", text);
    }
}

TEST_F(TextLayoutTest, EllipsisCutsToTheWidth) {
    // Covers both ways a text can be cut: an unwrapped line that is too wide, and wrapped text
    // that runs out of lines. A max_lines of 0 skips the line count check below.
    struct Case {
        std::string text;
        bool wrap;
        int max_lines;
    };
    const Case cases[] = {
        {"A rather long line of text that cannot fit", false, 0},
        {"مرحبا بالعالم، هذا سطر طويل جدا لا يتسع", false, 0},
        {"one two three four five six seven eight nine ten", true, 2},
    };
    for (const Case& c : cases) {
        TextLayout t(font, c.text);
        t.set_max_width(150);
        t.set_ellipsis(true);
        t.set_wrap(c.wrap);
        t.set_max_lines(c.max_lines);
        const auto lines = t.line_texts();
        ASSERT_FALSE(lines.empty());
        if (c.max_lines > 0) {
            EXPECT_EQ(static_cast<int>(lines.size()), c.max_lines) << c.text;
        }
        EXPECT_NE(lines.back().find("…"), std::string::npos) << c.text;
        EXPECT_LE(t.size().x, 150.0) << c.text;
        // The lower bound matters as much as the upper one: a layout that kept only the ellipsis
        // would fit into 150 px too.
        EXPECT_GT(t.size().x, 100.0) << "cut no more than needed: " << c.text;
    }
    // Text that already fits must come back unchanged, with no ellipsis added.
    TextLayout fits(font, "Short");
    fits.set_max_width(150);
    fits.set_ellipsis(true);
    EXPECT_EQ(fits.line_texts(), std::vector<std::string>{"Short"});
}

TEST_F(TextLayoutTest, VisibleCharactersRevealInReadingOrderAcrossLines) {
    TextLayout t(font, "ab cd\nef");
    const Vec2 full = t.size();
    // Five characters, the newline and two more make 8. The reveal counts below use the same
    // numbering, so 7 means "ab cd", the newline and "e".
    EXPECT_EQ(t.character_count(), 8);
    t.set_visible_characters(0);
    // Hidden text still yields both lines, only empty, so a caller can rely on the line count
    // while the text is being revealed.
    EXPECT_EQ(t.line_texts(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(t.size(), full) << "the block keeps its size while it types";
    t.set_visible_characters(4);
    EXPECT_EQ(t.line_texts(), (std::vector<std::string>{"ab c", ""}));
    t.set_visible_characters(7);  // the newline counts as one
    EXPECT_EQ(t.line_texts(), (std::vector<std::string>{"ab cd", "e"}));
    // A negative count lifts the limit, unlike 0, which hides everything.
    t.set_visible_characters(-1);
    EXPECT_EQ(t.line_texts(), (std::vector<std::string>{"ab cd", "ef"}));
}

TEST_F(TextLayoutTest, EveryScriptFindsAFaceAndShapes) {
    const std::vector<std::string> samples{"Hello", "Привет",  "Γειά σου", "مرحبا", "اردو زبان",  "नमस्ते",      "নমস্কার",
                                           "สวัสดี",  "မင်္ဂလာပါ", "ሰላም",      "你好",  "こんにちは", "안녕하세요"};
    for (const std::string& s : samples) {
        TextLayout t(font, s);
        EXPECT_GT(t.size().x, 10.0) << s;
        const auto runs = t.drawn_runs(TextStyle{}, run_cache);
        ASSERT_FALSE(runs.empty()) << s;
        for (const auto& p : runs) {
            ASSERT_TRUE(p.texture.valid()) << s;
            // Some pixel of the run's region is painted.
            const Rect2 r = p.texture.rect();
            // Counts only inside the run's own rectangle, because the texture is a page that other
            // runs share; their glyphs would otherwise hide an empty one.
            int painted = 0;
            for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.end().y); ++y)
                for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.end().x); ++x)
                    painted += p.texture.texture->image().pixel(x, y)[3] > 128 ? 1 : 0;
            EXPECT_GT(painted, 10) << "glyphs drawn for " << s;
        }
    }
    // Joined Arabic is narrower than its letters set apart, as joining forms are.
    const double joined = TextLayout::measure(font, "سلام").x;
    const double apart = TextLayout::measure(font, "س").x + TextLayout::measure(font, "ل").x +
                         TextLayout::measure(font, "ا").x + TextLayout::measure(font, "م").x;
    EXPECT_LT(joined, apart);
}

TEST_F(TextLayoutTest, SymbolsTheFaceLacksComeFromAFaceThatHasThem) {
    // Arrows and diamonds are shared characters; after Latin text they must still take a face
    // that draws them, not the run's face (which would show a box).
    for (const char* symbol : {"→", "◆", "◇"}) {
        const double alone = TextLayout::measure(font, symbol).x;
        // Taking off the width of "Next" leaves what the symbol itself adds, which is compared
        // with its width when measured alone, within 1.5 px.
        const double after =
            TextLayout::measure(font, std::string("Next") + symbol).x - TextLayout::measure(font, "Next").x;
        EXPECT_NEAR(after, alone, 1.5) << symbol;
    }
}

TEST_F(TextLayoutTest, ASharedCharacterTheMainFaceLacksKeepsAFaceThatHasIt) {
    // The heading face has no dashes: each dash must come from a face that has one, also the
    // last, which follows characters the heading face does draw.
    const FontPtr heading =
        Font::from_file(std::string(GLOAMRIDE_SOURCE_DIR) + "/content/assets/fonts/heading.otf", 40);
    ASSERT_TRUE(heading);
    // The test rests on this: if the face had the dash, no fallback would be needed and the checks
    // below would prove nothing.
    ASSERT_FALSE(heading->has_glyph(U'\u2014'));
    TextLayout t(heading, "\u2014  01  \u2014");
    const auto runs = t.drawn_runs(TextStyle{}, run_cache);
    // The dash, the digits and the second dash need at least three runs, since a run is drawn with
    // one face. The loop then fails on a run that holds both digits and a dash.
    ASSERT_GE(runs.size(), 3u);
    for (const auto& r : runs)
        EXPECT_FALSE(r.text.find("01") != std::string::npos && r.text.find("\u2014") != std::string::npos)
            << "'" << r.text << "' draws a dash in the heading face";
}

TEST_F(TextLayoutTest, RightToLeftRunsComeInVisualOrder) {
    // Latin, then Arabic: the Latin run sits on the left in a left-to-right paragraph.
    TextLayout mixed(font, "abc مرحبا");
    const auto runs = mixed.drawn_runs(TextStyle{}, run_cache);
    ASSERT_GE(runs.size(), 2u);
    // Only the start is compared, which leaves open whether the space between the scripts belongs
    // to this run.
    EXPECT_EQ(runs.front().text.substr(0, 3), "abc");
    // In a right-to-left paragraph the first (Arabic) word is read first, so it sits on the right.
    TextLayout rtl(font, "مرحبا abc");
    const auto rp = rtl.drawn_runs(TextStyle{}, run_cache);
    ASSERT_GE(rp.size(), 2u);
    EXPECT_EQ(rp.front().text, "abc");
    EXPECT_EQ(rp.back().text.rfind("مرحبا", 0), 0u);
    EXPECT_GT(rp.back().offset.x, rp.front().offset.x);
}

TEST_F(TextLayoutTest, AlignmentOutlineShadowAndCaching) {
    TextLayout t(font, "hi");
    t.set_max_width(200);
    t.set_align(TextAlign::Right);
    const double w = t.size().x;
    // Runs carry the alignment in their offset: the free space is 200 - w, used whole for Right
    // and halved for Center.
    EXPECT_NEAR(t.drawn_runs(TextStyle{}, run_cache).front().offset.x, 200 - w, 1.0);
    t.set_align(TextAlign::Center);
    EXPECT_NEAR(t.drawn_runs(TextStyle{}, run_cache).front().offset.x, (200 - w) / 2, 1.0);

    TextStyle style;
    style.outline_px = 2;
    style.outline_color = Color::black();
    style.shadow_offset = {3, 3};
    style.shadow_color = Color(0, 0, 0, 0.5);
    // Runs come back in painting order, bottom layer first, so the indices below depend on it. The
    // shadow is offset from the outline's position, not from the fill's.
    const auto runs = t.drawn_runs(style, run_cache);
    ASSERT_EQ(runs.size(), 3u) << "shadow, outline, fill";
    EXPECT_EQ(runs[0].color, style.shadow_color);
    EXPECT_EQ(runs[1].color, Color::black());
    EXPECT_GT(runs[1].texture.size().x, runs[2].texture.size().x) << "outline is wider";
    EXPECT_EQ(runs[1].texture.texture, runs[2].texture.texture) << "runs share a page";
    EXPECT_EQ(runs[0].offset - runs[1].offset, (Vec2{3, 3}));

    const auto layouts = t.layout_count();
    t.set_text("hi");
    // Asking for the size makes sure that a layout put off until its result is needed has happened
    // before the count is read.
    t.size();
    t.drawn_runs(style, run_cache);
    EXPECT_EQ(t.layout_count(), layouts) << "unchanged text is not laid out again";
    t.set_text("ho");
    t.size();
    EXPECT_EQ(t.layout_count(), layouts + 1);
}

TEST_F(TextLayoutTest, OutlinedTextIsBakedIntoOnePictureOnlyWhenAPictureCanHoldIt) {
    TextLayout t(font, "Wave 12");
    TextStyle outlined;
    outlined.outline_px = 2;
    const auto baked = t.baked_run(outlined, run_cache);
    ASSERT_TRUE(baked);
    EXPECT_EQ(run_cache.size(), 1u) << "only the flattened picture takes page room, not the layers it was made from";
    EXPECT_EQ(baked->color, Color::white()) << "the colours are in the picture";
    // Asked for only after the cache size was checked, since drawing the separate layers takes
    // room in the same cache. There is no shadow here, so layers[0] is the outline and layers[1]
    // the fill.
    const auto layers = t.drawn_runs(outlined, run_cache);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(baked->offset, layers[0].offset) << "the picture starts where the outline does";
    EXPECT_EQ(baked->texture.size(), layers[0].texture.size());
    EXPECT_EQ(t.baked_run(outlined, run_cache)->texture.rect(), baked->texture.rect()) << "made once";
    TextLayout twin(font, "Wave 12");
    EXPECT_EQ(twin.baked_run(outlined, run_cache)->texture.rect(), baked->texture.rect())
        << "another layout of the same text shares it";
    EXPECT_EQ(twin.baked_run(outlined, run_cache)->offset, baked->offset) << "drawn at the same place";

    // Styles for which baked_run must return nothing, leaving the caller to draw the layers from
    // drawn_runs.
    struct Case {
        const char* what;
        TextStyle style;
    };
    TextStyle bright = outlined;
    // Channels of 1.6 go beyond full white, which a baked picture cannot hold, so flattening would
    // lose brightness.
    bright.color = Color(1.6, 1.6, 1.6);
    TextStyle clear_outline = outlined;
    clear_outline.outline_color = Color(0, 0, 0, 0);
    for (const Case& c : std::vector<Case>{
             {"a single layer", TextStyle{}}, {"an invisible outline", clear_outline}, {"brighter than white", bright}})
        EXPECT_FALSE(t.baked_run(c.style, run_cache)) << c.what;

    RecordingCanvas canvas;
    canvas.draw_text(t, {}, outlined);
    EXPECT_EQ(canvas.records().size(), 1u) << "one quad for the outlined text";
    // Drops the first quad, so the 2 expected below counts the second draw alone. When adding,
    // outline and fill each brighten what lies under them, which one flattened picture would not
    // reproduce.
    canvas.clear();
    canvas.set_blend_mode(BlendMode::Add);
    canvas.draw_text(t, {}, outlined);
    EXPECT_EQ(canvas.records().size(), 2u) << "other blends add layer by layer";
}

TEST_F(TextLayoutTest, RenderedRunsBelongToTheCacheThatDrewThem) {
    TextLayout t(font, "hi");
    const auto first = t.drawn_runs(TextStyle{}, run_cache);
    TextRunCache other;
    const auto second = t.drawn_runs(TextStyle{}, other);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0].texture.texture, second[0].texture.texture) << "each cache packs its own pages";
    EXPECT_EQ(other.size(), 1u);
    EXPECT_EQ(TextRunCache().size(), 0u) << "a new cache starts empty: nothing is kept for the whole process";
    // Going back to the first cache must give its own page again, even though the same layout has
    // drawn from another cache in between.
    EXPECT_EQ(t.drawn_runs(TextStyle{}, run_cache)[0].texture.texture, first[0].texture.texture);
}

// A cache started afresh (a new screen) lets its pages go once nobody draws from them, and
// a layout that kept runs of the earlier pages asks for its runs again.
TEST_F(TextLayoutTest, ACacheStartedAfreshFreesItsPagesAndLayoutsAskAgain) {
    // Reads a region's pixels row by row relative to its corner, so two copies of a picture
    // compare equal wherever they sit on their pages.
    const auto pixels = [](const TextureRegion& r) {
        std::vector<Color> out;
        const Rect2 rect = r.rect();
        for (int y = 0; y < static_cast<int>(rect.size.y); ++y)
            for (int x = 0; x < static_cast<int>(rect.size.x); ++x)
                out.push_back(
                    r.texture->pixel(static_cast<int>(rect.position.x) + x, static_cast<int>(rect.position.y) + y));
        return out;
    };
    TextLayout t(font, "Wave 12");
    std::vector<TextLayout::DrawnRun> before = t.drawn_runs(TextStyle{}, run_cache);
    ASSERT_EQ(before.size(), 1u);
    // A weak pointer watches the page without keeping it alive. The runs in "before" are what
    // holds it, which is why that vector is not const and is cleared only at the end.
    const std::weak_ptr<Texture> old_page = before[0].texture.texture;
    const std::uint64_t generation = run_cache.generation();

    run_cache.start_afresh();
    EXPECT_EQ(run_cache.size(), 0u);
    EXPECT_GT(run_cache.generation(), generation);
    EXPECT_FALSE(old_page.expired()) << "runs handed out keep their page";
    const auto after = t.drawn_runs(TextStyle{}, run_cache);
    ASSERT_EQ(after.size(), 1u);
    // "before" must still be held here: otherwise lock() could return null, and any new page would
    // differ from that.
    EXPECT_NE(after[0].texture.texture, old_page.lock()) << "the layout asked again, from a new page";
    EXPECT_EQ(run_cache.size(), 1u);
    EXPECT_EQ(pixels(after[0].texture), pixels(before[0].texture)) << "the same picture";
    before.clear();
    // Also shows that neither the cache nor the layout still holds on to the old page, as either
    // would keep it from expiring.
    EXPECT_TRUE(old_page.expired()) << "the old page goes with its last run";
}

TEST_F(TextLayoutTest, BrokenUtf8AndFontsThatDoNotExist) {
    // 0xff can never occur in UTF-8, and 0xc3 opens a two-byte sequence that the string ends
    // before completing. Each becomes one replacement character, U+FFFD, and the valid text before
    // them is kept.
    const std::string broken = std::string("ok") + '\xff' + '\xc3';
    EXPECT_EQ(utf8_to_u32(broken), (std::u32string{U'o', U'k', 0xFFFD, 0xFFFD}));
    // These characters take one, two, three and four bytes in UTF-8, so each encoded length is
    // covered once.
    EXPECT_EQ(u32_to_utf8(U"añ你😀"), "añ你😀");
    EXPECT_EQ(Font::from_file("/no/such/font.ttf", 12), nullptr);
    // A layout without a font is allowed and simply measures as zero, so a font that failed to
    // load does not have to be caught before this point.
    TextLayout none(nullptr, "x");
    EXPECT_EQ(none.size(), Vec2{});
    ASSERT_TRUE(Font::from_family("Noto Sans", 20, true));
}

}  // namespace
