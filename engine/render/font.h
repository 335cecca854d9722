// Fonts by file or by system family (fontconfig), with a fallback face for every
// character the chosen face lacks. Needs no window: text measures headless.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

struct _TTF_Font;

namespace engine {

class Content;
class Font;
using FontPtr = std::shared_ptr<const Font>;

class Font {
public:
    // A font file at a pixel size; nullptr, with one warning, when it cannot be opened.
    static FontPtr from_file(const std::string& path, int size_px, bool bold = false);
    // A packaged font ("assets/fonts/title" finds title.ttf or title.otf) in the content,
    // mounted packs first; nullptr, with one warning, when missing.
    static FontPtr from_content(const Content& content, std::string_view path, int size_px, bool bold = false);
    // The file name from_content opens for a packaged font ("" when missing): a path on disk,
    // or the pack and entry of a font read out of a pack.
    static std::string content_file(const Content& content, std::string_view path);
    // The best installed face for a family name ("Noto Sans", "serif"), through fontconfig.
    static FontPtr from_family(const std::string& family, int size_px, bool bold = false);
    // The default interface face: the one set_default_faces named, else the system's "Noto Sans".
    static FontPtr default_font(int size_px, bool bold = false);
    // Font files (as from_file takes them) of the default face and its bold; an empty bold
    // emboldens the regular face. Empty names go back to the system's face.
    static void set_default_faces(std::string regular, std::string bold);

    // The faces tried, in order, for a character a face lacks, before any system face
    // (fontconfig comes last, for what none of them has). Empty by default.
    static void set_fallback_chain(std::vector<std::string> files);
    static std::vector<std::string> fallback_chain();
    // The first face of the chain that has c, at this size; nullptr when none has it.
    static FontPtr chain_face_for(char32_t c, int size_px, bool bold = false);

    // Closes every face no font handed out is held for any more (the fonts of a screen left);
    // such a font is opened again when asked for. Packed font files stay read. Returns the
    // faces closed.
    static std::size_t close_unused_faces();

    const std::string& path() const { return path_; }
    int size_px() const { return size_px_; }
    bool bold() const { return bold_; }
    // The same face at another size.
    FontPtr with_size(int size_px) const { return from_file(path_, size_px, bold_); }

    int ascent_px() const;
    int descent_px() const;
    int line_height_px() const;
    bool has_glyph(char32_t c) const;
    // The face that draws c: this one, else the first face of the fallback chain that has it,
    // else a system face that has it (this one when none does).
    FontPtr face_for(char32_t c) const;

    // The SDL_ttf handle, with the given outline width. Owned by the font cache.
    _TTF_Font* handle(int outline_px = 0) const;
    std::string key() const;

    Font(std::string path, int size_px, bool bold, _TTF_Font* face);

private:
    std::string path_;
    int size_px_ = 16;
    bool bold_ = false;
    _TTF_Font* face_ = nullptr;
};

// The faces open right now (each size and outline is a face of its own) and the bytes of
// their font files, and of packed fonts held in memory; for reports of what holds the memory.
struct FontTally {
    std::size_t faces = 0;
    std::uint64_t file_bytes = 0;
    std::uint64_t packed_bytes = 0;
};
FontTally font_tally();

// The path fontconfig picks for a family (and optionally a character it must cover).
std::string match_font_file(const std::string& family, bool bold, char32_t must_have = 0);

}  // namespace engine
