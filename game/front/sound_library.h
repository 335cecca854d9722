// The sound library: lists the music, effects and voice cues of the packaged sound
// archive, previews one at a time (pausing the main music meanwhile) and saves an
// original file where the player picks. Opened beside the settings.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/io/zip_archive.h"
#include "engine/ui/control.h"
#include "game/front/library_frame.h"
#include "game/front/library_rows.h"
#include "game/kit/screen.h"

namespace engine {
class AudioPlayer;
class Button;
class SaveFileDialog;
}  // namespace engine

namespace game {

class SoundLibrary : public engine::Control, public Screen {
public:
    static constexpr std::string_view ARCHIVE = "resources/sound_library.zip";
    static constexpr std::string_view AUDIO_FOLDER = "assets/audio/";

    struct KnownSound {
        std::string_view file, name, description;
    };
    // The sounds with a name and a description of their own; any other gets its file's
    // name and "Game audio".
    static const std::vector<KnownSound>& DETAILS();
    // The entries that preview on the "Music" bus (the rest on "SFX").
    static bool is_soundtrack(std::string_view file);

    explicit SoundLibrary(const ScreenContext& context, std::string archive_path = std::string(ARCHIVE));
    ~SoundLibrary() override;

    void apply_filter(std::string_view query);
    // PREVIEW / STOP of a row.
    void toggle_preview(const std::string& file);
    void stop_preview();
    // SAVE AUDIO of a row: remembers it and opens the save dialog.
    void ask_to_save(const std::string& file);
    void save_audio(const std::string& path);
    void open_extras_page();

    const std::string& selected_file() const { return selected_file_; }
    const std::string& playing_file() const { return playing_file_; }
    bool music_was_paused() const { return music_was_paused_; }
    std::vector<std::string> row_files() const;
    std::vector<std::string> shown_files() const;
    // The row's display name and its PREVIEW/STOP button.
    std::string row_name(std::string_view file) const;
    engine::Button* preview_button(std::string_view file) const;
    engine::Button* save_button(std::string_view file) const;
    engine::AudioPlayer& player() const { return *player_; }
    std::string status_text() const;

    const LibraryFrame& frame() const { return frame_; }
    engine::Button* extras_button() const { return extras_button_; }
    engine::SaveFileDialog* save_dialog() const { return dialog_.get(); }

    // Closes the save dialog when it shows; else stops any preview and asks to go back.

protected:
    void on_back() override;
    void on_ready() override;
    void on_exit_tree() override;
    void process(double dt_sec) override;

private:
    struct RowDetails {
        std::string name;
        engine::Button* preview = nullptr;
        engine::Button* save = nullptr;
    };
    void build_rows();
    const LibraryRows<RowDetails>::Row* row_of(std::string_view file) const { return rows_.find(file); }
    void set_music_paused(bool paused);

    std::string archive_path_;
    std::optional<engine::ZipArchive> archive_;
    LibraryRows<RowDetails> rows_;
    std::string selected_file_;
    std::string playing_file_;
    bool music_was_paused_ = false;
    LibraryFrame frame_;
    engine::Control* list_ = nullptr;
    engine::AudioPlayer* player_ = nullptr;
    engine::Button* extras_button_ = nullptr;
    std::unique_ptr<engine::SaveFileDialog> dialog_;
};

}  // namespace game
