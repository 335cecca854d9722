// Rendered text runs, packed into shared pages so many labels draw in one batch. The
// canvas that draws owns one; when its pages fill up, or a new screen is shown, it starts
// afresh, and runs already handed out keep their page alive.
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
    // The picture of one shaped run (white on clear), rendered on first use. Invalid when
    // the run cannot be rendered.
    TextureRegion get(const FontPtr& font, int outline_px, const std::string& utf8, const char* script, bool rtl);
    // A picture the caller made from runs (several layers flattened into one), kept under
    // key beside the runs. find() is invalid when none is held.
    TextureRegion find(const std::string& key) const;
    TextureRegion put(const std::string& key, Image img);
    // Runs held right now.
    std::size_t size() const { return map_.size(); }
    // Lets go of every run and page, so that the pages of a screen left are freed with it,
    // and closes the font faces nothing holds any more; the runs still shown are rendered again. Layouts that kept runs
    // of an earlier start ask again (generation tells them).
    void start_afresh();
    std::uint64_t generation() const { return generation_; }

private:
    static constexpr int PAGE_PX = 1024;
    static constexpr std::size_t MAX_PAGES = 4;
    static constexpr std::size_t MAX_ENTRIES = 20000;

    static std::optional<Image> render(const FontPtr& font, int outline_px, const std::string& utf8, const char* script,
                                       bool rtl);
    TextureRegion place(Image img, const std::string& utf8);

    std::unordered_map<std::string, TextureRegion> map_;
    std::vector<TexturePtr> pages_;
    int x_ = 0;
    int y_ = 0;
    int shelf_h_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
