/*
 * Turns drawing calls into triangles in layer space and hands them on as draw commands. A draw
 * call fills a buffer from fresh_vertices(), through make_vertex or the stroke code, and ends in
 * emit(), which multiplies in the modulate, tests the clip and adds the rest of the current state.
 * The transform, modulate and clip therefore count as they are at the call; later changes leave
 * earlier commands alone. Lines, outlines and arcs share strip_line_vertices, while polygons and
 * gradients go through caches. Scratch vectors are members reused between calls, so two threads
 * must not draw on one canvas at once.
 */
#include "engine/render/canvas.h"

#include <algorithm>

#include "engine/render/text_layout.h"

namespace engine {

std::string fmt_key(double offset, const Color& c);

namespace {

constexpr double MITER_LIMIT = 4.0;

// The geometric mean of the two axes' scales: a stretch of 4 by 1 gives 2. A mirrored transform
// has a negative determinant, hence the abs.
double transform_scale(const Transform2D& t) { return std::sqrt(std::abs(t.determinant())); }

Vertex vtx(Vec2 p, const Color& c, Vec2 uv = {}) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(uv.x), static_cast<float>(uv.y),
            static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),  static_cast<float>(c.a)};
}

void quad(std::vector<Vertex>& out, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    // a-b-c-d around the quad
    out.insert(out.end(), {a, b, c, a, c, d});
}

// One colour can serve a whole shape: an index past the end takes the last colour, and no colours
// at all means white.
const Color& color_at(std::span<const Color> colors, std::size_t i) {
    static const Color white = Color::white();
    if (colors.empty()) return white;
    return colors[std::min(i, colors.size() - 1)];
}

}  // namespace

int circle_segments_for(double radius_px) {
    // A radius of 100 gives 60 segments. The floor of 12 keeps tiny circles round, and the ceiling
    // of 128 is reached at a radius of about 450.
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(radius_px, 1.0)) * 6.0)), 12, 128);
}

void Canvas::push_clip(const Rect2& local_rect) {
    // A clip is an upright rectangle in layer space, so a turned one becomes the box round its
    // four corners: a 10 by 10 square turned by 45 degrees clips to about 14.1 by 14.1. It is
    // fixed here, and later changes of the transform do not move it. A nested clip is cut down to
    // the one around it.
    const Vec2 corners[4] = {
        transform_.xform(local_rect.position), transform_.xform(local_rect.position + Vec2{local_rect.size.x, 0}),
        transform_.xform(local_rect.end()), transform_.xform(local_rect.position + Vec2{0, local_rect.size.y})};
    Rect2 r{corners[0], {}};
    for (const Vec2& c : corners) r = r.expand_to(c);
    if (!clips_.empty()) r = clips_.back().intersection(r);
    clips_.push_back(r);
}

void Canvas::pop_clip() {
    if (!clips_.empty()) clips_.pop_back();
}

// Leaves a running capture and the caches of triangulations and gradients alone.
void Canvas::reset_state() {
    transform_ = {};
    modulate_ = Color::white();
    material_.reset();
    blend_ = BlendMode::Normal;
    clips_.clear();
    item_ = nullptr;
    layer_ = z_ = 0;
}

Vertex Canvas::make_vertex(Vec2 local, const Color& c, Vec2 uv) const { return vtx(transform_.xform(local), c, uv); }

void Canvas::end_capture() {
    // Only the first captured_ slots hold commands that emit() kept; whatever lies behind them is
    // cut off.
    if (capture_) capture_->erase(capture_->begin() + static_cast<std::ptrdiff_t>(captured_), capture_->end());
    capture_ = nullptr;
    captured_ = 0;
}

void Canvas::emit(DrawKind kind, const TexturePtr& tex, std::string_view text) {
    // The draw call has already put its vertices into this command; the rest is added here.
    // Without vertices, as from a line of one point or a polygon without area, nothing is
    // submitted.
    DrawCommand& cmd = next_command();
    std::vector<Vertex>& verts = cmd.vertices;
    if (verts.empty()) return;
    float x0 = verts[0].x, y0 = verts[0].y, x1 = x0, y1 = y0;
    for (Vertex& v : verts) {
        v.r *= static_cast<float>(modulate_.r);
        v.g *= static_cast<float>(modulate_.g);
        v.b *= static_cast<float>(modulate_.b);
        v.a *= static_cast<float>(modulate_.a);
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    const Rect2 bounds{x0, y0, x1 - x0, y1 - y0};
    std::optional<Rect2> clip;
    if (!clips_.empty()) {
        clip = clips_.back();
        // A command wholly outside the clip is dropped. Bounds without width or height are kept
        // whatever the test says.
        if (!clip->intersects(bounds) && bounds.size.x > 0 && bounds.size.y > 0) return;
    }
    cmd.kind = kind;
    cmd.texture = tex;
    cmd.material = material_;
    cmd.blend = blend_;
    cmd.clip = clip;
    cmd.modulate = modulate_;
    cmd.bounds = bounds;
    cmd.text.assign(text);
    cmd.item = item_;
    cmd.layer = layer_;
    cmd.z = z_;
    // Counted only now, so a command dropped by one of the returns above is not part of the
    // capture.
    if (capture_) ++captured_;
    submit_kept(cmd);
    if (!capture_) {
        // Nothing of a loose command outlives its drawing.
        loose_.texture.reset();
        loose_.material.reset();
    }
}

void Canvas::draw_rect(const Rect2& rect, const Color& color, bool filled, double width) {
    if (!filled) {
        const Vec2 pts[4] = {rect.position, rect.position + Vec2{rect.size.x, 0}, rect.end(),
                             rect.position + Vec2{0, rect.size.y}};
        // The outline is centred on the edge: half of the width falls inside the rectangle, half
        // outside.
        emit_strip_line(DrawKind::Rect, pts, std::span<const Color>(&color, 1), width, false, true, LineJoint::Sharp);
        return;
    }
    std::vector<Vertex>& v = fresh_vertices();
    quad(v, make_vertex(rect.position, color), make_vertex(rect.position + Vec2{rect.size.x, 0}, color),
         make_vertex(rect.end(), color), make_vertex(rect.position + Vec2{0, rect.size.y}, color));
    emit(DrawKind::Rect, nullptr);
}

void Canvas::draw_texture(const TexturePtr& tex, Vec2 pos, const Color& color) {
    if (!tex) return;
    draw_texture_rect(tex, {pos, tex->size()}, {}, color);
}

void Canvas::draw_texture_rect(const TexturePtr& tex, const Rect2& dst, const Rect2& src, const Color& color,
                               bool flip_h, bool flip_v) {
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
    // An empty src means the whole texture. On a texture 64 pixels wide, a src from 16 to 48 gives
    // u from 0.25 to 0.75; a flip swaps the two ends and leaves dst as it is.
    const Rect2 s = (src.size.x > 0 && src.size.y > 0) ? src : Rect2{{}, tex->size()};
    double u0 = s.position.x / tex->width(), u1 = s.end().x / tex->width();
    double v0 = s.position.y / tex->height(), v1 = s.end().y / tex->height();
    if (flip_h) std::swap(u0, u1);
    if (flip_v) std::swap(v0, v1);
    std::vector<Vertex>& v = fresh_vertices();
    quad(v, make_vertex(dst.position, color, {u0, v0}),
         make_vertex(dst.position + Vec2{dst.size.x, 0}, color, {u1, v0}), make_vertex(dst.end(), color, {u1, v1}),
         make_vertex(dst.position + Vec2{0, dst.size.y}, color, {u0, v1}));
    emit(DrawKind::Texture, tex, tex->name());
}

void Canvas::draw_polygon(std::span<const Vec2> points, std::span<const Color> colors, std::span<const Vec2> uvs,
                          const TexturePtr& tex) {
    const std::vector<int>& idx = triangulated(points);
    std::vector<Vertex>& v = fresh_vertices();
    v.reserve(idx.size());
    for (int i : idx) {
        const auto k = static_cast<std::size_t>(i);
        // The indices come from triangulated() and lie within points. Colours and uvs may be
        // shorter than points: a missing uv is (0,0).
        v.push_back(make_vertex(points[k], color_at(colors, k), k < uvs.size() ? uvs[k] : Vec2{}));
    }
    emit(DrawKind::Polygon, tex);
}

// Keeps the triangles of recent outlines, so that a shape drawn again and again is cut up once.
// The hash only picks the slot: the points are compared too, and when two outlines share a hash
// the newer one takes the slot over. The reference points into the cache and holds only until the
// next call, which may clear it.
const std::vector<int>& Canvas::triangulated(std::span<const Vec2> points) {
    constexpr std::size_t KEPT = 512;
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the points' bytes
    const auto* bytes = reinterpret_cast<const unsigned char*>(points.data());
    for (std::size_t i = 0; i < points.size_bytes(); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    auto it = triangulations_.find(h);
    if (it != triangulations_.end() &&
        std::equal(points.begin(), points.end(), it->second.points.begin(), it->second.points.end()))
        return it->second.indices;
    // Many one-off shapes (a growing ring, a dragged selection): start over rather than grow.
    if (it == triangulations_.end() && triangulations_.size() >= KEPT) triangulations_.clear();
    Triangulation& t = triangulations_[h];
    t.points.assign(points.begin(), points.end());
    t.indices = triangulate_polygon(points);
    return t.indices;
}

void Canvas::draw_colored_polygon(std::span<const Vec2> points, const Color& color) {
    draw_polygon(points, std::span<const Color>(&color, 1));
}

void Canvas::draw_triangles(std::span<const Vec2> points, std::span<const int> indices, const Color& color,
                            std::span<const Vec2> uvs, const TexturePtr& tex) {
    std::vector<Vertex>& v = fresh_vertices();
    const std::size_t whole = indices.size() / 3 * 3;
    for (std::size_t i = 0; i < whole; ++i) {
        const int k = indices[i];
        // One index out of range drops the whole call, as the return comes before emit().
        if (k < 0 || static_cast<std::size_t>(k) >= points.size()) return;
        const auto uk = static_cast<std::size_t>(k);
        v.push_back(make_vertex(points[uk], color, uk < uvs.size() ? uvs[uk] : Vec2{}));
    }
    emit(DrawKind::Triangles, tex);
}

void Canvas::draw_line(Vec2 a, Vec2 b, const Color& color, double width, bool antialiased) {
    const Vec2 pts[2] = {a, b};
    emit_strip_line(DrawKind::Line, pts, std::span<const Color>(&color, 1), width, antialiased, false,
                    LineJoint::Sharp);
}

void Canvas::draw_polyline(std::span<const Vec2> points, std::span<const Color> colors, double width, bool antialiased,
                           bool closed, LineJoint joint, LineCap cap) {
    emit_strip_line(DrawKind::Polyline, points, colors, width, antialiased, closed, joint, cap);
}

void Canvas::draw_dashed_line(Vec2 a, Vec2 b, const Color& color, double width, double dash, double gap, LineCap cap,
                              bool antialiased) {
    const double length = a.distance_to(b);
    // Written as !(x > 0) so that NaN also ends in a plain line. A zero length is caught by dash
    // >= length, which keeps the division below from dividing by zero.
    if (!(dash > 0.0) || !(gap > 0.0) || dash >= length) {
        const Vec2 pts[2] = {a, b};
        emit_strip_line(DrawKind::Line, pts, std::span<const Color>(&color, 1), width, antialiased, false,
                        LineJoint::Sharp, cap);
        return;
    }
    const Vec2 dir = (b - a) / length;
    std::vector<Vertex>& out = fresh_vertices();
    // A length of 11 with dash 3 and gap 2 gives 0-3, 5-8 and 10-11, the last one cut at the end.
    // Each dash has its own caps, but all go into one command.
    for (double start = 0.0; start < length; start += dash + gap) {
        const Vec2 pts[2] = {a + dir * start, a + dir * std::min(start + dash, length)};
        strip_line_vertices(out, pts, std::span<const Color>(&color, 1), width, antialiased, false, LineJoint::Sharp,
                            cap);
    }
    emit(DrawKind::Line, nullptr);
}

void Canvas::emit_strip_line(DrawKind kind, std::span<const Vec2> local_points, std::span<const Color> colors,
                             double width, bool antialiased, bool closed, LineJoint joint, LineCap cap) {
    std::vector<Vertex>& out = fresh_vertices();
    strip_line_vertices(out, local_points, colors, width, antialiased, closed, joint, cap);
    // The vertices are already in layer space: emit them untransformed.
    emit(kind, nullptr);
}

// Appends to out and never clears it, so that several strokes can share one command. The points
// are first moved to layer space and cleaned of repeats, then the width and square caps are
// settled, and only then are segments, joints and round caps written. A line that comes down to
// fewer than two distinct points adds nothing.
void Canvas::strip_line_vertices(std::vector<Vertex>& out, std::span<const Vec2> local_points,
                                 std::span<const Color> colors, double width, bool antialiased, bool closed,
                                 LineJoint joint, LineCap cap) {
    // Work in layer space so the soft edge is one pixel whatever the scale.
    std::vector<Vec2>& p = stroke_points_;
    std::vector<Color>& c = stroke_colors_;
    p.clear();
    c.clear();
    for (std::size_t i = 0; i < local_points.size(); ++i) {
        const Vec2 q = transform_.xform(local_points[i]);
        // A repeated point would make a segment without a direction, and so without a normal. The
        // distance is squared: points closer than 1e-6 count as one. The colour is skipped with
        // its point, which keeps p and c in step.
        if (!p.empty() && q.distance_squared_to(p.back()) < 1e-12) continue;
        p.push_back(q);
        c.push_back(color_at(colors, i));
    }
    // A closed outline whose last point repeats the first would otherwise end in such an empty
    // segment.
    if (closed && p.size() > 2 && p.front().distance_squared_to(p.back()) < 1e-12) {
        p.pop_back();
        c.pop_back();
    }
    if (p.size() < 2) return;
    const double scaled = width * transform_scale(transform_);
    double hw = std::max(scaled, 0.0) * 0.5;
    double alpha_k = 1.0;
    // A line thinner than a pixel is drawn one pixel wide and faded instead: a scaled width of
    // 0.25 gives hw 0.5 and a quarter of the alpha. The fading stops at 0.05, so even a zero width
    // leaves a trace.
    if (antialiased && scaled < 1.0) {
        alpha_k = std::max(scaled, 0.05);
        hw = 0.5;
    }
    const double fringe = antialiased ? 1.0 : 0.0;
    const std::size_t n = p.size();
    const std::size_t segs = closed ? n : n - 1;
    const auto seg_normal = [&](std::size_t s) { return (p[(s + 1) % n] - p[s]).normalized().orthogonal(); };
    const auto faded = [&](const Color& col, double k) { return col.with_alpha(col.a * k); };
    const bool capped = !closed && cap != LineCap::Butt;
    // The two ends, before a square cap pushes them out, and their outward directions.
    const Vec2 head = p.front(), tail = p.back();
    const Vec2 head_out = (p[0] - p[1]).normalized(), tail_out = (p[n - 1] - p[n - 2]).normalized();
    if (capped && cap == LineCap::Square) {
        // Moving an end along its own segment leaves that segment's normal as it was.
        p.front() = head + head_out * hw;
        p.back() = tail + tail_out * hw;
    }

    // Each pair of neighbouring points gives one solid quad and, when antialiased, one more on
    // either side that fades from the line's alpha at hw to none at hw + fringe. The offsets are
    // multiples of those distances, and a mitred corner makes them longer than 1.
    const auto emit_segment_strip = [&](std::span<const Vec2> pts, std::span<const Color> cols,
                                        std::span<const Vec2> offs) {
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const Color ca = faded(cols[i], alpha_k), cb = faded(cols[i + 1], alpha_k);
            const Vec2 a = pts[i], b = pts[i + 1], oa = offs[i], ob = offs[i + 1];
            quad(out, vtx(a + oa * hw, ca), vtx(b + ob * hw, cb), vtx(b - ob * hw, cb), vtx(a - oa * hw, ca));
            if (fringe > 0.0) {
                const Color za = faded(ca, 0.0), zb = faded(cb, 0.0);
                const double ka = hw + fringe, kb = hw + fringe;
                quad(out, vtx(a + oa * ka, za), vtx(b + ob * kb, zb), vtx(b + ob * hw, cb), vtx(a + oa * hw, ca));
                quad(out, vtx(a - oa * hw, ca), vtx(b - ob * hw, cb), vtx(b - ob * kb, zb), vtx(a - oa * ka, za));
            }
        }
    };

    if (joint == LineJoint::Sharp) {
        std::vector<Vec2>&pts = joint_points_, &offs = joint_offsets_;
        std::vector<Color>& cols = joint_colors_;
        pts.clear();
        offs.clear();
        cols.clear();
        // A closed outline visits its first point twice, so that the last segment returns to the
        // start.
        const std::size_t count = closed ? n + 1 : n;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t k = i % n;
            Vec2 off;
            const bool has_prev = closed || k > 0;
            const bool has_next = closed || k + 1 < n;
            if (has_prev && has_next) {
                // The corner's offset lies midway between the two normals and is stretched by 1/d,
                // so that both edges keep their width: at a right angle d is about 0.707 and the
                // offset 1.41 half widths. The limit of 4 takes hold at turns over about 151
                // degrees and shortens the spike. When the line doubles straight back, the normals
                // cancel and leave no middle direction, so the next segment's normal is used.
                const Vec2 n0 = seg_normal((k + n - 1) % n), n1 = seg_normal(k);
                Vec2 m = (n0 + n1).normalized();
                const double d = m.dot(n1);
                if (m.length_squared() < 1e-12 || d < 1e-6)
                    off = n1;
                else
                    off = m * std::min(1.0 / d, MITER_LIMIT);
            } else {
                off = seg_normal(has_next ? k : k - 1);
            }
            pts.push_back(p[k]);
            cols.push_back(c[k]);
            offs.push_back(off);
        }
        emit_segment_strip(pts, cols, offs);
    } else {
        // Here each segment is a straight strip of its own, which leaves a wedge open on the
        // outside of a bend; the loop after this one fills it.
        for (std::size_t s = 0; s < segs; ++s) {
            const std::size_t a = s, b = (s + 1) % n;
            const Vec2 nn = seg_normal(s);
            const Vec2 ends[2] = {p[a], p[b]}, normals[2] = {nn, nn};
            const Color colours[2] = {c[a], c[b]};
            emit_segment_strip(ends, colours, normals);
        }
        // An open line bends only at its inner points; its ends are left to the caps.
        const std::size_t first = closed ? 0 : 1, last = closed ? n : n - 1;
        for (std::size_t k = first; k < last; ++k) {
            const Vec2 n0 = seg_normal((k + n - 1) % n), n1 = seg_normal(k);
            const Color col = faded(c[k], alpha_k);
            const double turn = (p[k] - p[(k + n - 1) % n]).cross(p[(k + 1) % n] - p[k]);
            const double side = turn > 0 ? -1.0 : 1.0;  // the outer side of the bend
            if (joint == LineJoint::Bevel) {
                out.insert(out.end(),
                           {vtx(p[k], col), vtx(p[k] + n0 * (hw * side), col), vtx(p[k] + n1 * (hw * side), col)});
            } else {
                const int steps = 8;
                double a0 = (n0 * side).angle(), a1 = (n1 * side).angle();
                // Brings the sweep to between -180 and 180 degrees, so the fan goes the short way
                // round: from 170 to -170 the plain difference is -340, the remainder 20.
                double da = std::remainder(a1 - a0, TAU);
                for (int i = 0; i < steps; ++i) {
                    const Vec2 e0 = p[k] + Vec2::from_angle(a0 + da * i / steps) * hw;
                    const Vec2 e1 = p[k] + Vec2::from_angle(a0 + da * (i + 1) / steps) * hw;
                    out.insert(out.end(), {vtx(p[k], col), vtx(e0, col), vtx(e1, col)});
                }
            }
        }
    }
    if (capped && cap == LineCap::Round) {
        // A half disc on each end, from one side of the line round the outside to the other.
        const auto half_disc = [&](Vec2 centre, Vec2 outward, const Color& col) {
            // The step count follows the width: a half width of 5 gives 10 steps.
            const int steps = std::clamp(static_cast<int>(std::ceil(hw * 2.0)), 4, 32);
            const double a0 = outward.angle() - PI / 2;
            for (int i = 0; i < steps; ++i) {
                const Vec2 e0 = centre + Vec2::from_angle(a0 + PI * i / steps) * hw;
                const Vec2 e1 = centre + Vec2::from_angle(a0 + PI * (i + 1) / steps) * hw;
                out.insert(out.end(), {vtx(centre, col), vtx(e0, col), vtx(e1, col)});
            }
        };
        half_disc(head, head_out, faded(c.front(), alpha_k));
        half_disc(tail, tail_out, faded(c.back(), alpha_k));
    }
}

void Canvas::draw_circle(Vec2 center, double radius, const Color& color, bool filled, double width, int segments,
                         bool antialiased) {
    const double scale = transform_scale(transform_);
    // The radius in layer space decides, so a circle under a magnifying transform gets more
    // segments.
    if (segments <= 0) segments = circle_segments_for(radius * scale);
    if (!filled) {
        draw_arc(center, radius, 0.0, TAU, segments, color, width, antialiased);
        return;
    }
    std::vector<Vertex>& v = fresh_vertices();
    const Vertex mid = make_vertex(center, color);
    // One layer pixel in local units, since make_vertex scales it up again: at a scale of 2 it is
    // 0.5. A scale of zero gets no soft edge, which avoids dividing by it.
    const double fringe_local = antialiased && scale > 0 ? 1.0 / scale : 0.0;
    for (int i = 0; i < segments; ++i) {
        const Vec2 d0 = Vec2::from_angle(TAU * i / segments), d1 = Vec2::from_angle(TAU * (i + 1) / segments);
        const Vertex e0 = make_vertex(center + d0 * radius, color), e1 = make_vertex(center + d1 * radius, color);
        v.insert(v.end(), {mid, e0, e1});
        if (fringe_local > 0) {
            const Color z = color.with_alpha(0.0);
            quad(v, e0, make_vertex(center + d0 * (radius + fringe_local), z),
                 make_vertex(center + d1 * (radius + fringe_local), z), e1);
        }
    }
    emit(DrawKind::Circle, nullptr);
}

void Canvas::draw_arc(Vec2 center, double radius, double start_rad, double end_rad, int segments, const Color& color,
                      double width, bool antialiased) {
    segments = std::max(segments, 1);
    const bool full = std::abs(end_rad - start_rad) >= TAU - 1e-9;
    // This cannot be stroke_points_, which strip_line_vertices clears and refills while it reads
    // these points.
    std::vector<Vec2>& pts = arc_points_;
    pts.clear();
    // A full turn leaves out the last point, which would repeat the first, and lets the closed
    // stroke join them: 4 segments give 4 points there, but 5 on a part of a circle.
    const int count = full ? segments : segments + 1;
    for (int i = 0; i < count; ++i)
        pts.push_back(center + Vec2::from_angle(start_rad + (end_rad - start_rad) * i / segments) * radius);
    std::span<const Color> one(&color, 1);
    emit_strip_line(DrawKind::Arc, pts, one, width, antialiased, full, LineJoint::Sharp);
}

void Canvas::draw_ring(Vec2 center, double inner_radius, double outer_radius, double start_rad, double end_rad,
                       int segments, const Color& color) {
    segments = std::max(segments, 1);
    std::vector<Vertex>& v = fresh_vertices();
    for (int i = 0; i < segments; ++i) {
        const Vec2 d0 = Vec2::from_angle(start_rad + (end_rad - start_rad) * i / segments);
        const Vec2 d1 = Vec2::from_angle(start_rad + (end_rad - start_rad) * (i + 1) / segments);
        // With an inner radius of 0 the two inner corners meet in the centre, and the ring becomes
        // a disc or a pie slice.
        quad(v, make_vertex(center + d0 * inner_radius, color), make_vertex(center + d0 * outer_radius, color),
             make_vertex(center + d1 * outer_radius, color), make_vertex(center + d1 * inner_radius, color));
    }
    emit(DrawKind::Ring, nullptr);
}

std::string fmt_key(double offset, const Color& c) {
    // to_string keeps six decimals, so an offset of 0.5 becomes "0.500000", and offsets that
    // differ only further down count as equal. The separators keep one stop's digits from running
    // into the next.
    return std::to_string(offset) + ":" + std::to_string(c.to_rgba32()) + ";";
}

TexturePtr Canvas::gradient_texture(const Gradient& g, bool radial) {
    std::string key = radial ? "r" : "l";
    for (const auto& s : g.stops) key += fmt_key(s.offset, s.color);
    GradientRamp& ramp = gradients_[key];
    // A running count stands in for time: the higher it is, the more recent the use.
    ramp.used = ++gradient_lookups_;
    if (!ramp.texture)
        ramp.texture = radial ? make_radial_gradient_texture(128, g) : make_linear_gradient_texture(256, g);
    // Held by its own pointer because the clean-up below erases entries, and ramp is only a
    // reference to one.
    TexturePtr texture = ramp.texture;
    if (gradients_.size() > GRADIENT_RAMPS_KEPT) {
        // Down to three quarters, so that a stream of new ramps scans the list now and then
        // rather than at every lookup. Commands already made hold their own ramps.
        std::vector<std::pair<std::uint64_t, const std::string*>> by_age;
        by_age.reserve(gradients_.size());
        for (const auto& [k, r] : gradients_) by_age.emplace_back(r.used, &k);
        // With a limit of 64, for example, the 65th ramp makes drop 17 and leaves 48. nth_element
        // brings the 17 least recently used to the front without sorting the rest.
        const std::size_t drop = gradients_.size() - GRADIENT_RAMPS_KEPT * 3 / 4;
        std::nth_element(by_age.begin(), by_age.begin() + static_cast<std::ptrdiff_t>(drop), by_age.end());
        // The keys are copied, because by_age only points at strings that go away with their
        // entries.
        std::vector<std::string> gone;
        gone.reserve(drop);
        for (std::size_t i = 0; i < drop; ++i) gone.push_back(*by_age[i].second);
        for (const std::string& k : gone) gradients_.erase(k);
    }
    return texture;
}

void Canvas::draw_linear_gradient(const Rect2& rect, Vec2 from, Vec2 to, const Gradient& gradient) {
    const TexturePtr tex = gradient_texture(gradient, false);
    const Vec2 axis = to - from;
    // When from equals to, the axis is zero: the floor avoids a division by zero, and every corner
    // gets the first texel.
    const double len2 = std::max(axis.length_squared(), 1e-12);
    // Texel centres of the ramp: 0 maps to the first texel, 1 to the last.
    const double w = tex->width();
    // On a ramp of 256 texels the start gets a u of 0.5/256, the middle 0.5 and the end 255.5/256.
    const auto uv = [&](Vec2 p) { return Vec2{(0.5 + (p - from).dot(axis) / len2 * (w - 1.0)) / w, 0.5}; };
    const Vec2 a = rect.position, b = rect.position + Vec2{rect.size.x, 0}, c = rect.end(),
               d = rect.position + Vec2{0, rect.size.y};
    const Color white = Color::white();
    std::vector<Vertex>& v = fresh_vertices();
    quad(v, make_vertex(a, white, uv(a)), make_vertex(b, white, uv(b)), make_vertex(c, white, uv(c)),
         make_vertex(d, white, uv(d)));
    emit(DrawKind::Gradient, tex);
}

void Canvas::draw_radial_gradient(Vec2 center, double radius, const Gradient& gradient, int segments) {
    (void)segments;
    const TexturePtr tex = gradient_texture(gradient, true);
    // The quad is the whole square around the circle, corners included; the texture alone decides
    // what shows there.
    const Rect2 r{center - Vec2{radius, radius}, Vec2{radius, radius} * 2.0};
    const Color white = Color::white();
    std::vector<Vertex>& v = fresh_vertices();
    quad(v, make_vertex(r.position, white, {0, 0}), make_vertex(r.position + Vec2{r.size.x, 0}, white, {1, 0}),
         make_vertex(r.end(), white, {1, 1}), make_vertex(r.position + Vec2{0, r.size.y}, white, {0, 1}));
    emit(DrawKind::Gradient, tex);
}

void Canvas::draw_text(const TextLayout& layout, Vec2 pos, const TextStyle& style) {
    const auto draw_run = [&](const TextLayout::DrawnRun& run) {
        if (!run.texture.valid()) return;
        const TexturePtr& tex = run.texture.texture;
        const Rect2 src = run.texture.rect();
        // The run is drawn at one texel to a local unit, so its size on the layer follows the
        // transform.
        const Rect2 dst{pos + run.offset, src.size};
        const double u0 = src.position.x / tex->width(), u1 = src.end().x / tex->width();
        const double v0 = src.position.y / tex->height(), v1 = src.end().y / tex->height();
        std::vector<Vertex>& v = fresh_vertices();
        const Color& col = run.color;
        quad(v, make_vertex(dst.position, col, {u0, v0}),
             make_vertex(dst.position + Vec2{dst.size.x, 0}, col, {u1, v0}), make_vertex(dst.end(), col, {u1, v1}),
             make_vertex(dst.position + Vec2{0, dst.size.y}, col, {u0, v1}));
        emit(DrawKind::Text, tex, run.text);
    };
    // An outlined or shadowed text draws as one picture with its layers already laid over
    // each other: the same look under the normal blend, at the cost of one quad. Other
    // blends and programs see the layers one by one.
    if (blend_ == BlendMode::Normal && !material_)
        if (const std::optional<TextLayout::DrawnRun> baked = layout.baked_run(style, text_runs_)) {
            draw_run(*baked);
            return;
        }
    for (const TextLayout::DrawnRun& run : layout.drawn_runs(style, text_runs_)) draw_run(run);
}

// Cuts corners off the outline one at a time (ear clipping) and returns three indices into points
// for each triangle. A corner may go when it bends outward and no other point lies in its
// triangle. For the square (0,0), (1,0), (1,1), (0,1) the first corner goes as 3,0,1 and the rest
// stays as 1,2,3. Fewer than three points, or an outline without area, give an empty list.
std::vector<int> triangulate_polygon(std::span<const Vec2> points) {
    std::vector<int> out;
    const int n = static_cast<int>(points.size());
    if (n < 3) return out;
    double area = 0.0;
    for (int i = 0; i < n; ++i)
        area += points[static_cast<std::size_t>(i)].cross(points[static_cast<std::size_t>((i + 1) % n)]);
    if (std::abs(area) < 1e-12) return out;
    // Multiplying by the sign lets one set of tests serve outlines wound either way.
    const double sign = area > 0 ? 1.0 : -1.0;
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i;
    const auto P = [&](int i) { return points[static_cast<std::size_t>(i)]; };
    const auto inside = [](Vec2 p, Vec2 a, Vec2 b, Vec2 c, double s) {
        return (b - a).cross(p - a) * s >= 0 && (c - b).cross(p - b) * s >= 0 && (a - c).cross(p - c) * s >= 0;
    };
    std::size_t guard = 0;
    std::size_t i = 0;
    // guard counts the corners tried in a row without a cut. An outline that crosses itself may
    // have none left to cut; the loop then stops after two rounds, and the triangles found so far
    // are returned.
    while (v.size() > 3 && guard < v.size() * 2) {
        const std::size_t m = v.size();
        const int a = v[(i + m - 1) % m], b = v[i % m], c = v[(i + 1) % m];
        bool ear = (P(b) - P(a)).cross(P(c) - P(b)) * sign > 1e-12;
        for (std::size_t k = 0; ear && k < m; ++k) {
            const int q = v[k];
            if (q == a || q == b || q == c) continue;
            // Another point in the very place of one of the three corners, as where an outline
            // touches itself, must not block the cut: inside() counts the border as inside.
            if (P(q) == P(a) || P(q) == P(b) || P(q) == P(c)) continue;
            if (inside(P(q), P(a), P(b), P(c), sign)) ear = false;
        }
        if (ear) {
            out.insert(out.end(), {a, b, c});
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i % m));
            guard = 0;
            // The erase has moved the next corner into place i; past the end, the search goes on
            // from 0.
            if (i >= v.size()) i = 0;
        } else {
            ++guard;
            i = (i + 1) % m;
        }
    }
    if (v.size() == 3) out.insert(out.end(), {v[0], v[1], v[2]});
    return out;
}

}  // namespace engine
