/*
 * Turns PNG and SVG bytes into straight RGBA pictures, edits and scans their pixels, and manages
 * how long a texture keeps those pixels in memory. Loaders return nothing on failure and refuse an
 * oversized picture before allocating for it. A texture either holds its pixels, can fetch them
 * through its reload function, or, once uploaded as GPU-only, queues changed pieces for the next
 * upload. Reads go through image(), which refills missing pixels first, and pixels_uploaded()
 * drops them again. Textures register themselves in one mutex-guarded set, so memory reports can
 * walk them.
 */
#include "engine/render/texture.h"

#include <png.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_set>

#include "engine/render/svg_library.h"

namespace engine {

namespace {

// Pictures come from packs too, so a picture's size is bounded before any memory is taken:
// a side of 16384 px and 64 megapixels (256 MiB of RGBA) in all.
constexpr std::int64_t MAX_PICTURE_SIDE_PX = 16384;
constexpr std::int64_t MAX_PICTURE_PIXELS = 8192LL * 8192LL;

// The sides are tested before the product, so the multiplication cannot overflow. 16384 x 4096 is
// exactly 64 megapixels and passes; 16384 x 8192 does not. Zero fails too, which
// load_svg_unless_big uses to signal a refused side.
bool picture_size_allowed(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= MAX_PICTURE_SIDE_PX && height <= MAX_PICTURE_SIDE_PX &&
           width * height <= MAX_PICTURE_PIXELS;
}

}  // namespace

// Null until a backend sets it; the destructor checks for that, so textures work with no GPU
// around.
void (*Texture::release_gpu_hook)(std::uint32_t, std::uint32_t) = nullptr;

Color Image::color_at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::transparent();
    const std::uint8_t* p = pixel(x, y);
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

// Writes outside the picture are ignored, the counterpart of color_at giving transparent there.
// Only rgba changes: a packed rgb565 copy is left for the caller to drop, as Texture::edit_image
// does.
void Image::set_color(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = pixel(x, y);
    const double v[4] = {c.r, c.g, c.b, c.a};
    // Clamping comes first because a value outside 0 to 255 would not fit the byte. 0.5 becomes
    // 127.5 and rounds to 128.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::lround(clamp(v[i], 0.0, 1.0) * 255.0));
}

Rect2 Image::painted_rect(std::uint8_t alpha_threshold) const {
    // The bounds start inside out, so the first painted pixel sets all four, and x1 still at -1
    // afterwards means nothing was painted.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixel(0, y);
        for (int x = 0; x < width; ++x) {
            if (row[x * 4 + 3] <= alpha_threshold) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {};
    // The bounds are inclusive, hence the + 1: painted columns 3 to 5 give a width of 3.
    return {static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1 - x0 + 1),
            static_cast<double>(y1 - y0 + 1)};
}

void Image::blit(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= height) continue;
        // Source columns that land inside this picture. With x = -3, a source 10 wide and a target
        // 5 wide, sx0 is 3 and sx1 is min(10, 8) = 8, so five pixels are copied to column 0
        // onwards.
        const int sx0 = std::max(0, -x);
        const int sx1 = std::min(src.width, width - x);
        // Without this a source wholly to one side would give a negative count, which turns into a
        // huge size for memcpy. Pixels are replaced, alpha included, not blended.
        if (sx1 <= sx0) continue;
        std::memcpy(pixel(x + sx0, dy), src.pixel(sx0, sy), static_cast<std::size_t>(sx1 - sx0) * 4);
    }
}

std::optional<Image> load_png_from_memory(const void* data, std::size_t size) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) return std::nullopt;
    // Set between the two libpng calls: the first fills in the file's own format, the second
    // converts to whatever is asked for here. RGBA matches the four bytes per pixel that Image
    // allocates.
    img.format = PNG_FORMAT_RGBA;
    if (!picture_size_allowed(img.width, img.height)) {
        png_image_free(&img);
        return std::nullopt;
    }
    Image out(static_cast<int>(img.width), static_cast<int>(img.height));
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&img);
        return std::nullopt;
    }
    return out;
}

std::optional<std::pair<int, int>> png_size_from_memory(const void* data, std::size_t size) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) return std::nullopt;
    const std::int64_t w = img.width, h = img.height;
    // The read is never finished here, so the state libpng holds for it has to be released by
    // hand.
    png_image_free(&img);
    if (!picture_size_allowed(w, h)) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<Image> load_png(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return load_png_from_memory(bytes.data(), bytes.size());
}

bool save_png(const Image& image, const std::filesystem::path& path) {
    if (image.empty()) return false;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width);
    img.height = static_cast<png_uint_32>(image.height);
    img.format = PNG_FORMAT_RGBA;
    // Written beside the target and then renamed over it, so a write that fails halfway leaves an
    // existing picture at path untouched.
    const std::string tmp = path.string() + ".tmp";
    if (!png_image_write_to_file(&img, tmp.c_str(), 0, image.rgba.data(), 0, nullptr)) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

std::optional<Image> load_svg_from_memory(const std::string& svg, int width, int height) {
    // With no deferred_size the deferral test is never met, so this either rasterises or fails.
    return load_svg_unless_big(svg, width, height, SIZE_MAX, nullptr);
}

std::optional<Image> load_svg_unless_big(const std::string& svg, int width, int height, std::size_t defer_from_bytes,
                                         std::pair<int, int>* deferred_size) {
    const SvgLibrary* lib = svg_library();
    if (!lib) return std::nullopt;  // warned once when it did not load
    GError* error = nullptr;
    RsvgHandle* handle =
        lib->rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) lib->g_error_free(error);
        return std::nullopt;
    }
    gdouble doc_w = 0, doc_h = 0;
    // Size is sought in three steps: the document's own pixel size, then the extent of its whole
    // content, then the requested sides, with 64 for each one not given.
    if (!lib->rsvg_handle_get_intrinsic_size_in_pixels(handle, &doc_w, &doc_h) || doc_w <= 0 || doc_h <= 0) {
        RsvgRectangle ink{}, logical{};
        if (lib->rsvg_handle_get_geometry_for_element(handle, nullptr, &ink, &logical, nullptr)) {
            doc_w = logical.width;
            doc_h = logical.height;
        }
    }
    if (doc_w <= 0 || doc_h <= 0) {
        doc_w = width > 0 ? width : 64;
        doc_h = height > 0 ? height : 64;
    }
    // A document may name any size; one past the largest picture allowed (or no number at
    // all) is refused before it is turned into a whole number of pixels.
    const auto side = [](double px) -> int {
        if (!std::isfinite(px) || px > static_cast<double>(MAX_PICTURE_SIDE_PX)) return 0;
        return std::max(1, static_cast<int>(std::ceil(px)));
    };
    if (width <= 0 && height <= 0) {
        width = side(doc_w);
        height = side(doc_h);
    } else if (width <= 0) {
        // The missing side follows the document's aspect: a 200 x 100 document asked for at height
        // 50 gets width 200 * 50 / 100 = 100. A very thin one still gets at least 1 pixel.
        width = side(std::round(doc_w * height / doc_h));
    } else if (height <= 0) {
        height = side(std::round(doc_h * width / doc_w));
    }
    // Catches the 0 that side() returns for a refused size as well as large sizes asked for
    // directly. It must stay ahead of the byte count and the allocation below.
    if (!picture_size_allowed(width, height)) {
        lib->g_object_unref(handle);
        return std::nullopt;
    }
    // Tested once the final size is known but before pixels are allocated. A 1024 x 1024 picture
    // counts as 4 MiB.
    if (deferred_size && static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 >= defer_from_bytes) {
        *deferred_size = {width, height};
        lib->g_object_unref(handle);
        return std::nullopt;
    }
    // Cairo draws straight into the picture's own pixels, which are then turned from its
    // premultiplied native-endian ARGB words into straight RGBA in place: one buffer of the
    // picture's size instead of two while a big picture is rasterised.
    std::optional<Image> out(std::in_place, width, height);
    const int stride = width * 4;
    cairo_surface_t* surface =
        lib->cairo_image_surface_create_for_data(out->rgba.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
    // The buffer is laid out with width * 4 bytes per row, so cairo must agree on that stride or
    // rows would be drawn at the wrong offsets.
    if (lib->cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        lib->cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) != stride) {
        lib->cairo_surface_destroy(surface);
        lib->g_object_unref(handle);
        return std::nullopt;
    }
    cairo_t* cr = lib->cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const bool ok = lib->rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) lib->g_error_free(error);
    // Pending drawing must reach the buffer before it is read below. The surface only borrows
    // out's storage, so it is destroyed while out still holds it.
    lib->cairo_surface_flush(surface);
    lib->cairo_destroy(cr);
    lib->cairo_surface_destroy(surface);
    lib->g_object_unref(handle);
    if (ok) {
        std::uint8_t* p = out->rgba.data();
        for (std::size_t i = 0, n = out->rgba.size(); i < n; i += 4, p += 4) {
            std::uint32_t v;
            // The whole word is read before any byte is written, since the result overwrites the
            // same four bytes.
            std::memcpy(&v, p, 4);
            const std::uint32_t a = v >> 24;
            const auto un = [a](std::uint32_t c) {
                // Undoes the premultiplication, rounding to nearest: alpha 128 with channel 64
                // gives (16320 + 64) / 128 = 128. Alpha 0 has no colour to recover and would
                // divide by zero; the cap keeps a channel above its alpha from wrapping.
                return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            p[0] = un((v >> 16) & 0xff);
            p[1] = un((v >> 8) & 0xff);
            p[2] = un(v & 0xff);
            p[3] = static_cast<std::uint8_t>(a);
        }
    } else {
        out.reset();
    }
    return out;
}

std::optional<Image> load_svg(const std::filesystem::path& path, int width, int height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return load_svg_from_memory(text, width, height);
}

namespace {

struct LivePictures {
    std::mutex mutex;
    std::unordered_set<const Texture*> all;
};

// Built on first use, from within a texture's constructor, so it exists before that texture is
// complete and outlives even textures with static lifetime.
LivePictures& live_pictures() {
    static LivePictures live;
    return live;
}

void count_live(const Texture* picture) {
    LivePictures& live = live_pictures();
    const std::lock_guard lock(live.mutex);
    live.all.insert(picture);
}

}  // namespace

Texture::Texture(Image image, std::string name) : image_(std::move(image)), name_(std::move(name)) { count_live(this); }

// Only the size is set, so width() and height() answer without reading anything. With pixels_gone_
// true from the start, the first image() call runs read through restore_pixels().
Texture::Texture(int width, int height, std::function<std::optional<Image>()> read, std::string name)
    : reload_(std::move(read)), pixels_gone_(true), name_(std::move(name)) {
    image_.width = width;
    image_.height = height;
    count_live(this);
}

Texture::~Texture() {
    // An id of 0 means there is no GPU copy to free. The generation goes along so the hook can
    // tell which context the id belongs to.
    if (gpu_.id != 0 && release_gpu_hook) release_gpu_hook(gpu_.id, gpu_.generation);
    LivePictures& live = live_pictures();
    const std::lock_guard lock(live.mutex);
    live.all.erase(this);
}

namespace {

// Frees the pixels' storage; width and height stay. (Assigning {} would only empty the
// vector and keep its storage.)
void free_pixels(Image& image) {
    std::vector<std::uint8_t>().swap(image.rgba);
    image.drop_packed();
}

}  // namespace

void Texture::pixels_uploaded() const {
    if (gpu_only_wanted_) {
        gpu_only_ = true;
        pieces_.clear();
        free_pixels(image_);
        return;
    }
    // Pixels without a reload function could not be got back, so they stay. Letting go happens
    // once: a texture read again afterwards keeps its pixels, so repeated reads do not decode the
    // file each time.
    if (!reload_ || pixels_let_go_once_ || pixels_gone_) return;
    pixels_let_go_once_ = true;
    pixels_gone_ = true;
    free_pixels(image_);
}

std::size_t Texture::pixel_bytes_held() const {
    // Capacity rather than size, because that is the storage really held.
    std::size_t bytes = image_.rgba.capacity() + image_.rgb565.capacity() * sizeof(std::uint16_t);
    for (const Piece& p : pieces_) bytes += p.pixels.rgba.capacity();
    return bytes;
}

void Texture::put_pixels(Image src, int x, int y) {
    if (pixels_gone_) restore_pixels();
    ++revision_;
    if (!gpu_only_ || !image_.rgba.empty()) image_.blit(src, x, y);
    image_.drop_packed();
    if (!gpu_only_) return;
    // Clipped here, so that the backend sends only what lies on the picture.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(image_.width, x + src.width), y1 = std::min(image_.height, y + src.height);
    if (x1 <= x0 || y1 <= y0) return;
    // Only a source that sticks out is copied. One 20 wide at x = 90 on a picture 100 wide is cut
    // to 10 columns; at x = -5 the blit offset of -5 drops its first five.
    if (x0 != x || y0 != y || x1 - x0 != src.width || y1 - y0 != src.height) {
        Image clipped(x1 - x0, y1 - y0);
        clipped.blit(src, x - x0, y - y0);
        src = std::move(clipped);
    }
    pieces_.push_back({x0, y0, std::move(src)});
}

void Texture::stand_in_for_gpu_copy() const {
    if (!stand_in_warned_) {
        stand_in_warned_ = true;
        spdlog::warn(
            "Texture: the pixels of '{}' live only on the GPU and cannot be read back; a clear picture of its size "
            "stands in (the GPU copy is kept as it is)",
            name_);
    }
    image_.rgba.assign(static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height) * 4, 0);
    // Laid in the order they were put, so where pieces overlap the later one wins.
    for (const Piece& p : pieces_) image_.blit(p.pixels, p.x, p.y);
}

void Texture::restore_pixels() const {
    // Cleared whatever the outcome, so a failed read is not tried again on each image() call.
    pixels_gone_ = false;
    std::optional<Image> again = reload_ ? reload_() : std::nullopt;
    // The size was fixed at construction and may already have been used for layout or regions, so
    // a file that now has another size is rejected. revision_ stays as it is, since these count as
    // the same pixels.
    if (again && again->width == image_.width && again->height == image_.height) {
        image_.rgba = std::move(again->rgba);
        image_.rgb565 = std::move(again->rgb565);
        return;
    }
    // The file changed or went: clear pixels of the same size rather than none.
    spdlog::warn("Texture: could not read the pixels of '{}' again", name_);
    image_.rgba.assign(static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height) * 4, 0);
}

void Texture::for_each_live(const std::function<void(const Texture&)>& visit) {
    LivePictures& live = live_pictures();
    const std::lock_guard lock(live.mutex);
    // The lock is held throughout, and the constructors and destructor take the same non-recursive
    // mutex, so a visitor that makes or drops a texture would block itself.
    for (const Texture* t : live.all) visit(*t);
}

Rect2 Texture::painted_rect() const {
    // Keyed to revision_, so an unchanged texture answers without fetching let-go pixels. Setting
    // the filter or mipmaps also raises the revision and costs a new scan.
    if (!painted_ || painted_revision_ != revision_) {
        painted_ = image().painted_rect();
        painted_revision_ = revision_;
    }
    return *painted_;
}

// Expects stops in ascending offset order. Values before the first or after the last stop take
// that stop's colour, and two stops at one offset make a hard edge: the offset itself takes the
// earlier colour, anything past it starts from the later.
Color Gradient::sample(double t) const {
    if (stops.empty()) return Color::white();
    if (t <= stops.front().offset) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].offset) {
            const double span = stops[i].offset - stops[i - 1].offset;
            // With stops at 0.2 and 0.6, t = 0.3 gives k = 0.1 / 0.4 = 0.25, a quarter of the way
            // to the second colour.
            const double k = span > 0.0 ? (t - stops[i - 1].offset) / span : 1.0;
            return stops[i - 1].color.lerp_to(stops[i].color, k);
        }
    }
    return stops.back().color;
}

// Gradient pictures are drawn when first needed and let go once the GPU has them (drawn
// again should anyone read them): a canvas keeps dozens of ramps.
TexturePtr make_radial_gradient_texture(int size_px, const Gradient& gradient) {
    size_px = std::max(1, size_px);
    // The gradient is captured by value because drawing happens later, when the caller's own may
    // be gone.
    auto draw = [size_px, gradient]() -> std::optional<Image> {
        Image img(size_px, size_px);
        const double half = size_px * 0.5;
        for (int y = 0; y < size_px; ++y)
            for (int x = 0; x < size_px; ++x) {
                // Measured from pixel centres. At size 4, pixel (1, 1) lies 0.707 from the centre,
                // so d is about 0.35; corner (0, 0) gives 1.06, which is capped to 1 below.
                const double d = Vec2{x + 0.5 - half, y + 0.5 - half}.length() / half;
                img.set_color(x, y, gradient.sample(std::min(1.0, d)));
            }
        return img;
    };
    return std::make_shared<Texture>(size_px, size_px, std::move(draw), "radial_gradient");
}

TexturePtr make_linear_gradient_texture(int width_px, const Gradient& gradient) {
    // At least two pixels, because the ramp divides by width_px - 1. Width 5 samples 0, 0.25, 0.5,
    // 0.75 and 1, so both end colours appear exactly.
    width_px = std::max(2, width_px);
    auto draw = [width_px, gradient]() -> std::optional<Image> {
        Image img(width_px, 1);
        for (int x = 0; x < width_px; ++x) img.set_color(x, 0, gradient.sample(x / static_cast<double>(width_px - 1)));
        return img;
    };
    return std::make_shared<Texture>(width_px, 1, std::move(draw), "linear_gradient");
}

}  // namespace engine
