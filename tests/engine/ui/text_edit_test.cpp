/*
 * Sends text, key, wheel and pointer events to a focused TextEdit and checks its text, caret,
 * selection, wrapped rows, scrolling and drawing. The fixture's field() builds each field without
 * margins and at a fixed font size, so expected rows and offsets can be worked out by hand from
 * the character sizes below. Small helpers build the events, and send() passes them through the
 * Gui to the field that has focus. Carets and row bounds are indexes in characters, not bytes,
 * with a newline counting as one.
 */
#include "engine/ui/text_edit.h"

#include <gtest/gtest.h>

#include "engine/render/recording_canvas.h"
#include "engine/ui/text_measure.h"
#include "support/gui_fixture.h"

namespace engine {
namespace {

// With the estimate at 20 px: a character is 10 px wide, a space 5 px, a row 25 px high.
constexpr int FONT_PX = 20;
// Pointer tests add local offsets to this, as events carry screen positions.
constexpr Vec2 AT{100, 100};

// Also stands in for the clipboard: the fields read and write the string below, so a test can set
// it beforehand and inspect it afterwards.
struct TextEditTest : test_support::GuiFixture {
    // A field of width x height px of text area (no margins) at AT.
    TextEdit& field(Vec2 text_area = {100, 50}) {
        auto& e = screen.add_child<TextEdit>();
        auto box = std::make_shared<StyleBoxEmpty>();
        // With no margins the rectangle given to set_rect() is the text area itself: 100 x 50 px
        // holds ten letters across and two rows.
        box->set_content_margin_all(0);
        e.add_theme_stylebox_override("normal", box);
        e.add_theme_font_size_override("font_size", FONT_PX);
        e.set_rect({AT, text_area});
        e.clipboard_get = [this] { return clipboard; };
        e.clipboard_set = [this](const std::string& s) { clipboard = s; };
        // The hooks are set before grab_focus(), so a switch of text input on gaining focus
        // already goes to this empty function.
        e.text_input_switch = [](bool) {};
        e.grab_focus();
        return e;
    }
    void send(const GuiEvent& ev) { gui.handle(ev); }

    std::string clipboard;
};

GuiEvent type(std::string t) { return GuiEvent::text_event(std::move(t)); }
GuiEvent press(SDL_Keycode k, bool shift = false, bool ctrl = false) {
    return GuiEvent::key_event(k, true, shift, ctrl);
}
GuiEvent ctrl(SDL_Keycode k) { return press(k, false, true); }
// Text still being composed by an input method. It differs from type(), whose text is committed
// and becomes part of the field.
GuiEvent compose(std::string t) {
    GuiEvent e;
    e.kind = GuiEventKind::TextEditing;
    e.text = std::move(t);
    return e;
}

// Runs each case on a new field: set the starting state, send the events, compare everything the
// user could notice. An event that leaves the text as it was must not emit text_changed. With a
// limit of 5, typing "defg" after "abc" gives "abcde" and one emission, and the Enter that follows
// adds none.
TEST_F(TextEditTest, EditingCases) {
    struct Case {
        const char* name;
        std::string start;
        int caret;
        // 0 means no limit.
        int max_length;
        std::string clipboard;
        std::vector<GuiEvent> events;
        std::string text;
        // In characters: after "日本語" the caret is at 3, although the text takes 9 bytes in UTF-8.
        int caret_after;
        std::string selected;
        // A paste leaves the clipboard as it was, even where the field drops characters: "x\ny\tz"
        // goes in as "x\nyz", four characters, which moves the caret from 1 to 5.
        std::string clipboard_after;
        int changes;  // text_changed emissions
    } cases[] = {
        {"typing", "", 0, 0, "", {type("ab"), type("c")}, "abc", 3, "", "", 2},
        {"Enter makes a new line", "ab", 1, 0, "", {press(SDLK_RETURN), press(SDLK_KP_ENTER)}, "a\n\nb", 3, "", "", 2},
        {"control characters go, newlines stay", "", 0, 0, "", {type("a\tb\r\nc\x7f")}, "ab\nc", 4, "", "", 1},
        {"max length cuts typing", "abc", 3, 5, "", {type("defg"), press(SDLK_RETURN)}, "abcde", 5, "", "", 1},
        {"max length counts characters", "", 0, 3, "", {type("日本語です")}, "日本語", 3, "", "", 1},
        {"a newline counts towards the limit", "ab", 2, 3, "", {press(SDLK_RETURN), type("c")}, "ab\n", 3, "", "", 1},
        {"typing replaces the selection",
         "hello world",
         0,
         0,
         "",
         {press(SDLK_RIGHT, true), press(SDLK_RIGHT, true), press(SDLK_RIGHT, true), press(SDLK_RIGHT, true),
          press(SDLK_RIGHT, true), type("bye")},
         "bye world",
         3,
         "",
         "",
         1},
        {"Enter replaces the selection",
         "a-b",
         1,
         0,
         "",
         {press(SDLK_RIGHT, true), press(SDLK_RETURN)},
         "a\nb",
         2,
         "",
         "",
         1},
        {"copy keeps the text",
         "two\nlines",
         0,
         0,
         "",
         {ctrl(SDLK_a), ctrl(SDLK_c)},
         "two\nlines",
         9,
         "two\nlines",
         "two\nlines",
         0},
        {"copy without a selection leaves the clipboard", "ab", 1, 0, "old", {ctrl(SDLK_c)}, "ab", 1, "", "old", 0},
        {"cut",
         "hello",
         0,
         0,
         "",
         {press(SDLK_RIGHT, true), press(SDLK_RIGHT, true), ctrl(SDLK_x)},
         "llo",
         0,
         "",
         "he",
         1},
        {"paste keeps newlines, strips the rest",
         "ab",
         1,
         0,
         "x\ny\tz",
         {ctrl(SDLK_v)},
         "ax\nyzb",
         5,
         "",
         "x\ny\tz",
         1},
        {"paste is cut to the limit", "ab", 2, 4, "cdef", {ctrl(SDLK_v)}, "abcd", 4, "", "cdef", 1},
        {"paste over a selection", "abc", 0, 0, "Z", {ctrl(SDLK_a), ctrl(SDLK_v)}, "Z", 1, "", "Z", 1},
        {"Backspace joins lines", "a\nb", 2, 0, "", {press(SDLK_BACKSPACE)}, "ab", 1, "", "", 1},
        {"Delete at the end does nothing", "ab", 2, 0, "", {press(SDLK_DELETE)}, "ab", 2, "", "", 0},
        {"composition is not text until committed", "a", 1, 0, "", {compose("にほ")}, "a", 1, "", "", 0},
        {"a committed composition is typed", "a", 1, 0, "", {compose("にほ"), type("日本")}, "a日本", 3, "", "", 1},
        {"a committed composition obeys the limit",
         "a",
         1,
         2,
         "",
         {compose("にほ"), type("日本")},
         "a日",
         2,
         "",
         "",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextEdit& e = field();
        e.set_max_length(c.max_length);
        // The text has to be there before the caret is placed in it.
        e.set_text(c.start);
        e.set_caret(c.caret);
        clipboard = c.clipboard;
        int changes = 0;
        // Connected after the setup, so only the case's own events are counted. The handler also
        // checks that the field already holds the new text when the signal is emitted.
        e.text_changed.connect([&](const std::string& t) {
            ++changes;
            EXPECT_EQ(t, e.text());
        });
        for (const GuiEvent& ev : c.events) send(ev);
        EXPECT_EQ(e.text(), c.text);
        EXPECT_EQ(e.caret(), c.caret_after);
        EXPECT_EQ(e.selected_text(), c.selected);
        EXPECT_EQ(clipboard, c.clipboard_after);
        EXPECT_EQ(changes, c.changes);
        // A composition remains only if it was the last event; committed text ends it. The
        // comparison relies on each composing case using the same string and on no case having an
        // empty event list.
        EXPECT_EQ(e.composition(), c.events.back().kind == GuiEventKind::TextEditing ? "にほ" : "");
        e.queue_free();
        // The step carries out the queued removal, so the next case does not add its field on top
        // of this one. It also ends the field while the counter its handler refers to still
        // exists.
        tree.step(0);
    }
}

// Being read-only blocks changes but not selection. Ctrl+A comes before the cut and the copy, so
// both act on the whole text: it must survive the cut and still reach the clipboard.
TEST_F(TextEditTest, ReadOnlyFieldCopiesButDoesNotChange) {
    TextEdit& e = field();
    e.set_text("keep\nme");
    e.set_editable(false);
    for (const GuiEvent& ev :
         {type("x"), press(SDLK_RETURN), press(SDLK_BACKSPACE), ctrl(SDLK_v), ctrl(SDLK_a), ctrl(SDLK_x), ctrl(SDLK_c)})
        send(ev);
    EXPECT_EQ(e.text(), "keep\nme");
    EXPECT_EQ(clipboard, "keep\nme");
}

TEST_F(TextEditTest, WrapsAfterSpacesAndBreaksLongWords) {
    TextEdit& e = field();
    // "abcdef ghijkl" is 125 px: the row breaks after "abcdef "; a word wider than the
    // row is broken between characters.
    e.set_text("abcdef ghijkl mnop\nqrstuvwxyzABC\n");
    std::vector<std::pair<int, int>> rows;
    std::vector<bool> soft;
    for (const TextRow& r : e.rows()) {
        rows.emplace_back(r.start, r.end);
        // A soft row ends because of wrapping, a hard one at a newline or at the end of the text.
        soft.push_back(r.soft);
    }
    // "ghijkl mnop" is 105 px, so "mnop" gets its own row. The 13 letters of the second line split
    // after ten. The newlines at 18 and 32 belong to no row, hence the gaps before 19 and 33, and
    // the final newline opens the empty row {33, 33}.
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{0, 7}, {7, 14}, {14, 18}, {19, 29}, {29, 32}, {33, 33}}));
    EXPECT_EQ(soft, (std::vector<bool>{true, true, false, true, false, false}));
    e.set_wrap(false);
    // One row for each line: two with text and the empty one after the last newline.
    EXPECT_EQ(e.rows().size(), 3u);
    e.set_text("");
    ASSERT_EQ(e.rows().size(), 1u) << "an empty text still has a row for the caret";
    EXPECT_EQ(e.caret_row(), 0);
}

// Up and Down aim for the column where the vertical movement began, not the one a short row forced
// on the caret. From 5, Down gives 12, then 18 at the end of "mnop", then 21; going back up gives
// 18 and then 12 again. Left from 18 gives 17, column 3 of its row, so the next Up lands on 10.
TEST_F(TextEditTest, UpAndDownCrossWrappedRowsKeepingTheColumn) {
    // Rows: "abcdef " [0,7) · "ghijkl " [7,14) · "mnop" [14,18) · "qr" [19,21).
    struct Case {
        const char* name;
        int start;
        std::vector<GuiEvent> keys;
        // Index 7 is the start of the second row, so End on the first row stops at 6, before the
        // trailing space. Up on the first row goes to 0, and Down on the last stays at the end.
        std::vector<int> carets;  // after each key
    } cases[] = {
        {"down through every row",
         2,
         {press(SDLK_DOWN), press(SDLK_DOWN), press(SDLK_DOWN), press(SDLK_DOWN)},
         {9, 16, 21, 21}},
        {"up through every row", 20, {press(SDLK_UP), press(SDLK_UP), press(SDLK_UP), press(SDLK_UP)}, {15, 8, 1, 0}},
        {"the column survives a short row",
         5,
         {press(SDLK_DOWN), press(SDLK_DOWN), press(SDLK_DOWN), press(SDLK_UP), press(SDLK_UP)},
         {12, 18, 21, 18, 12}},
        {"a sideways move forgets the column",
         5,
         {press(SDLK_DOWN), press(SDLK_DOWN), press(SDLK_LEFT), press(SDLK_UP)},
         {12, 18, 17, 10}},
        {"a wrapped row's end stays on it",
         9,
         {press(SDLK_UP), press(SDLK_END), press(SDLK_HOME), press(SDLK_DOWN)},
         {2, 6, 0, 7}},
        {"Ctrl+End and Ctrl+Home", 9, {press(SDLK_END, false, true), press(SDLK_HOME, false, true)}, {21, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextEdit& e = field();
        e.set_text("abcdef ghijkl mnop\nqr");
        e.set_caret(c.start);
        std::vector<int> carets;
        for (const GuiEvent& k : c.keys) {
            send(k);
            carets.push_back(e.caret());
        }
        EXPECT_EQ(carets, c.carets);
        e.queue_free();
        tree.step(0);
    }
}

TEST_F(TextEditTest, ShiftWithUpAndDownSelectsAcrossRows) {
    TextEdit& e = field();
    e.set_text("abcdef ghijkl mnop");
    e.set_caret(3);
    // Down moves the caret from 3 to 10, column 3 of the next row, while the other end stays at 3.
    // Up brings it back to 3, and an empty range counts as no selection.
    send(press(SDLK_DOWN, true));
    EXPECT_EQ(e.selected_text(), "def ghi");
    send(press(SDLK_UP, true));
    EXPECT_FALSE(e.has_selection());
}

TEST_F(TextEditTest, LinesAndColumns) {
    TextEdit& e = field();
    e.set_text("ab\ncdef\n");
    // The newline at the end opens a third, empty line. The lines start at 0, 3 and 8.
    EXPECT_EQ(e.line_count(), 3);
    struct Case {
        int line, column;
        // Lines and columns out of range are clamped, the line first: {1, 10} stops at the end of
        // "cdef", 3 + 4 = 7, and {9, 1} becomes the empty last line, which has only column 0.
        int caret, caret_line, caret_column;
    } cases[] = {{0, 1, 1, 0, 1}, {1, 10, 7, 1, 4}, {9, 1, 8, 2, 0}, {-1, -1, 0, 0, 0}};
    for (const Case& c : cases) {
        e.set_caret_line_column(c.line, c.column);
        EXPECT_EQ(e.caret(), c.caret) << c.line << "," << c.column;
        EXPECT_EQ(e.caret_line(), c.caret_line);
        EXPECT_EQ(e.caret_column(), c.caret_column);
    }
}

TEST_F(TextEditTest, ScrollsToKeepTheCaretInView) {
    TextEdit& e = field({100, 50});  // two rows show
    // True when the whole caret rectangle is inside the text area, not just its corner. The 1e-9
    // allows for rounding.
    auto caret_shows = [&] {
        const Rect2 area = e.text_rect();
        const Rect2 c = e.caret_rect();
        return c.position.y >= area.position.y - 1e-9 && c.end().y <= area.end().y + 1e-9 &&
               c.position.x >= area.position.x - 1e-9 && c.end().x <= area.end().x + 1e-9;
    };
    for (const char* t : {"1", "\n", "2", "\n", "3", "\n", "4"}) {
        send(t[0] == '\n' ? press(SDLK_RETURN) : type(t));
        EXPECT_TRUE(caret_shows()) << e.text();
    }
    // Four rows are 100 px high and 50 px show, so the furthest scroll is 50.
    EXPECT_EQ(e.scroll_px().y, 50.0) << "rows 3 and 4 show";
    send(press(SDLK_UP));
    EXPECT_EQ(e.scroll_px().y, 50.0) << "row 3 already shows";
    send(press(SDLK_UP));
    // Row 2 starts at y 25. The view moves only as far as needed to show it, not up to the top.
    EXPECT_EQ(e.scroll_px().y, 25.0);
    send(press(SDLK_HOME, false, true));
    EXPECT_EQ(e.scroll_px().y, 0.0);

    // The wheel scrolls within the text and is taken only while it moves it.
    EXPECT_TRUE(gui.handle(GuiEvent::wheel_event(AT + Vec2{10, 10}, {0, -1})));
    EXPECT_EQ(e.scroll_px().y, 50.0) << "three rows asked, clamped to the last";
    GuiEvent further = GuiEvent::wheel_event({10, 10}, {0, -1});
    // gui_input() is called directly, with a local position, to get the field's own answer.
    EXPECT_FALSE(e.gui_input(further)) << "at the end the wheel is left to a scroller around";

    // Without wrap a long line scrolls sideways.
    e.set_wrap(false);
    e.set_text("abcdefghijklmnopqrst");
    send(press(SDLK_END));
    EXPECT_TRUE(caret_shows());
    // Twenty letters are 200 px wide, so the caret at the end needs more than 200 - 100: the extra
    // 2 px keep its width inside the area.
    EXPECT_EQ(e.scroll_px().x, 102.0);
    send(press(SDLK_HOME));
    EXPECT_EQ(e.scroll_px().x, 0.0);
    // Growing the field scrolls back what is no longer needed.
    send(press(SDLK_END));
    // 300 px is wider than the whole line, so an offset left from before would only hide its
    // start.
    e.set_size({300, 50});
    EXPECT_EQ(e.scroll_px().x, 0.0);
}

TEST_F(TextEditTest, PointerPlacesTheCaretAndDragsASelection) {
    TextEdit& e = field();
    e.set_text("hello\nworld");
    // y 30 falls in the second row (25 to 50), and x 22 is nearest to the gap at 20 px. That row
    // starts at index 6, so the caret is at 6 + 2 = 8.
    click(AT + Vec2{22, 30});  // second row, after "wo"
    EXPECT_EQ(e.caret(), 8);
    click(AT + Vec2{90, 5});  // past the end of the first row
    // Past the last letter the caret stays on the clicked row, before the newline at 5.
    EXPECT_EQ(e.caret(), 5);
    send(GuiEvent::mouse_button(AT + Vec2{1, 5}, GuiMouseButton::Left, true));
    // The press puts one end at 0 and the motion the other at 6 + 3 = 9, which takes in the
    // newline between the rows.
    send(GuiEvent::motion(AT + Vec2{31, 30}));
    send(GuiEvent::mouse_button(AT + Vec2{31, 30}, GuiMouseButton::Left, false));
    EXPECT_EQ(e.selected_text(), "hello\nwor");
    send(GuiEvent::motion(AT + Vec2{1, 5}));
    EXPECT_EQ(e.selected_text(), "hello\nwor") << "the drag ended with the release";
}

TEST_F(TextEditTest, DrawsRowsPlaceholderAndCompositionInView) {
    TextEdit& e = field({100, 50});
    e.set_placeholder("What happened?");
    RecordingCanvas canvas;
    e.draw(canvas);
    std::vector<std::string> texts;
    for (const auto& r : canvas.records())
        if (r.command.kind == DrawKind::Text) texts.push_back(r.command.text);
    // The whole placeholder is 135 px wide, so it breaks after "What "; the space at the break is
    // not drawn. It shows although the field has focus, since the text is empty.
    EXPECT_EQ(texts, (std::vector<std::string>{"What", "happened?"})) << "the placeholder wraps too";

    e.set_text("one\ntwo\nthree");
    // 13 is the end of the text, in the third row. Showing it scrolls by one row, which takes
    // "one" out of view.
    e.set_caret(13);
    send(compose("X"));
    canvas.clear();
    e.draw(canvas);
    texts.clear();
    for (const auto& r : canvas.records())
        if (r.command.kind == DrawKind::Text) texts.push_back(r.command.text);
    // The composition is drawn at the caret as part of its row, although it is not in the text
    // yet.
    EXPECT_EQ(texts, (std::vector<std::string>{"two", "threeX"})) << "rows scrolled out are not drawn";
}

}  // namespace
}  // namespace engine
