#include "engine/render/text_run_cache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

namespace {
constexpr int FIRST_PAGE_PX = 512;

std::uint64_t next_generation() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}
}  // namespace

TextRunCache::TextRunCache() : generation_(next_generation()) {}

TextRunCache::TextRunCache(TextRunCache&& other) noexcept : generation_(next_generation()) { *this = std::move(other); }

TextRunCache& TextRunCache::operator=(TextRunCache&& other) noexcept {
    if (this == &other) return *this;
    map_ = std::move(other.map_);
    pages_ = std::move(other.pages_);
    x_ = other.x_;
    y_ = other.y_;
    shelf_h_ = other.shelf_h_;
    generation_ = other.generation_;
    other.map_.clear();
    other.pages_.clear();
    other.x_ = other.y_ = other.shelf_h_ = 0;
    other.generation_ = next_generation();
    const auto uploaded = [](const TexturePtr& page) { return page->gpu_only(); };
    if (std::any_of(pages_.begin(), pages_.end(), uploaded)) start_afresh();
    return *this;
}

TextureRegion TextRunCache::get(const FontPtr& font, int outline_px, const std::string& utf8, const char* script,
                                bool rtl) {
    const std::string key = font->key() + "/" + std::to_string(outline_px) + "/" + script + (rtl ? "<" : ">") + utf8;
    if (auto it = map_.find(key); it != map_.end()) return it->second.region;
    std::optional<Image> img = render(font, outline_px, utf8, script, rtl);
    TextureRegion region;
    if (img) region = place(std::move(*img), utf8);
    keep(key, region, {});
    return region;
}

TextureRegion TextRunCache::find(const std::string& key, Vec2* origin) const {
    const auto it = map_.find(key);
    if (it == map_.end()) return {};
    if (origin) *origin = it->second.origin;
    return it->second.region;
}

TextureRegion TextRunCache::put(const std::string& key, Image img, Vec2 origin) {
    const TextureRegion region = place(std::move(img), key);
    keep(key, region, origin);
    return region;
}

void TextRunCache::keep(const std::string& key, const TextureRegion& region, Vec2 origin) {
    // Runs that took no page room (failed or too large) could pile up: start afresh.
    if (map_.size() >= MAX_ENTRIES) map_.clear();
    map_[key] = Entry{region, origin};
}

std::optional<Image> TextRunCache::render(const FontPtr& font, int outline_px, const std::string& utf8,
                                          const char* script, bool rtl) {
    TTF_Font* f = font->handle(outline_px);
    TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, script);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surf);
    if (!rgba) return std::nullopt;
    Image img(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(img.pixel(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return img;
}

void TextRunCache::start_afresh() {
    pages_.clear();
    map_.clear();
    x_ = y_ = shelf_h_ = 0;
    generation_ = next_generation();
    // The faces of the text let go with the pages, such as a screen left's, close too.
    Font::close_unused_faces();
}

TextureRegion TextRunCache::place(Image img, const std::string& utf8) {
    const int w = img.width, h = img.height;
    if (w + 1 > PAGE_PX || h + 1 > PAGE_PX) {
        auto own = std::make_shared<Texture>(std::move(img), "text:" + utf8);
        return {own, {}};
    }
    // A fresh start's first page is small: most screens' labels fit in it, and their first frame
    // then fills and uploads a quarter of a full page. The pages after it are full size.
    const int page_px = pages_.empty() ? 0 : pages_.back()->width();
    if (!pages_.empty() && x_ + w + 1 > page_px) {
        x_ = 0;
        y_ += shelf_h_;
        shelf_h_ = 0;
    }
    if (pages_.empty() || y_ + h + 1 > page_px || x_ + w + 1 > page_px) {
        // The small first page does not count against the limit, so that the cache holds as much as
        // MAX_PAGES full pages: a screen whose labels fill nearly that much would otherwise start
        // afresh, and render every run again, every frame.
        const bool small_first = !pages_.empty() && pages_.front()->width() < PAGE_PX;
        if (pages_.size() >= MAX_PAGES + (small_first ? 1 : 0)) start_afresh();
        const bool fits_first = w + 1 <= FIRST_PAGE_PX && h + 1 <= FIRST_PAGE_PX;
        const int side = pages_.empty() && fits_first ? FIRST_PAGE_PX : PAGE_PX;
        pages_.push_back(std::make_shared<Texture>(Image(side, side), "text_page"));
        pages_.back()->keep_on_gpu_only();
        x_ = y_ = shelf_h_ = 0;
    }
    const TexturePtr& page = pages_.back();
    page->put_pixels(std::move(img), x_, y_);
    const TextureRegion region{
        page, Rect2{static_cast<double>(x_), static_cast<double>(y_), static_cast<double>(w), static_cast<double>(h)}};
    x_ += w + 1;
    shelf_h_ = std::max(shelf_h_, h + 1);
    return region;
}

}  // namespace engine
