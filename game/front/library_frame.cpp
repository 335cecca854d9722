/*
 * Builds the controls two library screens have in common and does their archive and file work. The
 * builder hangs everything under the given screen and returns plain pointers to the parts the
 * library goes on to fill. The other functions keep no state between calls: they open the archive,
 * copy one entry to disk, prepare the save dialog and open the extras page. Failures come back as
 * an empty optional or as a sentence for the status line.
 */
#include "game/front/library_frame.h"

#include <fmt/format.h>

#include <array>
#include <fstream>

#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/ui_draw.h"
#include "game/front/library_names.h"
#include "game/kit/field_guide_style.h"
#include "game/services/front_platform.h"

namespace game {

namespace {

// The label fills the column's width and wraps at words, so long notices and error messages grow
// downwards. The reference lets the caller name it or keep it.
engine::Label& add_label(engine::VBoxContainer& column, std::string_view text, int size) {
    auto& label = column.add_child<engine::Label>(std::string(text));
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", field_guide_style::GOLD);
    label.set_autowrap(engine::Autowrap::Word);
    label.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    return label;
}

}  // namespace

void style_library_button(engine::Button& button, int font_size) {
    field_guide_style::button(button, font_size);
    const engine::Vec2 min = button.custom_minimum_size();
    // Raises each side separately and never shrinks what the style has set: 180 x 70 becomes 210 x
    // 70.
    button.set_custom_minimum_size({std::max(min.x, 210.0), std::max(min.y, 64.0)});
}

LibraryFrame build_library_frame(engine::Control& screen, std::string_view title, std::string_view subtitle,
                                 std::string_view placeholder) {
    screen.set_process_mode(engine::ProcessMode::Always);
    screen.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    screen.set_auto_translate(engine::AutoTranslate::Disabled);

    auto& backdrop = screen.add_child<engine::TextureRect>("Backdrop");
    backdrop.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The picture's own size must not become the least size of the screen; it is scaled to cover
    // the area instead.
    backdrop.set_ignore_texture_size(true);
    backdrop.set_stretch_mode(engine::TextureStretch::KeepAspectCovered);
    // Backdrop and shade let the mouse through, since they span the whole screen.
    backdrop.set_mouse_filter(engine::MouseFilter::Ignore);
    // The texture is fetched here for its size. Without it the backdrop stays empty and the shade
    // is still laid over it.
    if (engine::TexturePtr picture = engine::ui_texture(screen, LIBRARY_BACKDROP))
        backdrop.set_texture(std::string(LIBRARY_BACKDROP), picture->size());
    // At 0.72 opacity a little over a quarter of the picture shows through, which keeps the gold
    // text readable.
    auto& shade = screen.add_child<engine::ColorRect>(engine::Color{0.04, 0.03, 0.02, 0.72}, "Shade");
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    shade.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& margin = screen.add_child<engine::MarginContainer>("Margin");
    margin.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    margin.set_margin_all(64);
    // The pointers own nothing: the controls belong to the screen's tree, and the frame must not
    // be used after they are gone.
    LibraryFrame frame;
    frame.column = &margin.add_child<engine::VBoxContainer>("Layout");
    frame.column->add_theme_constant_override("separation", 20);
    add_label(*frame.column, title, 48).set_name("Title");
    add_label(*frame.column, subtitle, 28).set_name("Subtitle");
    add_label(*frame.column, LIBRARY_NOTICE, 24).set_name("Notice");

    frame.search = &frame.column->add_child<engine::LineEdit>("Search");
    frame.search->add_theme_font_size_override("font_size", 28);
    frame.search->set_placeholder(std::string(placeholder));
    frame.search->set_h_size_flags(engine::size_flags::EXPAND_FILL);

    frame.body = &frame.column->add_child<engine::HBoxContainer>("Body");
    frame.body->set_v_size_flags(engine::size_flags::EXPAND_FILL);
    frame.body->add_theme_constant_override("separation", 20);

    // The order of adding is the order down the column, so the status line sits between body and
    // footer. It starts empty.
    frame.status = &add_label(*frame.column, "", 24);
    frame.status->set_name("Status");

    frame.footer = &frame.column->add_child<engine::HBoxContainer>("Footer");
    frame.footer->add_theme_constant_override("separation", 20);
    frame.back = &frame.footer->add_child<engine::Button>("BACK TO SETTINGS", "BackButton");
    style_library_button(*frame.back);
    return frame;
}

std::optional<engine::ZipArchive> open_library_archive(const engine::Content* content, std::string_view path) {
    if (!content) return std::nullopt;
    static const std::array<std::string, 1> ZIP = {".zip"};
    std::string_view stem = path;
    // The lookup takes the name and the ending apart, so "resources/image_library.zip" is asked
    // for as "resources/image_library" plus ".zip". A path given without the ending works as well.
    if (stem.ends_with(".zip")) stem.remove_suffix(4);
    const auto where = content->resolve(stem, ZIP);
    if (!where || where->source == engine::Content::Location::Source::Pack) return std::nullopt;
    return engine::ZipArchive::open(where->file);
}

std::string save_archived_file(const engine::ZipArchive* archive, std::string_view entry, const std::string& path,
                               std::string_view word) {
    if (!archive || entry.empty() || !archive->contains(entry))
        return fmt::format("Could not find the original {}.", word);
    // The entry is read whole before the target is opened, because opening empties an existing
    // file; a failed read thus leaves the player's file as it was. An entry of no bytes counts as
    // failed.
    const auto bytes = archive->read(entry);
    if (!bytes || bytes->empty()) return fmt::format("Could not read the {}. Please try again.", word);
    // Binary mode keeps line-end bytes from being altered on Windows.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return "Could not save here. Please choose another folder.";
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    // Pushes the buffered bytes out now, so that a full disk shows in the stream state read next.
    // Closing can fail too and is checked after it.
    out.flush();
    const bool ok = static_cast<bool>(out);
    out.close();
    if (!ok || out.fail()) return "Could not finish saving. Please choose another folder.";
    return fmt::format("Saved to {}", path);
}

std::string missing_archive_status(std::string_view library, std::string_view pack) {
    return fmt::format(
        "The {} library is not packaged in this build.\nThe button below opens the free {} pack on {} in "
        "your browser.",
        library, pack, library_names::host_of(EXTRAS_PAGE_URL));
}

engine::SaveDialogOptions library_save_options(const FrontPlatform* platform, std::string_view entry,
                                               std::string_view title, std::string_view kind) {
    // For "art/Fox.png" the filter is "*.png", its label "PNG" followed by the kind, and the
    // offered name "Fox.png". Without a platform the start folder keeps its default.
    const std::string ext(library_names::extension(entry));
    engine::SaveDialogOptions options;
    options.title = std::string(title);
    options.filter_pattern = "*." + ext;
    options.filter_name = library_names::upper(ext) + " " + std::string(kind);
    if (platform) options.start_dir = platform->os().downloads_dir();
    options.default_name = std::string(library_names::file_name(entry));
    return options;
}

void open_library_extras_page(const FrontPlatform* platform, engine::Label& status) {
    // A null platform and a failed open both fall through to the message; on success the status
    // line keeps its text.
    if (platform && platform->os().open_url(EXTRAS_PAGE_URL)) return;
    status.set_text(
        fmt::format("Could not open a browser. The address is {}", library_names::without_scheme(EXTRAS_PAGE_URL)));
}

}  // namespace game
