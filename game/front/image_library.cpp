/*
 * Lists the pictures of an archive, filters them by name or folder, previews the selected one and
 * saves its file where the player chooses. on_ready builds the frame, opens the archive, makes a
 * row per accepted entry and then runs an empty filter, which selects the first picture.
 * selected_file_ links the parts: the filter and the row buttons change it through select_image,
 * and saving reads it after the dialog has returned a path. When the archive cannot be opened, the
 * screen stays without rows and offers the art pack instead.
 */
#include "game/front/image_library.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/runtime_context.h"
#include "engine/io/os_services.h"
#include "engine/io/save_file_dialog.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/ui_draw.h"
#include "game/front/library_names.h"
#include "game/front/terms_of_use.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/services/front_platform.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"

namespace game {

using library_names::upper;

ImageLibrary::ImageLibrary(const ScreenContext& context, std::string archive_path)
    : engine::Control("ImageLibrary"),
      Screen(*this, context, screen_names::IMAGE_LIBRARY),
      archive_path_(std::move(archive_path)) {}

ImageLibrary::~ImageLibrary() = default;

void ImageLibrary::on_ready() {
    frame_ = build_library_frame(*this, "IMAGE LIBRARY", "Explore the art of Gloamride and keep your favorite images.",
                                 "Find images by name or folder…");
    frame_.search->text_changed.connect([this](const std::string& text) { apply_filter(text); }, this);

    auto& scroll = frame_.body->add_child<engine::ScrollContainer>("ListScroll");
    scroll.set_horizontal_mode(engine::ScrollMode::Disabled);
    scroll.set_custom_minimum_size({650, 0});
    scroll.set_v_size_flags(engine::size_flags::EXPAND_FILL);
    // The rows are made in a list outside the tree and placed in one go: every child added
    // under a placed container lays out its ancestors again.
    auto list = std::make_unique<engine::VBoxContainer>("List");
    list->add_theme_constant_override("separation", 18);
    list->set_h_size_flags(engine::size_flags::EXPAND_FILL);
    // The raw pointer stays valid after the list is moved into the scroll container, because only
    // the ownership changes hands.
    list_ = list.get();

    auto& panel = frame_.body->add_child<engine::PanelContainer>("PreviewPanel");
    panel.add_theme_stylebox_override("panel", field_guide_style::box(palette::PANEL_DARK, palette::GOLD_RIM, 2, 8));
    panel.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    auto& column = panel.add_child<engine::VBoxContainer>("PreviewColumn");
    column.add_theme_constant_override("separation", 16);
    preview_ = &column.add_child<engine::TextureRect>("Preview");
    preview_->set_ignore_texture_size(true);
    preview_->set_stretch_mode(engine::TextureStretch::KeepAspectCentered);
    preview_->set_v_size_flags(engine::size_flags::EXPAND_FILL);
    info_ = &column.add_child<engine::Label>("Select an image", "Info");
    info_->add_theme_font_size_override("font_size", 24);
    info_->add_theme_color_override("font_color", field_guide_style::GOLD);
    info_->set_autowrap(engine::Autowrap::Word);
    save_button_ = &column.add_child<engine::Button>("SAVE IMAGE", "SaveButton");
    style_library_button(*save_button_);
    // Stays disabled until select_image gets a path, so with no archive there is nothing to save.
    save_button_->set_disabled(true);
    save_button_->pressed.connect([this] { save_selected(); }, this);

    frame_.back->pressed.connect([this] { request_back(); }, this);
    frame_.footer->add_child_node(TermsOfUse::make_button(*this));

    dialog_ = make_save_dialog(context().platform.get(), *this);
    dialog_->file_selected.connect([this](const std::string& path) { save_image(path); }, this);
    add_child<EscapeBack>().back = [this] { request_back(); };

    fantasy_ui::polish_headings(*this);

    archive_ = open_library_archive(engine::context_of(*this).content, archive_path_);
    // Ends the setup early: build_rows reads the archive and must not run without one. The empty
    // list is still handed to the scroll container, which keeps list_ valid.
    if (!archive_) {
        frame_.status->set_text(missing_archive_status("image", "art"));
        extras_button_ = &frame_.footer->add_child<engine::Button>("GET THE ART PACK", "ExtrasButton");
        style_library_button(*extras_button_);
        extras_button_->pressed.connect([this] { open_extras_page(); }, this);
        scroll.add_child_node(std::move(list));
        return;
    }
    // The order matters: the rows must exist before the filter runs, since the filter picks the
    // first selection from them and writes the number found.
    build_rows();
    scroll.add_child_node(std::move(list));
    apply_filter("");
    frame_.back->grab_focus();
}

void ImageLibrary::build_rows() {
    int refused = 0;
    for (const std::string& entry : archive_->entry_names()) {
        // Names ending in a slash are folders and have no picture to show.
        if (entry.ends_with('/')) continue;
        // Entry names come from a file a pack can replace; only plain relative paths may
        // name a packaged picture or a file to save.
        if (!library_names::is_safe_entry(entry)) {
            // Counted here and reported in one warning after the loop, rather than one line per
            // entry.
            ++refused;
            continue;
        }
        std::string caption = library_names::image_display_name(entry);
        auto& button = list_->add_child<engine::Button>(caption, "Row");
        style_library_button(button, 24);
        button.set_toggle_mode(true);
        button.set_tooltip_text(entry);
        button.set_text_overrun(engine::Overrun::Ellipsis);
        button.set_text_alignment(engine::HAlign::Left);
        button.set_h_size_flags(engine::size_flags::EXPAND_FILL);
        // Captures a copy of the entry name, because the button outlives this loop.
        button.pressed.connect([this, entry] { select_image(entry); }, this);
        // Joins path and caption so that a query can match the folder, the file name or the
        // displayed name. It has to be built before the caption is moved into the row details.
        const std::string search = entry + " " + caption;
        rows_.add(entry, search, button, RowDetails{std::move(caption), &button});
    }
    if (refused > 0)
        spdlog::warn("ImageLibrary: left out {} archive entries whose names are not plain relative paths", refused);
}

void ImageLibrary::apply_filter(std::string_view query) {
    // Keeps the selection while it is still among the shown rows. With a, b and c listed and b
    // selected, a query that leaves a and c moves the selection to a; one that leaves nothing
    // passes an empty path, which clears the preview.
    const std::vector<std::string> shown = rows_.filter(query);
    const bool selection_shown = std::find(shown.begin(), shown.end(), selected_file_) != shown.end();
    if (!selection_shown || selected_file_.empty()) select_image(shown.empty() ? std::string() : shown.front());
    frame_.status->set_text(fmt::format("{} image(s) found • Save the original file", shown.size()));
}

void ImageLibrary::select_image(const std::string& path) {
    selected_file_ = path;
    // Cleared before the early returns below, so a picture that fails to load does not leave the
    // previous one standing above the new name.
    preview_->set_texture("", {});
    save_button_->set_disabled(path.empty());
    // The pressed state is set from the path for each row, hidden ones included, so the row left
    // behind is released and pressing the selected row again keeps it pressed.
    for (auto& row : rows_) row.details.button->set_pressed(row.entry == path, false);
    if (path.empty()) {
        info_->set_text("No matching images. Try another search.");
        return;
    }
    // Checks the name again, because this method takes a path as given and does not rely on
    // build_rows having filtered it.
    engine::TexturePtr picture = library_names::is_safe_entry(path) ? engine::ui_texture(*this, path) : nullptr;
    const std::string ext = upper(library_names::extension(path));
    // A failed preview does not block saving: the button was enabled above for a path that is not
    // empty, and saving works from the archive rather than from the decoded picture.
    if (!picture) {
        info_->set_text(path + "\nPreview unavailable. You can still save the original.");
        return;
    }
    preview_->set_texture(path, picture->size());
    info_->set_text(fmt::format("{}\n{} × {} • {}", path, picture->width(), picture->height(), ext));
}

// False before on_ready, with nothing selected, and when the selected picture could not be loaded.
bool ImageLibrary::previewing() const { return preview_ && !preview_->texture().empty(); }

void ImageLibrary::save_selected() {
    // Only opens the dialog; the writing happens in save_image once file_selected delivers the
    // chosen path.
    if (selected_file_.empty() || !dialog_) return;
    const engine::SaveDialogOptions options =
        library_save_options(context().platform.get(), selected_file_, "Save image", "image");
    dialog_->show(options);
}

void ImageLibrary::save_image(const std::string& path) {
    // The selection is passed on only if it has a row, otherwise as an empty name, and a closed
    // archive is passed as null. The returned text becomes the status, for success and failure
    // alike.
    frame_.status->set_text(save_archived_file(archive_ ? &*archive_ : nullptr,
                                               rows_.find(selected_file_) ? selected_file_ : "", path, "image"));
}

void ImageLibrary::open_extras_page() { open_library_extras_page(context().platform.get(), *frame_.status); }

void ImageLibrary::on_back() {
    // Back undoes one layer at a time: an open save dialog is closed first and the library stays.
    // The next request leaves the screen.
    if (dialog_ && dialog_->showing()) {
        dialog_->close();
        return;
    }
    // Shown over another screen, the library just leaves and uncovers what lies beneath; changing
    // screens here would replace that as well.
    if (presentation() != Presentation::Full) {
        leave();
        return;
    }
    // Opened as a screen of its own: back to the settings it belongs to.
    if (ScreenSwitcher* screens = context().screens.get()) screens->change_to_screen(screen_names::SETTINGS);
}

void ImageLibrary::process(double /*dt_sec*/) {
    if (dialog_) dialog_->poll();
}

void ImageLibrary::on_exit_tree() {
    // The dialog is closed before the archive is released, so it does not stay open over a screen
    // that has gone.
    if (dialog_ && dialog_->showing()) dialog_->close();
    archive_.reset();
    engine::Control::on_exit_tree();
}

std::vector<std::string> ImageLibrary::row_paths() const { return rows_.entries(); }

std::vector<std::string> ImageLibrary::shown_paths() const { return rows_.shown_entries(); }

// Null when no row has this path. The lookup is in all rows, so a row hidden by the filter is
// found too.
engine::Button* ImageLibrary::row_button(std::string_view path) const {
    const auto* row = rows_.find(path);
    return row ? row->details.button : nullptr;
}

// Both text getters return an empty string before on_ready has made the labels.
std::string ImageLibrary::status_text() const { return frame_.status ? frame_.status->text() : std::string(); }
std::string ImageLibrary::info_text() const { return info_ ? info_->text() : std::string(); }

}  // namespace game
