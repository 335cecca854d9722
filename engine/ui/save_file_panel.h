// The in-game save-file dialog, used where the desktop has none of its own: a modal panel
// that browses folders, takes a file name and answers with the chosen absolute path.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/save_file_dialog.h"
#include "engine/ui/control.h"

namespace engine {

class Button;
class ConfirmationDialog;
class Label;
class LineEdit;
class ScrollContainer;
class VBoxContainer;

// Whether a file name matches a filter such as "*.json" or "*.png *.jpg" ('*' and '?',
// letters compared without case). An empty filter matches every name.
bool matches_file_filter(std::string_view name, std::string_view filter);
// The extension a filter implies (".json" for "*.json"), empty when there is none.
std::string filter_extension(std::string_view filter);
// Why a typed name cannot be saved under (empty when it can): no folders, no control characters.
std::string file_name_problem(std::string_view name);

class SaveFilePanel : public Control {
public:
    struct Entry {
        std::string name;
        bool folder = false;
    };

    explicit SaveFilePanel(std::string name = "SaveFilePanel");

    // Shows the panel over everything as the Gui's top modal layer, in the start folder.
    void open(const SaveDialogOptions& options);
    // Hides it without an answer.
    void close();
    bool is_open() const { return open_; }

    // The folder shown (absolute) and what it lists: folders first, then matching files.
    const std::filesystem::path& folder() const { return folder_; }
    const std::vector<Entry>& entries() const { return entries_; }
    // The list's button for entries()[i].
    Button* entry_button(std::size_t i) const;
    // Shows another folder; false (and a status line) when it cannot be read.
    bool change_folder(const std::filesystem::path& dir);
    // Saves under the typed name: refuses a bad one, asks before replacing a file.
    void submit();

    Label& title_label() { return *title_; }
    Label& path_label() { return *path_; }
    Label& status_label() { return *status_; }
    LineEdit& name_edit() { return *name_edit_; }
    Button& up_button() { return *up_; }
    Button& save_button() { return *save_; }
    Button& cancel_button() { return *cancel_; }
    ConfirmationDialog& overwrite_dialog() { return *overwrite_; }

    void draw(Canvas& canvas) override;

    // The chosen absolute path.
    Signal<const std::string&> file_selected;
    Signal<> cancelled;

protected:
    std::span<const std::string_view> theme_types() const override;

private:
    void rebuild_list();
    void set_status(std::string text);
    void answer(const std::filesystem::path& chosen);

    std::filesystem::path folder_;
    std::string filter_;
    std::vector<Entry> entries_;
    std::vector<Button*> entry_buttons_;
    std::filesystem::path pending_;  // the existing file the player is asked to replace
    Label* title_ = nullptr;
    Label* path_ = nullptr;
    Label* filter_label_ = nullptr;
    Label* status_ = nullptr;
    Button* up_ = nullptr;
    ScrollContainer* scroll_ = nullptr;
    VBoxContainer* list_ = nullptr;
    LineEdit* name_edit_ = nullptr;
    Button* save_ = nullptr;
    Button* cancel_ = nullptr;
    ConfirmationDialog* overwrite_ = nullptr;
    bool open_ = false;
    bool answered_ = false;
};

// Makes a SaveFilePanel under parent the in-game dialog of save_dialog. The panel lives
// as parent's child; once it is gone the dialog answers every show with a cancel.
SaveFilePanel& install_save_file_panel(SaveFileDialog& save_dialog, Control& parent);

}  // namespace engine
