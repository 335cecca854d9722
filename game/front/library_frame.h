// The frame the image and sound libraries share: the archive picture under a dark shade,
// the column of labels, the search field, a body row, the status line, the footer with
// BACK TO SETTINGS and the terms button, and the writing of an archived file to the
// place the player chose.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/io/save_file_dialog.h"
#include "engine/io/zip_archive.h"

namespace engine {
class Button;
class Content;
class Control;
class HBoxContainer;
class Label;
class LineEdit;
class Node;
class VBoxContainer;
}  // namespace engine

namespace game {

class FrontPlatform;

// The address of the extras page on the maker's web site; a setting of the build.
#ifndef GLOAMRIDE_EXTRAS_PAGE_URL
#define GLOAMRIDE_EXTRAS_PAGE_URL "https://tarnwick.games/works/gloamride.html#extras"
#endif
inline constexpr std::string_view EXTRAS_PAGE_URL = GLOAMRIDE_EXTRAS_PAGE_URL;

// The third line of both libraries.
inline constexpr std::string_view LIBRARY_NOTICE =
    "For your personal use: keep the files, play them, set them as wallpaper. Please do not sell or "
    "re-publish them.";
inline constexpr std::string_view LIBRARY_BACKDROP = "assets/backgrounds/chronicle-archive";

struct LibraryFrame {
    engine::VBoxContainer* column = nullptr;
    engine::LineEdit* search = nullptr;
    // Takes the remaining height; the library fills it.
    engine::HBoxContainer* body = nullptr;
    engine::Label* status = nullptr;
    engine::HBoxContainer* footer = nullptr;
    engine::Button* back = nullptr;
};

// Builds the frame into screen (full screen, English only, running while paused).
LibraryFrame build_library_frame(engine::Control& screen, std::string_view title, std::string_view subtitle,
                                 std::string_view placeholder);
// The libraries' button look: the menu box face, at least 210 x 64.
void style_library_button(engine::Button& button, int font_size = 24);

// Opens the library's archive from the packaged content (a loose file only: a ZIP inside
// a pack cannot be opened in place); nullopt when it is missing or unreadable.
std::optional<engine::ZipArchive> open_library_archive(const engine::Content* content, std::string_view path);

// Writes entry of archive to path. word is "image" or "audio". Returns the status line.
std::string save_archived_file(const engine::ZipArchive* archive, std::string_view entry, const std::string& path,
                               std::string_view word);

// The save dialog's settings for an archived file: its type in the filter (kind is "image"
// or "audio"), the downloads folder, and only the entry's last path component as the name,
// since the archive's folders are no place on the player's disk.
engine::SaveDialogOptions library_save_options(const FrontPlatform* platform, std::string_view entry,
                                               std::string_view title, std::string_view kind);
// Opens the extras page in the browser; when no browser opens (or there is no platform),
// says where it is in status.
void open_library_extras_page(const FrontPlatform* platform, engine::Label& status);

// The status line of a library whose archive is missing: what is missing, then where the
// fallback button leads. pack is "art" or "music".
std::string missing_archive_status(std::string_view library, std::string_view pack);

}  // namespace game
