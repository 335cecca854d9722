/*
 * Lets the player pick a folder and a file name to save to, and reports the chosen path or a
 * cancellation. open() fills widgets built once in the constructor, change_folder() reads a
 * directory into entries_, and rebuild_list() turns those into rows. The Save button and Enter
 * both lead to submit(), which checks the name and either answers at once or parks the path in
 * pending_ while the overwrite question shows. open_ and answered_ tell the visibility handler
 * whether hiding the panel means a cancellation. install_save_file_panel() joins the panel to
 * SaveFileDialog through one shared callback slot that is emptied before its callback runs.
 */
#include "engine/ui/save_file_panel.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/render/canvas.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/popup.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Longest file name most file systems take, in bytes.
constexpr std::size_t NAME_MAX_BYTES = 255;

// Folds ASCII letters alone, so the result does not depend on the locale and the bytes of a UTF-8
// sequence pass through unchanged.
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Matches byte by byte, so '?' stands for one byte and not for one UTF-8 character. star remembers
// the last '*' passed and resume the place in name up to which it has swallowed.
bool glob_match(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star swallows one more byte and the pattern restarts just
            // behind it. For "a.tar.gz" and "*.gz", the first '.' matches but 't' is not 'g', so
            // the search goes on from there until the second '.' fits.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left over can stand for nothing; any other leftover, as in "a" against "a?", means the
    // name was too short.
    return p == pattern.size();
}

// The views point into filter, so its characters must outlive the result.
std::vector<std::string_view> filter_patterns(std::string_view filter) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < filter.size()) {
        while (i < filter.size() && filter[i] == ' ') ++i;
        // find() gives npos for the last pattern, which min() turns into the end of the text.
        // After trailing spaces end equals i, and no empty pattern is added.
        const std::size_t end = std::min(filter.find(' ', i), filter.size());
        if (end > i) out.push_back(filter.substr(i, end - i));
        i = end;
    }
    return out;
}

// Takes an unsigned char because a plain char may be negative for bytes from 0x80 up, and UTF-8
// text would then count as control characters.
bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

// A name as the list shows it: control characters (a newline in a file name) as '?'.
std::string shown_name(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (is_control(static_cast<unsigned char>(c))) c = '?';
    return out;
}

bool ends_with_folded(std::string_view s, std::string_view tail) {
    // Must come first: with a longer tail the subtraction below would wrap around.
    if (tail.size() > s.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (fold(s[s.size() - tail.size() + i]) != fold(tail[i])) return false;
    return true;
}

// With ".json", "map" becomes "map.json" while "map.JSON" stays as it is. An empty name stays
// empty, so the name field does not open with a bare extension in it.
std::string with_extension(std::string name, std::string_view ext) {
    if (!name.empty() && !ext.empty() && !ends_with_folded(name, ext)) name += ext;
    return name;
}

// A list row: a flat button with its caption at the start.
class EntryButton : public Button {
public:
    EntryButton(std::string text, std::string name) : Button(std::move(text), std::move(name)) {
        set_flat(true);
        set_auto_translate(AutoTranslate::Disabled);  // file names are shown as they are
    }

protected:
    bool text_centered() const override { return false; }
};

}  // namespace

// One fitting pattern is enough, and a filter that is empty or all spaces lets every name through.
bool matches_file_filter(std::string_view name, std::string_view filter) {
    const auto patterns = filter_patterns(filter);
    if (patterns.empty()) return true;
    return std::any_of(patterns.begin(), patterns.end(), [&](std::string_view p) { return glob_match(name, p); });
}

// Takes the extension from the first pattern, dot included: "*.png *.jpg" gives ".png" and
// "*.tar.gz" gives ".tar.gz". Patterns that fix no single ending, such as "*.*" or "save_*", give
// an empty string, and names are then left as typed.
std::string filter_extension(std::string_view filter) {
    const auto patterns = filter_patterns(filter);
    if (patterns.empty()) return {};
    const std::string_view first = patterns.front();
    if (first.size() < 3 || first.substr(0, 2) != "*.") return {};
    const std::string_view ext = first.substr(1);
    if (ext.find_first_of("*?/\\") != std::string_view::npos) return {};
    return std::string(ext);
}

// Returns an untranslated message, or an empty string when the name passes; submit() translates
// it. Both kinds of slash are refused on every platform, so a name cannot reach into another
// folder.
std::string file_name_problem(std::string_view name) {
    if (name.empty()) return "Enter a file name.";
    for (const char c : name)
        if (c == '/' || c == '\\' || is_control(static_cast<unsigned char>(c)))
            return "A file name cannot hold slashes or control characters.";
    if (name == "." || name == "..") return "That is not a file name.";
    if (name.size() > NAME_MAX_BYTES) return "That file name is too long.";
    return {};
}

// ---- SaveFilePanel ----------------------------------------------------------------------

SaveFilePanel::SaveFilePanel(std::string name) : Control(std::move(name)) {
    auto& column = make_modal_dialog(*this).add_child<VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 12);
    column.set_custom_minimum_size({640, 0});

    title_ = &column.add_child<Label>("", "Title");
    title_->set_theme_type_variation("DialogTitle");
    title_->set_horizontal_alignment(HAlign::Center);

    auto& where = column.add_child<HBoxContainer>("Where");
    where.add_theme_constant_override("separation", 10);
    up_ = &where.add_child<Button>("Up", "UpButton");
    up_->set_custom_minimum_size({80, 0});
    up_->pressed.connect([this] { change_folder(folder_.parent_path()); }, this);
    path_ = &where.add_child<Label>("", "Path");
    path_->set_auto_translate(AutoTranslate::Disabled);
    path_->set_overrun(Overrun::Ellipsis);
    path_->set_h_size_flags(size_flags::EXPAND_FILL);
    path_->set_vertical_alignment(VAlign::Center);

    scroll_ = &column.add_child<ScrollContainer>("Scroll");
    scroll_->set_custom_minimum_size({0, 320});
    scroll_->set_horizontal_mode(ScrollMode::Disabled);
    scroll_->set_follow_focus(true);
    list_ = &scroll_->add_child<VBoxContainer>("List");
    list_->set_h_size_flags(size_flags::EXPAND_FILL);
    list_->add_theme_constant_override("separation", 0);

    auto& name_row = column.add_child<HBoxContainer>("NameRow");
    name_row.add_theme_constant_override("separation", 10);
    name_row.add_child<Label>("File name:", "NameCaption").set_vertical_alignment(VAlign::Center);
    name_edit_ = &name_row.add_child<LineEdit>("NameEdit");
    name_edit_->set_h_size_flags(size_flags::EXPAND_FILL);
    name_edit_->text_submitted.connect([this](const std::string&) { submit(); }, this);
    filter_label_ = &name_row.add_child<Label>("", "Filter");
    filter_label_->set_auto_translate(AutoTranslate::Disabled);
    filter_label_->set_vertical_alignment(VAlign::Center);

    status_ = &column.add_child<Label>("", "Status");
    status_->set_autowrap(Autowrap::Word);
    status_->set_auto_translate(AutoTranslate::Disabled);  // set_status gets shown texts
    status_->hide();

    auto& buttons = column.add_child<HBoxContainer>("Buttons");
    buttons.set_alignment(BoxAlignment::End);
    buttons.add_theme_constant_override("separation", 24);
    cancel_ = &buttons.add_child<Button>("Cancel", "CancelButton");
    save_ = &buttons.add_child<Button>("Save", "SaveButton");
    for (Button* b : {cancel_, save_}) b->set_custom_minimum_size({140, 0});
    // Enter saves wherever focus is, unless the focused control takes it itself.
    save_->set_shortcut(SDLK_RETURN);
    save_->pressed.connect([this] { submit(); }, this);
    cancel_->pressed.connect([this] { hide(); }, this);

    overwrite_ = &add_child<ConfirmationDialog>("Overwrite");
    overwrite_->set_title("Replace file?");
    overwrite_->set_ok_button_text("Replace");
    overwrite_->text_label().set_auto_translate(AutoTranslate::Disabled);  // holds a file name
    // Uses the path submit() stored, so the answer is the file the question was about, whatever
    // the name field holds by now.
    overwrite_->confirmed.connect([this] { answer(pending_); }, this);
    overwrite_->canceled.connect([this] { pending_.clear(); }, this);

    visibility_changed.connect(
        [this] {
            // Showing the panel also lands here and is ignored. close() clears open_ before
            // hiding, so closing from code stops here too and emits nothing.
            if (visible() || !open_) return;
            // Hidden by Cancel, by Esc or by hand: no file was chosen.
            open_ = false;
            if (overwrite_->is_open()) overwrite_->hide();
            if (Gui* g = gui()) g->close_modal(*this);
            // answer() sets answered_ around its hide(), which keeps a chosen file from being
            // reported as a cancellation as well.
            if (!answered_) cancelled.emit();
        },
        this);
}

std::span<const std::string_view> SaveFilePanel::theme_types() const {
    static constexpr std::string_view TYPES[] = {"SaveFilePanel", "ConfirmationDialog"};
    return TYPES;
}

void SaveFilePanel::draw(Canvas& canvas) { canvas.draw_rect({{}, size()}, theme_color("dim_color")); }

void SaveFilePanel::open(const SaveDialogOptions& options) {
    // Ends an earlier showing quietly, without emitting cancelled, before the state is filled
    // anew.
    close();
    title_->set_text(options.title);
    title_->set_visible(!options.title.empty());
    filter_ = options.filter_pattern;
    // Three cases: no filter gives an empty text, a filter without a name gives "*.png", and one
    // with a name gives "Images (*.png)".
    filter_label_->set_text(filter_.empty()               ? std::string()
                            : options.filter_name.empty() ? filter_
                                                          : translate(options.filter_name) + " (" + filter_ + ")");
    filter_label_->set_visible(!filter_.empty());
    name_edit_->set_text(with_extension(options.default_name, filter_extension(filter_)));
    pending_.clear();
    answered_ = false;
    open_ = true;

    std::error_code ec;
    fs::path start = options.start_dir;
    if (start.empty()) start = fs::current_path(ec);
    start = fs::absolute(start, ec).lexically_normal();
    // With the slash kept, parent_path() of "/a/b/" would be "/a/b", so the first press of Up
    // would stay in the same folder. has_relative_path() leaves a root such as "/" alone.
    if (start.has_relative_path() && start.filename().empty()) start = start.parent_path();  // "/a/b/" -> "/a/b"
    // A start folder that cannot be read still shows, empty, with the reason; Up leads out.
    folder_ = start;
    set_status({});
    if (!change_folder(start)) {
        // A failed change_folder() leaves entries_ untouched, so rows from an earlier showing
        // would otherwise appear under this folder's path.
        entries_.clear();
        rebuild_list();
    }

    if (Gui* g = gui())
        g->push_modal(*this, nullptr, false);
    else
        show();
    name_edit_->grab_focus();
    // Typing replaces the whole name, extension included; submit() adds the extension again.
    name_edit_->select_all();
}

void SaveFilePanel::close() {
    if (!open_) return;
    // Cleared before hide(), so that the visibility handler returns early and cancelled is not
    // emitted.
    open_ = false;
    if (overwrite_->is_open()) overwrite_->hide();
    hide();
    if (Gui* g = gui()) g->close_modal(*this);
}

// Returns true once the folder is listed. On failure it sets the status, keeps entries_ and the
// rows as they were, and returns false.
bool SaveFilePanel::change_folder(const fs::path& dir) {
    std::error_code ec;
    const fs::path target = fs::absolute(dir, ec).lexically_normal();
    const auto shown = [&] { return fmt::format("\"{}\"", shown_name(target.filename().string())); };
    if (ec || !fs::is_directory(target, ec)) {
        set_status(translate("That folder is no longer there:") + " " + shown());
        folder_ = folder_.empty() ? target : folder_;
        path_->set_text(shown_name(folder_.string()));
        // A root has no parent to go to, so Up is disabled there.
        up_->set_disabled(folder_ == folder_.root_path());
        return false;
    }
    // Collected apart from entries_, so an error halfway through the listing cannot leave a
    // partial list behind.
    std::vector<Entry> found;
    fs::directory_iterator it(target, ec);
    // An error from opening the folder or from stepping to the next entry ends the loop without
    // throwing, and both are handled by the check after it.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, so one entry whose type cannot be read does not end the listing.
        std::error_code type_ec;
        const std::string name = it->path().filename().string();
        // Links are followed; a link to nowhere or an entry that went meanwhile is a file.
        const bool folder = it->is_directory(type_ec);
        // Folders skip the filter, or "*.json" would hide the ways into other folders.
        if (folder || matches_file_filter(name, filter_)) found.push_back({name, folder});
    }
    if (ec) {
        set_status(translate("That folder cannot be opened:") + " " + shown());
        spdlog::warn("SaveFilePanel: cannot list '{}': {}", target.string(), ec.message());
        // Stays where it was: the list still shows the last folder that could be read.
        path_->set_text(shown_name(folder_.string()));
        up_->set_disabled(folder_ == folder_.root_path());
        return false;
    }
    // Folders come first, then names without regard to case.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        const auto less = [](char x, char y) { return fold(x) < fold(y); };
        if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), less)) return true;
        if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(), less))
            return false;
        // Names that differ in case alone, such as "Map" and "map", are ordered by their bytes.
        // std::sort is not stable, so without this their order could vary.
        return a.name < b.name;
    });
    folder_ = target;
    entries_ = std::move(found);
    path_->set_text(shown_name(folder_.string()));
    up_->set_disabled(folder_ == folder_.root_path());
    set_status({});
    rebuild_list();
    return true;
}

void SaveFilePanel::rebuild_list() {
    // The pressed entry may be the one asking for this: its row goes at the end of the frame.
    const bool focus_in_list = gui() && gui()->focus_owner() && list_->is_ancestor_of(*gui()->focus_owner());
    for (Button* b : entry_buttons_) {
        // Hidden at once because the row lives on until it is freed, and old and new rows would
        // otherwise show together.
        b->hide();
        b->queue_free();
    }
    entry_buttons_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // The caption is for display; the handlers below use the real e.name, which may hold
        // characters shown as '?'.
        auto& b = list_->add_child<EntryButton>(shown_name(e.name) + (e.folder ? "/" : ""), "Entry");
        if (e.folder) {
            // The path is captured by value because change_folder() replaces folder_ and entries_
            // while this handler is still running.
            b.pressed.connect([this, sub = folder_ / e.name] { change_folder(sub); }, this);
        } else {
            // Choosing a file just copies its name into the field; saving still goes through
            // submit() and its overwrite question.
            b.pressed.connect(
                [this, name = e.name] {
                    name_edit_->set_text(name);
                    name_edit_->grab_focus();
                },
                this);
        }
        entry_buttons_.push_back(&b);
    }
    scroll_->set_scroll({});
    // Focus was noted before the rows were hidden. It moves to the first new row, or to the name
    // field in an empty folder, so keyboard use can go on.
    if (focus_in_list) {
        if (!entry_buttons_.empty())
            entry_buttons_.front()->grab_focus();
        else
            name_edit_->grab_focus();
    }
}

// Rows follow the order of entries_. The pointer is good until the next rebuild_list(), and an
// index past the end gives null.
Button* SaveFilePanel::entry_button(std::size_t i) const {
    return i < entry_buttons_.size() ? entry_buttons_[i] : nullptr;
}

void SaveFilePanel::set_status(std::string text) {
    // Reads text before the next line moves it away.
    status_->set_visible(!text.empty());
    status_->set_text(std::move(text));
}

void SaveFilePanel::submit() {
    // Ignores a second request while the question shows or after the panel has answered.
    if (!open_ || overwrite_->is_open()) return;
    // Checked as typed too, so ".." never turns into a file called "...json".
    const std::string& typed = name_edit_->text();
    const std::string name = with_extension(typed, filter_extension(filter_));
    std::string problem = file_name_problem(typed);
    // The extension can push a name over the limit: 252 bytes pass as typed, but with ".json" they
    // make 257.
    if (problem.empty()) problem = file_name_problem(name);
    if (!problem.empty()) {
        set_status(translate(problem));
        return;
    }
    std::error_code ec;
    // The folder may have been removed since it was listed.
    if (!fs::is_directory(folder_, ec)) {
        set_status(translate("That folder is no longer there:") + " \"" + shown_name(folder_.filename().string()) +
                   "\"");
        return;
    }
    const fs::path chosen = folder_ / name;
    // Follows links, so a link to a folder counts as a folder and is refused below.
    const fs::file_status st = fs::status(chosen, ec);
    if (fs::is_directory(st)) {
        set_status(translate("A folder has that name."));
        return;
    }
    // A link to nowhere is asked about too: writing through it would make its target.
    if (fs::exists(st) || fs::is_symlink(fs::symlink_status(chosen, ec))) {
        // Kept until the player answers; confirming passes it to answer() and cancelling clears
        // it.
        pending_ = chosen;
        overwrite_->set_text(translate("A file with this name already exists. Replace it?") + "\n\"" +
                             shown_name(name) + "\"");
        overwrite_->popup_centered();
        return;
    }
    answer(chosen);
}

void SaveFilePanel::answer(const fs::path& chosen) {
    if (!open_ || chosen.empty()) return;
    // Set just for the hide() below, whose visibility handler clears open_ and closes the modal
    // but then skips cancelled.
    answered_ = true;
    hide();
    answered_ = false;
    // Comes last, when the panel is hidden and its flags are reset, so a listener may call open()
    // again from here.
    file_selected.emit(chosen.string());
}

// ---- wiring -------------------------------------------------------------------------------

SaveFilePanel& install_save_file_panel(SaveFileDialog& save_dialog, Control& parent) {
    auto& panel = parent.add_child<SaveFilePanel>();
    // The answer for the dialog showing now; taken (so called once) when it comes.
    auto pending = std::make_shared<SaveFileDialog::Answer>();
    const auto reply = [pending](std::optional<std::string> path) {
        if (!*pending) return;
        // Empties the slot before the call, so a callback that opens the dialog again can store a
        // new answer without it being wiped.
        auto done = std::exchange(*pending, nullptr);
        done(std::move(path));
    };
    panel.file_selected.connect([reply](const std::string& path) { reply(path); }, &panel);
    panel.cancelled.connect([reply] { reply(std::nullopt); }, &panel);
    SaveFileDialog::InGameDialog hook;
    // Holds a NodeRef and not a plain pointer because the hook is stored in save_dialog and may be
    // called after the panel is gone. The asker then still gets an answer, nullopt.
    hook.show = [ref = NodeRef<SaveFilePanel>(&panel), pending](const SaveDialogOptions& options,
                                                                SaveFileDialog::Answer done) {
        SaveFilePanel* p = ref.get();
        if (!p) {
            spdlog::warn("SaveFilePanel: the in-game dialog is gone");
            done(std::nullopt);
            return;
        }
        *pending = std::move(done);
        // The slot is filled first. open() closes an earlier showing without emitting cancelled,
        // so the new callback is not used up by the old dialog.
        p->open(options);
    };
    // Drops the callback before closing, so whoever closes the dialog gets no answer from it.
    hook.close = [ref = NodeRef<SaveFilePanel>(&panel), pending] {
        *pending = nullptr;
        if (SaveFilePanel* p = ref.get()) p->close();
    };
    save_dialog.set_in_game_dialog(std::move(hook));
    return panel;
}

}  // namespace engine
