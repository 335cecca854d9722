// The one drawing interface. Callers draw in their local frame; the canvas turns
// every call into triangles in layer space and hands them to a backend: the GL
// window backend batches them, the recording backend keeps them for tests.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/text_run_cache.h"
#include "engine/render/texture.h"

namespace engine {

class CanvasItem;
class TextLayout;
struct TextStyle;

enum class BlendMode { Normal, Add, Multiply, Premultiplied };
enum class LineJoint { Sharp, Bevel, Round };
// How an open line ends: flat at the end point, squared off half a width past it, or rounded.
enum class LineCap { Butt, Square, Round };

struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

enum class DrawKind { Rect, Texture, Polygon, Triangles, Line, Polyline, Circle, Arc, Ring, Gradient, Text };

// One drawing call, already in layer space, with everything a backend needs.
struct DrawCommand {
    DrawKind kind = DrawKind::Rect;
    std::vector<Vertex> vertices;  // a triangle list
    TexturePtr texture;            // null = plain colour
    MaterialPtr material;          // null = the plain program
    BlendMode blend = BlendMode::Normal;
    std::optional<Rect2> clip;  // in layer space
    Color modulate;             // the item's inherited modulate at the time
    Rect2 bounds;               // of the vertices
    std::string text;           // for text runs
    const CanvasItem* item = nullptr;
    int layer = 0;
    int z = 0;
};

class Canvas {
public:
    // Gradient ramps kept for drawing calls to come (a 128 px radial ramp is 64 KiB).
    static constexpr std::size_t GRADIENT_RAMPS_KEPT = 64;

    Canvas() = default;
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::size_t gradient_ramps_kept() const { return gradients_.size(); }

    // ---- state set by the scene renderer (and by callers that draw by hand) ----
    void set_transform(const Transform2D& t) { transform_ = t; }
    const Transform2D& transform() const { return transform_; }
    // Multiplies every colour drawn; above 1.0 brightens.
    void set_modulate(const Color& c) { modulate_ = c; }
    const Color& modulate() const { return modulate_; }
    void set_material(MaterialPtr m) { material_ = std::move(m); }
    const MaterialPtr& material() const { return material_; }
    void set_blend_mode(BlendMode b) { blend_ = b; }
    BlendMode blend_mode() const { return blend_; }
    void set_item(const CanvasItem* item, int layer, int z) {
        item_ = item;
        layer_ = layer;
        z_ = z;
    }
    // The item being drawn (set by the scene renderer); null when drawing by hand.
    const CanvasItem* item() const { return item_; }
    // Clips what follows to a rectangle of the current local frame (intersected with any outer clip).
    void push_clip(const Rect2& local_rect);
    void pop_clip();
    // Clears state between frames.
    void reset_state();

    ShaderGlobals& globals() { return globals_; }
    const ShaderGlobals& globals() const { return globals_; }

    // ---- drawing, in the current local frame ---------------------------------
    void draw_rect(const Rect2& rect, const Color& color, bool filled = true, double width = 1.0);
    void draw_texture(const TexturePtr& tex, Vec2 pos, const Color& color = Color::white());
    // src in texture pixels (empty = whole texture); flips swap the UVs.
    void draw_texture_rect(const TexturePtr& tex, const Rect2& dst, const Rect2& src = {},
                           const Color& color = Color::white(), bool flip_h = false, bool flip_v = false);
    void draw_region(const TextureRegion& region, const Rect2& dst, const Color& color = Color::white()) {
        draw_texture_rect(region.texture, dst, region.rect(), color);
    }
    // Any simple polygon, concave too; one colour or one per point; uvs (0..1) for a texture.
    void draw_polygon(std::span<const Vec2> points, std::span<const Color> colors, std::span<const Vec2> uvs = {},
                      const TexturePtr& tex = nullptr);
    void draw_colored_polygon(std::span<const Vec2> points, const Color& color);
    void draw_triangles(std::span<const Vec2> points, std::span<const int> indices, const Color& color,
                        std::span<const Vec2> uvs = {}, const TexturePtr& tex = nullptr);
    void draw_line(Vec2 a, Vec2 b, const Color& color, double width = 1.0, bool antialiased = true);
    // Colours: one, or one per point (a gradient along the line).
    void draw_polyline(std::span<const Vec2> points, std::span<const Color> colors, double width = 1.0,
                       bool antialiased = true, bool closed = false, LineJoint joint = LineJoint::Sharp,
                       LineCap cap = LineCap::Butt);
    void draw_polyline(std::span<const Vec2> points, const Color& color, double width = 1.0, bool antialiased = true,
                       bool closed = false) {
        draw_polyline(points, std::span<const Color>(&color, 1), width, antialiased, closed);
    }
    // A straight line drawn as dashes of `dash` length with `gap` between them (local units),
    // starting with a dash at a; the last dash is cut short at b. Each dash gets the cap.
    // A dash or gap of zero or less draws the line solid.
    void draw_dashed_line(Vec2 a, Vec2 b, const Color& color, double width = 1.0, double dash = 2.0, double gap = 2.0,
                          LineCap cap = LineCap::Butt, bool antialiased = true);
    void draw_circle(Vec2 center, double radius, const Color& color, bool filled = true, double width = 1.0,
                     int segments = 0, bool antialiased = true);
    // An arc outline from start to end angle (radians, clockwise on screen).
    void draw_arc(Vec2 center, double radius, double start_rad, double end_rad, int segments, const Color& color,
                  double width = 1.0, bool antialiased = true);
    // A filled ring sector between two radii.
    void draw_ring(Vec2 center, double inner_radius, double outer_radius, double start_rad, double end_rad,
                   int segments, const Color& color);
    // A rectangle filled with a gradient running from `from` to `to` (local points).
    void draw_linear_gradient(const Rect2& rect, Vec2 from, Vec2 to, const Gradient& gradient);
    void draw_radial_gradient(Vec2 center, double radius, const Gradient& gradient, int segments = 48);
    // A laid-out text block with its top-left at pos. Its rendered runs stay in this
    // canvas's text_runs() for the next frames.
    void draw_text(const TextLayout& layout, Vec2 pos, const TextStyle& style);
    TextRunCache& text_runs() { return text_runs_; }

    // Keeps every command drawn from here to end_capture() in out (the scene renderer's kept
    // drawings), in place of what out held: its commands' vertex lists are filled again where
    // they are, so an item that draws afresh what it drew before allocates nothing.
    void begin_capture(std::vector<DrawCommand>& out) {
        capture_ = &out;
        captured_ = 0;
    }
    // Ends a capture; out keeps the commands drawn since it began, and no more.
    void end_capture();
    // Sends a kept command again, as it was.
    void replay(const DrawCommand& cmd) { submit_kept(cmd); }

    // Backend hooks for the window: begin and end a frame.
    virtual void begin_frame(Vec2 view_size, const Color& clear) {
        (void)view_size;
        (void)clear;
    }
    virtual void end_frame() {}

protected:
    // Receives every drawing call.
    virtual void submit(DrawCommand&& cmd) = 0;
    // Receives a kept command sent again; a backend that only reads it can skip the copy.
    virtual void submit_kept(const DrawCommand& cmd) { submit(DrawCommand(cmd)); }

private:
    // The command being built next: the capture's next place (its storage kept from the
    // command drawn there before), or the loose command when nothing captures.
    DrawCommand& next_command() {
        if (!capture_) return loose_;
        if (captured_ == capture_->size()) capture_->emplace_back();
        return (*capture_)[captured_];
    }
    // The next command's vertex list, emptied, for a drawing call to build its triangles in.
    std::vector<Vertex>& fresh_vertices() {
        std::vector<Vertex>& v = next_command().vertices;
        v.clear();
        return v;
    }
    // Sends the command whose vertices fresh_vertices() gave, kept in the capture if there is one.
    void emit(DrawKind kind, const TexturePtr& tex, std::string_view text = {});
    void emit_strip_line(DrawKind kind, std::span<const Vec2> local_points, std::span<const Color> colors, double width,
                         bool antialiased, bool closed, LineJoint joint, LineCap cap = LineCap::Butt);
    // Appends the triangles of one stroked line, in layer space.
    void strip_line_vertices(std::vector<Vertex>& out, std::span<const Vec2> local_points,
                             std::span<const Color> colors, double width, bool antialiased, bool closed,
                             LineJoint joint, LineCap cap);
    Vertex make_vertex(Vec2 local, const Color& c, Vec2 uv = {}) const;
    // The ramp texture of a gradient, made once per stop list and kept with this canvas while it
    // is among the GRADIENT_RAMPS_KEPT last used.
    TexturePtr gradient_texture(const Gradient& g, bool radial);
    // The triangles of a polygon, kept by its points: a turning or moving shape draws the
    // same local points every frame and is split into triangles once.
    const std::vector<int>& triangulated(std::span<const Vec2> points);

    Transform2D transform_;
    Color modulate_;
    MaterialPtr material_;
    BlendMode blend_ = BlendMode::Normal;
    std::vector<Rect2> clips_;
    ShaderGlobals globals_;
    const CanvasItem* item_ = nullptr;
    std::vector<DrawCommand>* capture_ = nullptr;
    std::size_t captured_ = 0;
    // The command sent when nothing captures, and a stroked line's points, colours and offsets:
    // storage that lives from one drawing call to the next.
    DrawCommand loose_;
    std::vector<Vec2> stroke_points_, joint_points_, joint_offsets_, arc_points_;
    std::vector<Color> stroke_colors_, joint_colors_;
    // Ramps by their stop list, each with the count of the last lookup that used it. A glow whose
    // alpha breathes asks for a new ramp every frame, so the oldest are let go past the limit.
    struct GradientRamp {
        TexturePtr texture;
        std::uint64_t used = 0;
    };
    std::unordered_map<std::string, GradientRamp> gradients_;
    std::uint64_t gradient_lookups_ = 0;
    int layer_ = 0;
    int z_ = 0;
    TextRunCache text_runs_;
    struct Triangulation {
        std::vector<Vec2> points;
        std::vector<int> indices;
    };
    std::unordered_map<std::uint64_t, Triangulation> triangulations_;
};

// Splits a simple polygon (either winding, concave allowed) into triangles: index
// triples into points. Empty when the polygon is degenerate.
std::vector<int> triangulate_polygon(std::span<const Vec2> points);

// The default segment count for a circle of this radius in layer pixels.
int circle_segments_for(double radius_px);

}  // namespace engine
