/*
 * Lays queued pictures out on atlas pages and records where each one landed. add() only stores a
 * picture; pack() plans all positions, sizes each page to what it holds, copies the pictures in
 * and then builds the textures and regions. Index i means the same picture in items_, placed and
 * regions_, whatever the order of placing. Pictures stay queued, so another pack() starts over
 * with all of them, and region() knows a picture added later only after that.
 */
#include "engine/render/atlas.h"

#include <algorithm>
#include <numeric>

namespace engine {

std::size_t AtlasPacker::add(Image image, std::string name) {
    items_.push_back({std::move(image), std::move(name)});
    return items_.size() - 1;
}

void AtlasPacker::pack() {
    pages_.clear();
    regions_.assign(items_.size(), {});
    std::vector<std::size_t> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return items_[a].image.height > items_[b].image.height; });

    struct Placement {
        std::size_t page;
        int x, y;
    };
    std::vector<Placement> placed(items_.size());
    std::vector<Vec2> page_extent;  // used width/height per page, to crop the pages
    int page = -1, x = 0, y = 0, shelf_h = 0;
    const auto new_page = [&] {
        ++page;
        x = y = shelf_h = 0;
        page_extent.push_back({});
    };
    for (std::size_t idx : order) {
        const Image& img = items_[idx].image;
        // With a page of 100 and padding 1, pictures of 60x40, 50x30 and 30x20 land at (0,0),
        // (0,41) and (51,41): 61+51 is over 100, so the second opens a new shelf. The page is then
        // cropped to 81x71.
        const int w = img.width + padding_, h = img.height + padding_;
        if (img.width > page_size_ || img.height > page_size_) {
            // An oversized picture goes alone on its own page.
            new_page();
            placed[idx] = {static_cast<std::size_t>(page), 0, 0};
            page_extent.back() = {static_cast<double>(img.width), static_cast<double>(img.height)};
            page = -1 + static_cast<int>(page_extent.size());
            // The next picture must not share the oversized page, so another is opened at once.
            new_page();
            continue;
        }
        if (page < 0) new_page();
        if (x + w > page_size_) {
            x = 0;
            y += shelf_h;
            shelf_h = 0;
        }
        // A picture as tall as the page overshoots by its padding and gets a fresh page. It fits
        // there, since padding only matters towards a neighbour.
        if (y + h > page_size_) new_page();
        placed[idx] = {static_cast<std::size_t>(page), x, y};
        Vec2& ext = page_extent[static_cast<std::size_t>(page)];
        ext.x = std::max(ext.x, static_cast<double>(x + img.width));
        ext.y = std::max(ext.y, static_cast<double>(y + img.height));
        x += w;
        shelf_h = std::max(shelf_h, h);
    }
    std::vector<Image> images;
    for (const Vec2& ext : page_extent)
        images.emplace_back(std::max(1, static_cast<int>(ext.x)), std::max(1, static_cast<int>(ext.y)));
    for (std::size_t i = 0; i < items_.size(); ++i)
        images[placed[i].page].blit(items_[i].image, placed[i].x, placed[i].y);
    // Pages that stayed empty (a fresh page opened after an oversized picture) are dropped.
    std::vector<std::size_t> remap(images.size(), 0);
    std::vector<bool> used(images.size(), false);
    for (const auto& p : placed) used[p.page] = true;
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!used[i]) continue;
        // Turns a planned page number into its place in pages_: if page 0 stayed empty, page 1
        // becomes 0.
        remap[i] = pages_.size();
        pages_.push_back(
            std::make_shared<Texture>(std::move(images[i]), "atlas_page_" + std::to_string(pages_.size())));
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Image& img = items_[i].image;
        regions_[i] = {pages_[remap[placed[i].page]],
                       Rect2{static_cast<double>(placed[i].x), static_cast<double>(placed[i].y),
                             static_cast<double>(img.width), static_cast<double>(img.height)}};
    }
}

}  // namespace engine
