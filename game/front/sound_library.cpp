/*
 * Lists the audio files of an archive as rows that can be searched, previewed and saved. on_ready
 * builds the frame, player and save dialog, opens the archive and makes one row per accepted
 * entry; without an archive it offers the music pack page instead. Previews are loaded from the
 * game content, while saving copies from the archive, so one can fail and the other still work. At
 * most one preview plays at a time: playing_file_ names it, and stop_preview is the one place that
 * ends it and gives the background music back its earlier state.
 */
#include "game/front/sound_library.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/runtime_context.h"
#include "engine/io/os_services.h"
#include "engine/io/save_file_dialog.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"
#include "game/front/library_names.h"
#include "game/front/terms_of_use.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/services/front_platform.h"
#include "game/services/music_manager.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"

namespace game {

using library_names::upper;

namespace {

constexpr std::string_view OPENING_STATUS = "Original OGG, WAV and MP3 files • No account or internet needed";

// Expanding with an ellipsis lets a long file name be cut short instead of pushing the row's
// buttons aside. The label is made without a name, so callers set one afterwards.
engine::Label& info_label(engine::VBoxContainer& column, std::string text, int size, engine::Color color) {
    auto& label = column.add_child<engine::Label>(std::move(text));
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", color);
    label.set_overrun(engine::Overrun::Ellipsis);
    label.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    return label;
}

}  // namespace

// Built once, on the first call. The file name has to match the archive entry exactly, including
// case and spaces, or build_rows falls back to a generated name and the plain description.
const std::vector<SoundLibrary::KnownSound>& SoundLibrary::DETAILS() {
    static const std::vector<KnownSound> details = {
        {"royal_hoard_hover.mp3", "Royal Hoard", "Sound effect • Hover over the Royal Hoard diamond offer"},
        {"Virivov Azod.ogg", "Virivov Azod", "Soundtrack • Main background music outside the shop"},
        {"Fortunes Grit.ogg", "Fortunes Grit", "Soundtrack • Shopkeeper background music"},
        {"nuclear_finale.wav", "Nuclear Finale", "Sound effect • Nuclear bomb detonation"},
        {"battlefield_annihilated.mp3", "Battlefield Annihilated", "Voice cue • After the nuclear blast"},
    };
    return details;
}

// Decides which bus a preview plays on, by file name alone. A new soundtrack has to be added here
// as well as to DETAILS, whose descriptions are not consulted.
bool SoundLibrary::is_soundtrack(std::string_view file) {
    return file == "Virivov Azod.ogg" || file == "Fortunes Grit.ogg";
}

SoundLibrary::SoundLibrary(const ScreenContext& context, std::string archive_path)
    : engine::Control("SoundLibrary"),
      Screen(*this, context, screen_names::SOUND_LIBRARY),
      archive_path_(std::move(archive_path)) {}

SoundLibrary::~SoundLibrary() = default;

// The order matters in a few places: the music state is read before any preview can change it, and
// the rows are complete before the list goes into the scroll container.
void SoundLibrary::on_ready() {
    frame_ = build_library_frame(*this, "SOUND LIBRARY",
                                 "Heard something you love? Keep the original audio, free, right from the game.",
                                 "Find music, sounds or voice cues…");
    frame_.search->text_changed.connect([this](const std::string& text) { apply_filter(text); }, this);

    auto& scroll = frame_.body->add_child<engine::ScrollContainer>("ListScroll");
    scroll.set_horizontal_mode(engine::ScrollMode::Disabled);
    scroll.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    scroll.set_v_size_flags(engine::size_flags::EXPAND_FILL);
    // The rows are made in a list outside the tree and placed in one go: every child added
    // under a placed container lays out its ancestors again.
    auto list = std::make_unique<engine::VBoxContainer>("List");
    list->add_theme_constant_override("separation", 18);
    list->set_h_size_flags(engine::size_flags::EXPAND_FILL);
    // The plain pointer outlives the unique_ptr, which is moved into the scroll container below.
    // build_rows works through this pointer.
    list_ = list.get();
    frame_.status->set_text(std::string(OPENING_STATUS));

    frame_.back->pressed.connect([this] { request_back(); }, this);
    frame_.footer->add_child_node(TermsOfUse::make_button(*this));

    player_ = &add_child<engine::AudioPlayer>("PreviewPlayer");
    // A preview that runs to its end takes the same path as a press on STOP, so the caption and
    // the music are restored either way.
    player_->finished.connect([this] { stop_preview(); }, this);
    dialog_ = make_save_dialog(context().platform.get(), *this);
    dialog_->file_selected.connect([this](const std::string& path) { save_audio(path); }, this);
    add_child<EscapeBack>().back = [this] { request_back(); };

    fantasy_ui::polish_headings(*this);

    // Read once, before the first preview. If the music was already paused when the library
    // opened, stop_preview leaves it paused instead of starting it.
    if (MusicManager* music = context().music.get()) music_was_paused_ = music->player().stream_paused();

    archive_ = open_library_archive(engine::context_of(*this).content, archive_path_);
    if (!archive_) {
        frame_.status->set_text(missing_archive_status("sound", "music"));
        extras_button_ = &frame_.footer->add_child<engine::Button>("GET THE MUSIC PACK", "ExtrasButton");
        style_library_button(*extras_button_);
        extras_button_->pressed.connect([this] { open_extras_page(); }, this);
        // The empty list is placed here too, so list_ keeps pointing at a live node when there is
        // no archive.
        scroll.add_child_node(std::move(list));
        return;
    }
    build_rows();
    scroll.add_child_node(std::move(list));
    frame_.back->grab_focus();
}

// Needs an open archive and a live list_, which on_ready makes sure of. Refused entries are
// counted and logged once at the end rather than one by one.
void SoundLibrary::build_rows() {
    int refused = 0;
    for (const std::string& entry : archive_->entry_names()) {
        // A flat archive: an entry names a file in the audio folder, nothing else.
        if (!library_names::is_safe_entry(entry) || entry.find('/') != std::string::npos) {
            ++refused;
            continue;
        }
        RowDetails row;
        std::string description = "Game audio";
        row.name = library_names::sound_display_name(entry);
        // The generated name and plain description stand unless DETAILS knows the file.
        // "nuclear_finale.wav" is thus shown as "Nuclear Finale" with the text about the
        // detonation.
        for (const KnownSound& known : DETAILS()) {
            if (known.file != entry) continue;
            row.name = std::string(known.name);
            description = std::string(known.description);
        }

        auto& box = list_->add_child<engine::PanelContainer>("Row");
        box.add_theme_stylebox_override("panel", field_guide_style::box(palette::PANEL_DARK, palette::GOLD_RIM, 2, 8));
        box.set_h_size_flags(engine::size_flags::EXPAND_FILL);
        auto& line = box.add_child<engine::HBoxContainer>("Line");
        line.add_theme_constant_override("separation", 20);
        auto& info = line.add_child<engine::VBoxContainer>("Info");
        info.set_h_size_flags(engine::size_flags::EXPAND_FILL);
        info_label(info, row.name, 34, field_guide_style::GOLD).set_name("Name");
        info_label(info, description, 24, palette::CREAM).set_name("Description");
        info_label(info, fmt::format("{} • {}", entry, upper(library_names::extension(entry))), 22, palette::MUTED_TEXT)
            .set_name("File");
        auto& preview = line.add_child<engine::Button>("PREVIEW", "PreviewButton");
        style_library_button(preview);
        preview.set_v_size_flags(engine::size_flags::SHRINK_CENTER);
        // The entry is captured by copy, because the loop variable is a reference that is gone by
        // the time the button is pressed.
        preview.pressed.connect([this, entry] { toggle_preview(entry); }, this);
        auto& save = line.add_child<engine::Button>("SAVE AUDIO", "SaveButton");
        style_library_button(save);
        save.set_v_size_flags(engine::size_flags::SHRINK_CENTER);
        save.pressed.connect([this, entry] { ask_to_save(entry); }, this);
        row.preview = &preview;
        row.save = &save;
        // Put together before row is moved into rows_, since it reads row.name. The text joins
        // file name, shown name and description, so "Virivov Azod.ogg" can also be found by a word
        // from its description, such as "background".
        const std::string search = entry + " " + row.name + " " + description;
        rows_.add(entry, search, box, std::move(row));
    }
    if (refused > 0) spdlog::warn("SoundLibrary: left out {} archive entries that are not plain file names", refused);
}

// The filter returns the rows that match, and their number replaces whatever the status line said
// before.
void SoundLibrary::apply_filter(std::string_view query) {
    frame_.status->set_text(fmt::format("{} sound(s) found", rows_.filter(query).size()));
}

void SoundLibrary::set_music_paused(bool paused) {
    if (MusicManager* music = context().music.get()) music->player().set_stream_paused(paused);
}

// Pressing the button of the playing file stops it; pressing another switches over. With A
// playing, a press on B first stops A and restores the music, then pauses the music again and
// starts B.
void SoundLibrary::toggle_preview(const std::string& file) {
    // Worked out before stop_preview, which clears playing_file_ and would make the comparison
    // fail.
    const bool was_playing = !playing_file_.empty() && playing_file_ == file;
    stop_preview();
    if (was_playing) return;
    const engine::Content* content = engine::context_of(*this).content;
    std::optional<engine::AudioStream> stream;
    // Only files with a row are loaded. The stream comes from the content under AUDIO_FOLDER, not
    // from the archive.
    if (content && row_of(file)) stream = engine::AudioStream::from_content(*content, std::string(AUDIO_FOLDER) + file);
    if (!stream) {
        frame_.status->set_text("This preview is unavailable. You can still save the original file.");
        return;
    }
    // A preview plays once, whatever the file's own loop says.
    stream->set_loop(false);
    // Nothing is paused until the stream has loaded, so a failed preview leaves the music as it
    // was.
    set_music_paused(true);
    // Soundtracks are previewed on the Music bus and all other files, voice cues included, on SFX.
    // "Fortunes Grit.ogg" goes to Music and "nuclear_finale.wav" to SFX.
    player_->set_bus(is_soundtrack(file) ? "Music" : "SFX");
    player_->set_stream(std::move(*stream));
    player_->play();
    // From here stop_preview knows that there is a caption to reset and music to give back.
    playing_file_ = file;
    if (const auto* row = row_of(file)) row->details.preview->set_text("STOP");
}

// May be called at any time and more than once: by the player's finished signal, by a new preview,
// on back and on leaving the tree.
void SoundLibrary::stop_preview() {
    if (player_) player_->stop();
    // With no preview active the music is left alone. Without this return, leaving the library
    // would set the music to the state noted at opening even if no preview had touched it.
    if (playing_file_.empty()) return;
    if (const auto* row = row_of(playing_file_)) row->details.preview->set_text("PREVIEW");
    // Cleared only after the row lookup above, which still needs the name.
    playing_file_.clear();
    set_music_paused(music_was_paused_);
}

void SoundLibrary::ask_to_save(const std::string& file) {
    if (!row_of(file) || !dialog_) return;
    // The dialog reports only the chosen path, so the file it was opened for is remembered here
    // until save_audio runs.
    selected_file_ = file;
    const engine::SaveDialogOptions options =
        library_save_options(context().platform.get(), file, "Save audio", "audio");
    dialog_->show(options);
}

void SoundLibrary::save_audio(const std::string& path) {
    // The archive and the chosen file are checked again, since the dialog answers some time after
    // ask_to_save. A missing archive is passed on as null, and the returned text becomes the
    // status line.
    frame_.status->set_text(save_archived_file(archive_ ? &*archive_ : nullptr,
                                               row_of(selected_file_) ? selected_file_ : "", path, "audio"));
}

void SoundLibrary::open_extras_page() { open_library_extras_page(context().platform.get(), *frame_.status); }

// Closes one layer per request: an open save dialog takes the first one and the library stays. The
// next stops the preview and leaves, either closing the side screen or, as a full screen,
// switching to the settings.
void SoundLibrary::on_back() {
    if (dialog_ && dialog_->showing()) {
        dialog_->close();
        return;
    }
    // Comes before both ways out, so the background music is back in its earlier state when the
    // library goes.
    stop_preview();
    if (presentation() != Presentation::Full) {
        leave();
        return;
    }
    // Opened as a screen of its own: back to the settings it belongs to.
    if (ScreenSwitcher* screens = context().screens.get()) screens->change_to_screen(screen_names::SETTINGS);
}

void SoundLibrary::process(double /*dt_sec*/) {
    if (dialog_) dialog_->poll();
}

// Covers the ways out that do not pass through on_back, such as the whole screen being removed.
// Repeating stop_preview after on_back does no harm. The archive is let go here, and the base
// class runs last.
void SoundLibrary::on_exit_tree() {
    stop_preview();
    if (dialog_ && dialog_->showing()) dialog_->close();
    archive_.reset();
    engine::Control::on_exit_tree();
}

std::vector<std::string> SoundLibrary::row_files() const { return rows_.entries(); }

std::vector<std::string> SoundLibrary::shown_files() const { return rows_.shown_entries(); }

// Looks the row up by its archive entry, not by the shown name. An entry without a row gives an
// empty string here and a null pointer from the two button lookups below.
std::string SoundLibrary::row_name(std::string_view file) const {
    const auto* row = row_of(file);
    return row ? row->details.name : std::string();
}

engine::Button* SoundLibrary::preview_button(std::string_view file) const {
    const auto* row = row_of(file);
    return row ? row->details.preview : nullptr;
}

engine::Button* SoundLibrary::save_button(std::string_view file) const {
    const auto* row = row_of(file);
    return row ? row->details.save : nullptr;
}

// The status label exists only once on_ready has built the frame; before that the text is empty.
std::string SoundLibrary::status_text() const { return frame_.status ? frame_.status->text() : std::string(); }

}  // namespace game
