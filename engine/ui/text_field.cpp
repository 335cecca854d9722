/*
 * Keeps the caret and selection as code point indices into a UTF-8 string and turns them into byte
 * offsets only where the string is cut or joined. Key events go to the subclass's field_key first
 * and then to edit_key; typed text goes to insert_text. User edits that alter the text end in
 * changed(), which tells the subclass and then the listeners, while set_text tells only the
 * subclass. sel_from_ is the fixed end of the selection, caret_ the moving end, and -1 means no
 * selection.
 */
#include "engine/ui/text_field.h"

#include <SDL.h>

#include <algorithm>

#include "engine/ui/text_measure.h"

namespace engine {

namespace {
int len(const std::string& s) { return static_cast<int>(utf8::length(s)); }
// A negative index is raised to 0 first: cast to size_t it would become huge and land at the end
// of the text.
std::size_t at(const std::string& s, int cp) { return utf8::byte_offset(s, static_cast<std::size_t>(std::max(0, cp))); }
}  // namespace

std::string strip_control_chars(std::string_view t, bool keep_newlines) {
    std::string clean;
    clean.reserve(t.size());
    // Bytes from 0x80 up pass, so multi-byte characters stay whole. Tabs and carriage returns go,
    // which turns a pasted CR LF into a single newline when newlines are kept.
    for (char c : t)
        if ((static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) || (keep_newlines && c == '\n')) clean += c;
    return clean;
}

TextField::TextField(std::string name, bool keeps_newlines)
    : Control(std::move(name)), keeps_newlines_(keeps_newlines) {
    set_focus_mode(FocusMode::All);
    clipboard_get = [] {
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        // SDL hands over ownership of the clipboard string, so it is copied and then freed with
        // SDL's own function.
        SDL_free(t);
        return s;
    };
    clipboard_set = [](const std::string& s) { SDL_SetClipboardText(s.c_str()); };
    text_input_switch = [](bool on) {
        // Without the video subsystem, as in headless runs, there is no text input to switch.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
        if (on)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    };
}

int TextField::char_count() const { return len(text_); }

void TextField::set_text(std::string t) {
    if (max_length_ > 0 && len(t) > max_length_)
        t = std::string(utf8::prefix(t, static_cast<std::size_t>(max_length_)));
    text_ = std::move(t);
    caret_ = std::min(caret_, len(text_));
    sel_from_ = -1;
    queue_redraw();
    caret_changed();
}

void TextField::set_max_length(int n) {
    max_length_ = std::max(0, n);
    // Going through set_text cuts text already longer than the new limit; it also drops the
    // selection.
    set_text(text_);
}

void TextField::set_caret(int c) {
    caret_ = std::clamp(c, 0, len(text_));
    queue_redraw();
    caret_changed();
}

void TextField::move_caret(int to, bool extend) {
    if (extend) {
        // The anchor is set only when a selection starts. With the caret at 5, Shift+Left twice
        // keeps the anchor at 5 and moves the caret to 3, giving the range 3 to 5.
        if (sel_from_ < 0) sel_from_ = caret_;
    } else {
        sel_from_ = -1;
    }
    set_caret(to);
}

std::pair<int, int> TextField::selection_range() const {
    if (!has_selection()) return {caret_, caret_};
    return {std::min(sel_from_, caret_), std::max(sel_from_, caret_)};
}

std::string TextField::selected_text() const {
    if (!has_selection()) return {};
    const auto [a, b] = selection_range();
    return text_.substr(at(text_, a), at(text_, b) - at(text_, a));
}

void TextField::select_all() {
    // set_caret leaves sel_from_ alone, so the anchor survives. In an empty text both ends are 0,
    // which counts as no selection.
    sel_from_ = 0;
    set_caret(len(text_));
}

void TextField::erase_selection() {
    if (!has_selection()) return;
    const auto [a, b] = selection_range();
    text_.erase(at(text_, a), at(text_, b) - at(text_, a));
    caret_ = a;
    sel_from_ = -1;
}

void TextField::insert_text(std::string_view t) {
    std::string clean = strip_control_chars(t, keeps_newlines_);
    const std::string before = text_;
    // Erasing comes before the room is counted, so replaced characters make space for new ones: at
    // a limit of 5, a full field with 2 selected accepts 2.
    erase_selection();
    if (max_length_ > 0) {
        const int room = max_length_ - len(text_);
        if (room <= 0)
            clean.clear();
        else
            clean = std::string(utf8::prefix(clean, static_cast<std::size_t>(room)));
    }
    text_.insert(at(text_, caret_), clean);
    caret_ += len(clean);
    if (text_ != before)
        changed();
    else
        caret_changed();
}

void TextField::changed() {
    queue_redraw();
    // Runs before the signal, so a subclass has caught up with the new text by the time listeners
    // look at it.
    caret_changed();
    text_changed.emit(text_);
}

bool TextField::gui_input(const GuiEvent& ev) {
    if (ev.kind == GuiEventKind::TextEditing) {
        composition_ = ev.text;
        queue_redraw();
        caret_changed();
        return true;
    }
    if (ev.kind == GuiEventKind::Text) {
        composition_.clear();
        if (editable_) insert_text(ev.text);
        return true;
    }
    if (ev.kind != GuiEventKind::Key) return false;
    if (!ev.pressed) return true;
    return field_key(ev) || edit_key(ev);
}

bool TextField::edit_key(const GuiEvent& ev) {
    const int n = len(text_);
    switch (ev.key) {
        case SDLK_LEFT:
            return move_caret(caret_ - 1, ev.shift), true;
        case SDLK_RIGHT:
            return move_caret(caret_ + 1, ev.shift), true;
        case SDLK_HOME:
            return move_caret(home_position(), ev.shift), true;
        case SDLK_END:
            return move_caret(end_position(), ev.shift), true;
        case SDLK_BACKSPACE:
        case SDLK_DELETE: {
            if (!editable_) return true;
            if (!has_selection()) {
                // Without a selection, the character before (Backspace) or after (Delete) the caret.
                const int from = ev.key == SDLK_BACKSPACE ? caret_ - 1 : caret_;
                if (from < 0 || from >= n) return true;
                // Selects the one character and shares the erase below. Backspace at 3 selects 2
                // to 3 and leaves the caret at 2; Delete at 3 selects 3 to 4 and leaves it at 3.
                sel_from_ = from;
                caret_ = from + 1;
            }
            erase_selection();
            changed();
            return true;
        }
        default:
            break;
    }
    // A shortcut whose condition fails, such as Ctrl+C with no selection, falls through to the
    // last return, where its letter is still swallowed.
    if (ev.ctrl) {
        if (ev.key == SDLK_a) return select_all(), true;
        if (ev.key == SDLK_c && has_selection() && may_copy()) return clipboard_set(selected_text()), true;
        if (ev.key == SDLK_x && has_selection() && editable_ && may_copy()) {
            clipboard_set(selected_text());
            erase_selection();
            changed();
            return true;
        }
        if (ev.key == SDLK_v && editable_) return insert_text(clipboard_get()), true;
    }
    // Printable keys arrive as text events; swallow their key presses so the field
    // behind (hotkeys) does not also act on them while typing.
    return ev.key >= SDLK_SPACE && ev.key < SDLK_DELETE;
}

void TextField::on_focus_changed(bool focused) {
    if (!focused) composition_.clear();
    if (text_input_switch) text_input_switch(focused);
    queue_redraw();
}

}  // namespace engine
