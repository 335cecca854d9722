// Pictures: RGBA pixels kept in memory (for pixel reads and painted-area scans)
// and uploaded to the GPU by the window backend on first use. PNG and SVG loading.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Straight (not premultiplied) RGBA8 pixels, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // The same pixels packed for the GPU at 16 bits (see pack_opaque_rgb565), when a worker
    // thread packed them ahead of their upload; empty otherwise, and stale once rgba changes.
    std::vector<std::uint16_t> rgb565;
    // Frees the packed copy (once rgba changes, it shows pixels that are no more).
    void drop_packed() { std::vector<std::uint16_t>().swap(rgb565); }

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    Color color_at(int x, int y) const;
    void set_color(int x, int y, const Color& c);
    // The smallest rectangle holding every pixel with alpha above the threshold; empty when none.
    Rect2 painted_rect(std::uint8_t alpha_threshold = 0) const;
    // Copies src into this image at (x, y), clipped to this image.
    void blit(const Image& src, int x, int y);
};

std::optional<Image> load_png(const std::filesystem::path& path);
std::optional<Image> load_png_from_memory(const void* data, std::size_t size);
// The width and height a PNG declares, read from its header without decoding it; nothing
// when the header is broken or the size is past what load_png_from_memory allows.
std::optional<std::pair<int, int>> png_size_from_memory(const void* data, std::size_t size);
// Rasterises an SVG. A size of 0 on both axes keeps the document's own size;
// one axis 0 keeps its aspect.
std::optional<Image> load_svg(const std::filesystem::path& path, int width = 0, int height = 0);
std::optional<Image> load_svg_from_memory(const std::string& svg, int width = 0, int height = 0);
// The same, unless the pixels would come to defer_from_bytes or more: then nothing is
// rasterised and deferred_size gets the size the picture would have (the caller rasterises
// it when it is needed). Nothing with deferred_size untouched when the SVG is broken.
std::optional<Image> load_svg_unless_big(const std::string& svg, int width, int height, std::size_t defer_from_bytes,
                                         std::pair<int, int>* deferred_size);
bool save_png(const Image& image, const std::filesystem::path& path);

enum class TextureFilter { Linear, Nearest };

class Texture {
public:
    explicit Texture(Image image, std::string name = {});
    // A picture of this size whose pixels are read when first needed (drawn or asked for),
    // and let go again once the GPU has them, as with set_reload.
    Texture(int width, int height, std::function<std::optional<Image>()> read, std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    Vec2 size() const { return {static_cast<double>(image_.width), static_cast<double>(image_.height)}; }
    const std::string& name() const { return name_; }
    // The pixels (read again first when they were let go, see set_reload).
    const Image& image() const {
        if (pixels_gone_) restore_pixels();
        if (gpu_only_ && image_.rgba.empty()) stand_in_for_gpu_copy();
        return image_;
    }
    // Changes the pixels; the GPU copy is refreshed on next use. Not for a picture whose only
    // copy is the GPU's: what is changed in its stand-in is not sent (use put_pixels).
    Image& edit_image() {
        if (pixels_gone_) restore_pixels();
        if (gpu_only_) {
            if (image_.rgba.empty()) stand_in_for_gpu_copy();
            return image_;
        }
        ++revision_;
        image_.drop_packed();
        return image_;
    }
    // A way to read the same pixels again (the picture cache decodes the packaged file anew).
    // A picture that has one lets its pixels go once the GPU has its copy, the first time
    // (pixels_uploaded), so a background is held once instead of twice; image() reads them
    // again when someone asks, and they are then kept.
    void set_reload(std::function<std::optional<Image>()> reload) { reload_ = std::move(reload); }
    // Whether the pixels can be read again (a picture from a file), as opposed to drawn here.
    bool rereadable() const { return static_cast<bool>(reload_); }
    // Told by the window backend once it gives the GPU this revision of the pixels.
    void pixels_uploaded() const;
    // The pixels packed ahead at 16 bits (Image::rgb565), handed over once; empty when none were.
    std::vector<std::uint16_t> take_packed_rgb565() const { return std::exchange(image_.rgb565, {}); }
    // The bytes of storage the pixels hold in memory now (0 while they are let go), pieces
    // waiting to be sent included; reads nothing.
    std::size_t pixel_bytes_held() const;

    // A picture drawn into piece by piece whose only copy, once the GPU has it, is the GPU's
    // (the text pages). Until its first upload it keeps its memory copy, so a canvas that never
    // uploads (software drawing, the recording canvas) reads and draws it as any other. Once
    // uploaded the memory copy goes, and each piece put afterwards is held only until the next
    // upload, which sends just the pieces (see gpu_only).
    //
    // Pixels of a let-go picture cannot be read back: image() then warns once and gives a
    // clear picture of its size with the pieces still waiting laid in. That changes nothing on
    // the GPU, whose copy stays as it was; the stand-in goes again at the next upload. A GL
    // context made anew has no copy of it either: a backend that meets such a picture warns
    // the same way and sends the stand-in, which is why whoever holds these pictures must not
    // carry them into a new context (the text run cache lets them go when it is moved).
    // A let-go picture keeps the filter it was uploaded with.
    void keep_on_gpu_only() { gpu_only_wanted_ = true; }
    // Lays src into the pixels at (x, y), clipped to the picture; once the memory copy is let go,
    // as a piece for the next upload.
    void put_pixels(Image src, int x, int y);
    struct Piece {
        int x = 0;
        int y = 0;
        Image pixels;  // already clipped to the picture
    };
    // True once the GPU holds the only whole copy; pieces() then lists what it lacks.
    bool gpu_only() const { return gpu_only_; }
    const std::vector<Piece>& pieces() const { return pieces_; }
    std::uint64_t revision() const { return revision_; }

    TextureFilter filter() const { return filter_; }
    void set_filter(TextureFilter f) {
        filter_ = f;
        ++revision_;
    }
    bool mipmaps() const { return mipmaps_; }
    void set_mipmaps(bool on) {
        mipmaps_ = on;
        ++revision_;
    }

    Color pixel(int x, int y) const { return image().color_at(x, y); }
    // The painted (non-transparent) rectangle, scanned once and kept.
    Rect2 painted_rect() const;

    // GPU side, used only by the window backend.
    struct GpuHandle {
        std::uint32_t id = 0;
        std::uint64_t revision = 0;
        std::uint32_t generation = 0;  // which GL context made it
    };
    GpuHandle& gpu() const { return gpu_; }
    // Set by the window backend so textures free their GPU copy while it lives.
    static void (*release_gpu_hook)(std::uint32_t id, std::uint32_t generation);

    // Visits every picture alive right now, for reports of what holds the memory. The
    // visitor must not make or drop pictures.
    static void for_each_live(const std::function<void(const Texture&)>& visit);

private:
    void restore_pixels() const;
    void stand_in_for_gpu_copy() const;

    mutable Image image_;
    std::function<std::optional<Image>()> reload_;
    mutable bool pixels_gone_ = false;
    mutable bool pixels_let_go_once_ = false;
    bool gpu_only_wanted_ = false;
    mutable bool gpu_only_ = false;
    mutable bool stand_in_warned_ = false;
    mutable std::vector<Piece> pieces_;
    std::string name_;
    TextureFilter filter_ = TextureFilter::Linear;
    bool mipmaps_ = false;
    std::uint64_t revision_ = 1;
    mutable std::optional<Rect2> painted_;
    mutable std::uint64_t painted_revision_ = 0;
    mutable GpuHandle gpu_;
};

using TexturePtr = std::shared_ptr<Texture>;

// A rectangle of a texture, in pixels: an atlas region or a sprite sheet cell.
struct TextureRegion {
    TexturePtr texture;
    Rect2 region;  // empty size = the whole texture

    bool valid() const { return texture != nullptr; }
    Rect2 rect() const {
        if (!texture || (region.size.x > 0 && region.size.y > 0)) return region;
        return Rect2{{}, texture->size()};
    }
    Vec2 size() const { return rect().size; }
};

// Two-stop or many-stop colour ramp sampled by offset in [0, 1].
struct Gradient {
    struct Stop {
        double offset = 0.0;
        Color color;
    };
    std::vector<Stop> stops{{0.0, Color::black()}, {1.0, Color::white()}};

    Color sample(double t) const;
};

// A square texture filled with a radial gradient from the centre (offset 0) to the
// edge (offset 1); outside the circle holds the last stop.
TexturePtr make_radial_gradient_texture(int size_px, const Gradient& gradient);
// A width x 1 texture of a horizontal ramp.
TexturePtr make_linear_gradient_texture(int width_px, const Gradient& gradient);

}  // namespace engine
