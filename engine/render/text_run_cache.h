// Rendered text runs, packed into shared pages so many labels draw in one batch. The
// canvas that draws owns one; when its pages fill up, or a new screen is shown, it starts
// afresh, and runs already handed out keep their page alive. A page's pixels live only on
// the GPU once a window's canvas has uploaded it (Texture::keep_on_gpu_only): runs put on it
// afterwards are sent alone. Until then, and for a canvas that never uploads, a page keeps
// its memory copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/texture.h"

namespace engine {

class TextRunCache {
public:
    TextRunCache();
    // Hands the runs over to another canvas (the first frame drawn ahead on a worker to the
    // window's). Pages already uploaded live only in the context that uploaded them, so a
    // cache moved with such pages starts afresh instead of handing them on.
    TextRunCache(TextRunCache&& other) noexcept;
    TextRunCache& operator=(TextRunCache&& other) noexcept;
    TextRunCache(const TextRunCache&) = delete;
    TextRunCache& operator=(const TextRunCache&) = delete;

    // The picture of one shaped run (white on clear), rendered on first use. Invalid when
    // the run cannot be rendered.
    TextureRegion get(const FontPtr& font, int outline_px, const std::string& utf8, const char* script, bool rtl);
    // The same picture rendered for the caller alone, placed in no page; nothing when the run
    // cannot be rendered.
    static std::optional<Image> render(const FontPtr& font, int outline_px, const std::string& utf8, const char* script,
                                       bool rtl);
    // A picture the caller made from runs (several layers flattened into one), kept under
    // key beside the runs, with the place it is drawn at (origin). find() is invalid when
    // none is held.
    TextureRegion find(const std::string& key, Vec2* origin = nullptr) const;
    TextureRegion put(const std::string& key, Image img, Vec2 origin = {});
    // Runs held right now.
    std::size_t size() const { return map_.size(); }
    // Lets go of every run and page, so that the pages of a screen left are freed with it,
    // and closes the font faces nothing holds any more; the runs still shown are rendered again. Layouts that kept runs
    // of an earlier start ask again (generation tells them). Generations are never reused, by
    // this cache or any other, so runs kept from a cache gone (a window's canvas made anew, say,
    // at the old one's address) are asked for again too.
    void start_afresh();
    std::uint64_t generation() const { return generation_; }

private:
    static constexpr int PAGE_PX = 1024;
    static constexpr std::size_t MAX_PAGES = 4;
    static constexpr std::size_t MAX_ENTRIES = 20000;

    TextureRegion place(Image img, const std::string& utf8);
    void keep(const std::string& key, const TextureRegion& region, Vec2 origin);

    struct Entry {
        TextureRegion region;
        Vec2 origin;
    };
    std::unordered_map<std::string, Entry> map_;
    std::vector<TexturePtr> pages_;
    int x_ = 0;
    int y_ = 0;
    int shelf_h_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
