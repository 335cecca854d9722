// Packs many small pictures into a few atlas pages so they draw in one batch.
#pragma once

#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

class AtlasPacker {
public:
    explicit AtlasPacker(int page_size_px = 2048, int padding_px = 1)
        : page_size_(page_size_px), padding_(padding_px) {}

    // Queues a picture; returns its index for region().
    std::size_t add(Image image, std::string name = {});
    // Places every queued picture (tallest first, in shelves) and builds the pages.
    // Pictures larger than a page get a page of their own.
    void pack();

    std::size_t page_count() const { return pages_.size(); }
    const TexturePtr& page(std::size_t i) const { return pages_[i]; }
    // Where picture i landed (valid after pack()).
    const TextureRegion& region(std::size_t i) const { return regions_[i]; }
    const std::string& name(std::size_t i) const { return items_[i].name; }
    std::size_t size() const { return items_.size(); }

private:
    struct Item {
        Image image;
        std::string name;
    };
    int page_size_;
    int padding_;
    std::vector<Item> items_;
    std::vector<TexturePtr> pages_;
    std::vector<TextureRegion> regions_;
};

}  // namespace engine
