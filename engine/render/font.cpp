/*
 * Opens SDL_ttf faces and hands them out as shared Font objects, both cached in one store for the
 * whole process. Requests by family, content name or default face are first reduced to a file name
 * and then end in from_file, which caches by path, size and weight. A Font holds a bare pointer to
 * a face the store owns, so a face has to outlive its Fonts; close_unused_faces keeps to that by
 * looking at the shared counts before it closes anything.
 */
#include "engine/render/font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/io/content.h"

namespace engine {

namespace {

struct FaceCloser {
    void operator()(TTF_Font* f) const {
        if (f) TTF_CloseFont(f);
    }
};
using FaceHandle = std::unique_ptr<TTF_Font, FaceCloser>;

// A face opened stays open while a font handed out for it lives, and until
// close_unused_faces runs after it has gone.
struct FontStore {
    std::map<std::string, FaceHandle> faces;  // key + outline
    std::map<std::string, std::weak_ptr<const Font>> fonts;
    std::map<std::string, std::shared_ptr<const Font>> keep;  // fonts stay cached
    // Keyed by family, plus "#b" for bold. An empty path records a failed match, so fontconfig is
    // asked once for each key.
    std::unordered_map<std::string, std::string> family_paths;
    // The file that draws a character some face lacked; empty when no face was found for it.
    std::map<char32_t, std::string> fallback_paths;
    std::vector<std::string> chain;
    std::string default_regular;
    std::string default_bold;
    // File paths, content names and family keys share this map; a true entry silences further
    // warnings for that name.
    std::map<std::string, bool> warned;
    // Fonts read out of packs, by the name their Font carries; kept while their faces are open.
    std::map<std::string, std::string> packed_bytes;
    // Where a content font was found, by the content's roots and mounted packs and the name
    // asked for: every label asks for its font each time it measures itself, and finding it
    // again looked at the disk for each folder and extension.
    std::unordered_map<std::string, std::string> content_files;
    bool ttf_ready = false;
};

FontStore& store() {
    static FontStore s;
    if (!s.ttf_ready) {
        if (TTF_WasInit() == 0 && TTF_Init() != 0)
            spdlog::warn("Font: could not start the text system — {}", TTF_GetError());
        // Set even when the start failed, so it is tried, and warned about, once.
        s.ttf_ready = true;
    }
    return s;
}

TTF_Font* open_face(const std::string& path, int size_px, bool bold, int outline_px) {
    FontStore& s = store();
    const std::string key = path + "#" + std::to_string(size_px) + (bold ? "b" : "") + "/" + std::to_string(outline_px);
    if (auto it = s.faces.find(key); it != s.faces.end()) return it->second.get();
    TTF_Font* f = nullptr;
    if (auto packed = s.packed_bytes.find(path); packed != s.packed_bytes.end()) {
        // SDL reads straight from the stored string without copying it, so the packed_bytes entry
        // must stay in place while the face is open. Map entries do not move when others are
        // added. The 1 passed below makes SDL_ttf free the reader together with the font.
        SDL_RWops* rw = SDL_RWFromConstMem(packed->second.data(), static_cast<int>(packed->second.size()));
        f = rw ? TTF_OpenFontRW(rw, 1, size_px) : nullptr;
    } else {
        f = TTF_OpenFont(path.c_str(), size_px);
    }
    if (!f) return nullptr;
    // Style and outline are state of the face itself, so each weight and outline width needs a
    // face, and a key, of its own.
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline_px > 0) TTF_SetFontOutline(f, outline_px);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    TTF_Font* raw = f;
    s.faces.emplace(key, FaceHandle(f));
    return raw;
}

}  // namespace

FontTally font_tally() {
    FontStore& s = store();
    FontTally t;
    t.faces = s.faces.size();
    std::set<std::string> files;
    // Cutting at the last '#' keeps a path that contains one: "a#1.ttf#16b/0" gives "a#1.ttf". The
    // set counts a file open at several sizes once.
    for (const auto& [key, face] : s.faces) files.insert(key.substr(0, key.rfind('#')));
    for (const std::string& f : files) {
        // A packed name is no path on disk; its bytes are added from packed_bytes below.
        if (auto packed = s.packed_bytes.find(f); packed != s.packed_bytes.end()) continue;
        std::error_code ec;
        const auto size = std::filesystem::file_size(f, ec);
        if (!ec) t.file_bytes += size;
    }
    for (const auto& [name, bytes] : s.packed_bytes) t.packed_bytes += bytes.size();
    return t;
}

std::size_t Font::close_unused_faces() {
    FontStore& s = store();
    // A font only the store holds is used by nothing: no text, no layout, no measure.
    std::set<std::string> used;
    // This pass must come before the faces are closed: it drops the unheld Fonts, whose face
    // pointers would otherwise dangle in the cache.
    for (auto it = s.keep.begin(); it != s.keep.end();) {
        if (it->second.use_count() > 1) {
            used.insert(it->first);
            ++it;
        } else {
            it = s.keep.erase(it);
        }
    }
    std::size_t closed = 0;
    for (auto it = s.faces.begin(); it != s.faces.end();) {
        // key "path#size[b]/outline": the font's key, then the outline width.
        const std::string font_key = it->first.substr(0, it->first.rfind('/'));
        // "title.ttf#24b/2" is looked up as "title.ttf#24b", the key from_file made, so outlined
        // faces stay open as long as their font is held.
        if (used.count(font_key)) {
            ++it;
        } else {
            it = s.faces.erase(it);
            ++closed;
        }
    }
    return closed;
}

std::string match_font_file(const std::string& family, bool bold, char32_t must_have) {
    static std::once_flag once;
    std::call_once(once, [] { FcInit(); });
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pat) return {};
    if (bold) FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcCharSet* cs = nullptr;
    // A must_have of 0 asks for no particular character.
    if (must_have) {
        cs = FcCharSetCreate();
        FcCharSetAddChar(cs, must_have);
        FcPatternAddCharSet(pat, FC_CHARSET, cs);
    }
    // Both substitutions have to run before the match: they apply the user's configuration and
    // fill in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    std::string path;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcChar8* file = nullptr;
        FcCharSet* have = nullptr;
        // Fontconfig returns the nearest font even when it lacks the character, so the coverage is
        // checked on the match itself.
        const bool covers = !must_have || (FcPatternGetCharSet(match, FC_CHARSET, 0, &have) == FcResultMatch &&
                                           FcCharSetHasChar(have, must_have));
        // Only TrueType/OpenType outlines; SDL_ttf cannot read bitmap collections well.
        if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<const char*>(file);
        // The file string and character set belong to the match, so the path was copied out before
        // this.
        FcPatternDestroy(match);
    }
    if (cs) FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
    return path;
}

Font::Font(std::string path, int size_px, bool bold, TTF_Font* face)
    : path_(std::move(path)), size_px_(size_px), bold_(bold), face_(face) {}

FontPtr Font::from_file(const std::string& path, int size_px, bool bold) {
    FontStore& s = store();
    // Clamped before the key is made, so sizes 0 and 1 share one entry and the key agrees with
    // Font::key.
    size_px = std::clamp(size_px, 1, 512);
    const std::string key = path + "#" + std::to_string(size_px) + (bold ? "b" : "");
    if (auto it = s.keep.find(key); it != s.keep.end()) return it->second;
    TTF_Font* face = open_face(path, size_px, bold, 0);
    if (!face) {
        // A failed open is not cached: later calls try the file again, but without another
        // warning.
        if (!s.warned[path]) spdlog::warn("Font: could not open font file '{}'", path);
        s.warned[path] = true;
        return nullptr;
    }
    auto font = std::make_shared<const Font>(path, size_px, bold, face);
    s.keep[key] = font;
    return font;
}

std::string Font::content_file(const Content& content, std::string_view path) {
    // A collection (.ttc) opens at its first face.
    static const std::vector<std::string> EXTENSIONS = {".ttf", ".otf", ".ttc"};
    FontStore& s = store();
    // A pack mounted or let go, or other roots, find the font anew; a font not found is
    // looked for again the next time.
    std::string where = content.content_dir().string() + '\n' + content.generated_dir().string();
    // The order of the packs is part of the key, so the same packs listed in another order are
    // looked up anew.
    for (const auto& pack : content.mounted_packs()) where += '\n' + pack.string();
    where += '\n';
    where += path;
    if (auto it = s.content_files.find(where); it != s.content_files.end()) return it->second;
    const auto found = content.resolve(path, EXTENSIONS);
    if (!found) {
        const std::string key(path);
        if (!s.warned[key]) spdlog::warn("Font: no font '{}' in the content", key);
        s.warned[key] = true;
        return {};
    }
    if (found->source != Content::Location::Source::Pack) return s.content_files[where] = found->file.string();
    // A packed font opens from its bytes; the pack and entry name it.
    const std::string name = found->file.string() + "!" + found->name;
    // open_face finds the bytes by this same name, passed to it as the path. Bytes already read
    // are reused when different roots or packs lead to the same entry.
    if (!s.packed_bytes.count(name)) {
        auto bytes = content.read(*found);
        if (!bytes) return {};
        s.packed_bytes.emplace(name, std::move(*bytes));
    }
    return s.content_files[where] = name;
}

FontPtr Font::from_content(const Content& content, std::string_view path, int size_px, bool bold) {
    const std::string file = content_file(content, path);
    return file.empty() ? nullptr : from_file(file, size_px, bold);
}

FontPtr Font::default_font(int size_px, bool bold) {
    FontStore& s = store();
    if (s.default_regular.empty()) return from_family("Noto Sans", size_px, bold);
    // The bold file already has bold shapes, so it is opened without the synthetic style; without
    // such a file the regular one is emboldened.
    if (bold && !s.default_bold.empty()) return from_file(s.default_bold, size_px, false);
    return from_file(s.default_regular, size_px, bold);
}

void Font::set_default_faces(std::string regular, std::string bold) {
    FontStore& s = store();
    s.default_regular = std::move(regular);
    // A bold without a regular face is dropped.
    s.default_bold = s.default_regular.empty() ? std::string() : std::move(bold);
}

void Font::set_fallback_chain(std::vector<std::string> files) {
    FontStore& s = store();
    s.chain = std::move(files);
    // Remembered answers came from the old chain and could pass over a file that now comes first.
    s.fallback_paths.clear();
}

std::vector<std::string> Font::fallback_chain() { return store().chain; }

FontPtr Font::chain_face_for(char32_t c, int size_px, bool bold) {
    // A file that cannot be opened is skipped. Those opened on the way stay cached until
    // close_unused_faces.
    for (const std::string& file : store().chain)
        if (FontPtr f = from_file(file, size_px, bold); f && f->has_glyph(c)) return f;
    return nullptr;
}

FontPtr Font::from_family(const std::string& family, int size_px, bool bold) {
    FontStore& s = store();
    const std::string fam_key = family + (bold ? "#b" : "");
    auto it = s.family_paths.find(fam_key);
    if (it == s.family_paths.end()) it = s.family_paths.emplace(fam_key, match_font_file(family, bold)).first;
    if (it->second.empty()) {
        if (!s.warned[fam_key]) spdlog::warn("Font: no installed font for family '{}'", family);
        s.warned[fam_key] = true;
        return nullptr;
    }
    // A real bold face needs no synthetic emboldening.
    const bool synthetic_bold = bold && it->second.find("Bold") == std::string::npos;
    // The file path decides: "NotoSans-Bold.ttf" is used as it is, while "DejaVuSans.ttf" is
    // emboldened when bold is asked for.
    return from_file(it->second, size_px, synthetic_bold);
}

int Font::ascent_px() const { return TTF_FontAscent(face_); }
// SDL_ttf gives the descent as a negative offset from the baseline; -5 becomes 5 here.
int Font::descent_px() const { return -TTF_FontDescent(face_); }
int Font::line_height_px() const { return TTF_FontLineSkip(face_); }
bool Font::has_glyph(char32_t c) const { return TTF_GlyphIsProvided32(face_, static_cast<Uint32>(c)) != 0; }

FontPtr Font::face_for(char32_t c) const {
    // Control characters never start a fallback search. Going through from_file yields the shared
    // pointer that callers hold.
    if (c < 0x20 || has_glyph(c)) return from_file(path_, size_px_, bold_);
    FontStore& s = store();
    // Which file has c does not depend on the size or the weight, so one look-up serves all.
    auto it = s.fallback_paths.find(c);
    if (it == s.fallback_paths.end()) {
        // Only the path of this regular-weight face is remembered; the face returned is opened
        // below at this font's own size and weight.
        const FontPtr packaged = chain_face_for(c, size_px_);
        it = s.fallback_paths.emplace(c, packaged ? packaged->path() : match_font_file("sans-serif", false, c)).first;
    }
    if (it->second.empty() || it->second == path_) return from_file(path_, size_px_, bold_);
    FontPtr fb = from_file(it->second, size_px_, bold_);
    return fb ? fb : from_file(path_, size_px_, bold_);
}

TTF_Font* Font::handle(int outline_px) const {
    if (outline_px <= 0) return face_;
    TTF_Font* f = open_face(path_, size_px_, bold_, outline_px);
    // When the outlined face cannot be opened, the caller gets the plain one.
    return f ? f : face_;
}

// Must stay in the form from_file builds.
std::string Font::key() const { return path_ + "#" + std::to_string(size_px_) + (bold_ ? "b" : ""); }

}  // namespace engine
