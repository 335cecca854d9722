// The image library: lists the pictures of the packaged art archive, previews the one
// chosen and saves its original file where the player picks. Opened beside the settings.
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
class Button;
class Label;
class SaveFileDialog;
class TextureRect;
}  // namespace engine

namespace game {

class ImageLibrary : public engine::Control, public Screen {
public:
    static constexpr std::string_view ARCHIVE = "resources/image_library.zip";

    explicit ImageLibrary(const ScreenContext& context, std::string archive_path = std::string(ARCHIVE));
    ~ImageLibrary() override;

    // Shows the rows whose path or caption holds the query (all for a blank one), keeps
    // the selection when its row is still shown, else selects the first shown row.
    void apply_filter(std::string_view query);
    // Selects the row of path ("" for none) and previews its picture.
    void select_image(const std::string& path);
    // Opens the save dialog for the selected image.
    void save_selected();
    // Writes the selected image's archived bytes to path; reports on the status line.
    void save_image(const std::string& path);
    // Hands the extras page to the browser.
    void open_extras_page();

    const std::string& selected_file() const { return selected_file_; }
    // Archive paths of the rows, in archive order, and which are shown.
    std::vector<std::string> row_paths() const;
    std::vector<std::string> shown_paths() const;
    engine::Button* row_button(std::string_view path) const;
    std::string status_text() const;
    std::string info_text() const;
    bool archive_open() const { return archive_.has_value(); }
    bool previewing() const;

    const LibraryFrame& frame() const { return frame_; }
    engine::Button* save_button() const { return save_button_; }
    // The fallback button of a build without the archive; null otherwise.
    engine::Button* extras_button() const { return extras_button_; }
    engine::SaveFileDialog* save_dialog() const { return dialog_.get(); }

    // BACK TO SETTINGS, Esc and the system back request: closes the save dialog when it
    // shows, else asks to go back.

protected:
    void on_back() override;
    void on_ready() override;
    void on_exit_tree() override;
    void process(double dt_sec) override;

private:
    struct RowDetails {
        std::string caption;
        engine::Button* button = nullptr;
    };
    void build_rows();

    std::string archive_path_;
    std::optional<engine::ZipArchive> archive_;
    LibraryRows<RowDetails> rows_;
    std::string selected_file_;
    LibraryFrame frame_;
    engine::Control* list_ = nullptr;
    engine::TextureRect* preview_ = nullptr;
    engine::Label* info_ = nullptr;
    engine::Button* save_button_ = nullptr;
    engine::Button* extras_button_ = nullptr;
    std::unique_ptr<engine::SaveFileDialog> dialog_;
};

}  // namespace game
