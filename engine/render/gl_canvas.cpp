#include "engine/render/gl_canvas.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

#include "engine/render/compact_pixels.h"
#include "engine/render/half_float.h"

namespace engine {

namespace {

const char* const VERTEX_SRC = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat3 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec3 p = u_projection * vec3(a_pos, 1.0);
    gl_Position = vec4(p.xy, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

const char* const PLAIN_FRAGMENT_BODY = R"(
// u below -1 marks plain-colour geometry, so it can share a batch with any picture.
void main() { frag_color = (v_uv.x < -1.0 ? vec4(1.0) : texture(u_texture, v_uv)) * v_color; }
)";

constexpr std::size_t MAX_BATCH_VERTICES = 65536;
// A batch this long goes to the driver before the frame's end (2,048 quads). Each part costs
// the rasterisers a little: smaller parts cost more than they gained, larger ones started late.
constexpr std::size_t HAND_OVER_VERTICES = 8192;

// Bumped for every context, so GPU handles from an older context are never reused.
std::uint32_t g_generation = 0;
bool g_context_alive = false;

void release_texture(std::uint32_t id, std::uint32_t generation) {
    if (!g_context_alive || generation != g_generation) return;
    const GLuint gid = id;
    glDeleteTextures(1, &gid);
}

// The canvas of the live context: a shader freed with its last material gives its program
// back here, or every battle and map visit would link and keep its programs anew.
GlCanvas* g_canvas = nullptr;

void release_program(std::uint32_t id, std::uint32_t generation) {
    if (!g_context_alive || generation != g_generation || !g_canvas) return;
    g_canvas->forget_program(id);
}

GLuint compile(GLenum type, const std::string& src, std::string& log) {
    const GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link_program(const std::string& fragment_src, std::string& log) {
    const GLuint vs = compile(GL_VERTEX_SHADER, VERTEX_SRC, log);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_src, log);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetProgramInfoLog(prog, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

void set_blend(BlendMode b) {
    glEnable(GL_BLEND);
    switch (b) {
        case BlendMode::Normal:
            glBlendEquation(GL_FUNC_ADD);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Add:
            glBlendEquation(GL_FUNC_ADD);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Multiply:
            glBlendEquation(GL_FUNC_ADD);
            glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glBlendEquation(GL_FUNC_ADD);
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

}  // namespace

GlCanvas::GlCanvas() {
    ++g_generation;
    g_context_alive = true;
    g_canvas = this;
    Texture::release_gpu_hook = &release_texture;
    Shader::release_gpu_hook = &release_program;
    std::string log;
    // The plain program reads none of the globals.
    plain_.id = link_program(shader_prelude(ShaderGlobals{}) + PLAIN_FRAGMENT_BODY, log);
    if (!plain_.id) {
        spdlog::error("GlCanvas: the built-in program failed to build — {}", log);
        return;
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);  // kept with the vertex array
    bind_attributes();
    // Threaded dispatch (see Window::open) would wait for the driver's thread at every
    // refill of an orphaned buffer; a mapped buffer is written without it.
    mapped_ = epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_buffer_storage");
    // A core 3.3 context takes 16-bit colour as a texture's format only with the ES 2 formats.
    compact_colour_ = epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ok_ = true;
}

void GlCanvas::bind_attributes() {
    glEnableVertexAttribArray(0);
    static_assert(sizeof(GpuVertex) == 24);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_HALF_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, r)));
}

bool GlCanvas::reserve_mapped(std::size_t vertex_bytes, std::size_t index_bytes) {
    // Coherent: what is written is seen by the draws that follow, with no flush. A full
    // buffer is replaced by one twice as large; the driver keeps the old one for the draws
    // still reading it.
    const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    const auto remake = [&](GLenum target, std::uint32_t& buffer, std::size_t& capacity, std::size_t& used, void*& map,
                            std::size_t bytes, std::size_t least) {
        if (map && used + bytes <= capacity) return;
        capacity = std::max({capacity * 2, used + bytes, least});
        glDeleteBuffers(1, &buffer);
        glGenBuffers(1, &buffer);
        glBindBuffer(target, buffer);
        glBufferStorage(target, static_cast<GLsizeiptr>(capacity), nullptr, flags);
        map = glMapBufferRange(target, 0, static_cast<GLsizeiptr>(capacity), flags);
        used = 0;
    };
    const std::uint32_t old_vbo = vbo_;
    remake(GL_ARRAY_BUFFER, vbo_, vbo_capacity_, vertex_used_, vertex_map_, vertex_bytes, std::size_t{1} << 20);
    if (vbo_ != old_vbo) bind_attributes();
    remake(GL_ELEMENT_ARRAY_BUFFER, ibo_, ibo_capacity_, index_used_, index_map_, index_bytes, std::size_t{1} << 18);
    if (vertex_map_ && index_map_) return true;
    // Refused: plain buffers from here on, orphaned and refilled at each batch.
    spdlog::warn("GlCanvas: the driver would not map the vertex buffers; refilling them at each draw instead");
    mapped_ = false;
    vertex_map_ = index_map_ = nullptr;
    vbo_capacity_ = ibo_capacity_ = 0;
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    bind_attributes();
    return false;
}

GlCanvas::~GlCanvas() {
    frame_textures_.clear();
    batch_tex_.reset();
    batch_mat_.reset();
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (screen_copy_) glDeleteTextures(1, &screen_copy_);
    if (white_) glDeleteTextures(1, &white_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (plain_.id) glDeleteProgram(plain_.id);
    for (auto& [id, p] : programs_) glDeleteProgram(p.id);
    g_context_alive = false;
    g_canvas = nullptr;
    Texture::release_gpu_hook = nullptr;
    Shader::release_gpu_hook = nullptr;
}

void GlCanvas::set_target(int width_px, int height_px, const Transform2D& view) {
    target_w_ = std::max(1, width_px);
    target_h_ = std::max(1, height_px);
    view_ = view;
    viewport_px_ = {0, 0, static_cast<double>(target_w_), static_cast<double>(target_h_)};
}

void GlCanvas::ensure_target() {
    if (!direct_ && !(fbo_ && fbo_w_ == target_w_ && fbo_h_ == target_h_)) {
        if (!fbo_) glGenFramebuffers(1, &fbo_);
        if (!color_) glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target_w_, target_h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            spdlog::warn("GlCanvas: the offscreen framebuffer is incomplete");
        fbo_w_ = target_w_;
        fbo_h_ = target_h_;
    }
}

void GlCanvas::ensure_screen_copy() {
    frames_without_copy_ = 0;
    if (screen_copy_ && copy_w_ == target_w_ && copy_h_ == target_h_) return;
    if (!screen_copy_) glGenTextures(1, &screen_copy_);
    glBindTexture(GL_TEXTURE_2D, screen_copy_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target_w_, target_h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    copy_w_ = target_w_;
    copy_h_ = target_h_;
}

void GlCanvas::release_screen_copy() {
    if (!screen_copy_) return;
    glDeleteTextures(1, &screen_copy_);
    screen_copy_ = 0;
    copy_w_ = copy_h_ = 0;
    frames_without_copy_ = 0;
}

void GlCanvas::begin_frame(Vec2 view_size, const Color& clear) {
    (void)view_size;
    if (!ok_) return;
    ensure_target();
    glBindFramebuffer(GL_FRAMEBUFFER, frame_fbo());
    glViewport(0, 0, target_w_, target_h_);
    glDisable(GL_SCISSOR_TEST);
    const bool whole = viewport_px_.position.x <= 0 && viewport_px_.position.y <= 0 &&
                       viewport_px_.end().x >= target_w_ && viewport_px_.end().y >= target_h_;
    if (!whole) {
        // Outside the viewport (letterbox bars) stays black.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(viewport_px_.position.x), static_cast<GLint>(target_h_ - viewport_px_.end().y),
              static_cast<GLsizei>(viewport_px_.size.x), static_cast<GLsizei>(viewport_px_.size.y));
    glClearColor(static_cast<float>(clear.r), static_cast<float>(clear.g), static_cast<float>(clear.b),
                 static_cast<float>(clear.a));
    glClear(GL_COLOR_BUFFER_BIT);
    draw_calls_ = 0;
    presented_ = false;
    reset_state();
    if (vertex_used_ || index_used_) {
        // The last frame was not finished: its draws may still read the mapped buffers.
        glFinish();
        vertex_used_ = index_used_ = 0;
    }
}

void GlCanvas::end_frame() {
    if (!ok_) return;
    flush();
    batch_tex_.reset();
    batch_mat_.reset();
    frame_textures_.clear();
    frame_w_ = target_w_;
    frame_h_ = target_h_;
    if (screen_copy_ && ++frames_without_copy_ > SCREEN_COPY_IDLE_FRAMES) release_screen_copy();
    // Under Mesa's threaded dispatch (see Window::open) the frame's calls wait in a queue
    // until they are flushed, and a finish would run whatever is still queued on this
    // thread: hand them to the driver's thread first, then wait for it.
    glFlush();
    // A frame drawn into the window is waited for after its swap instead (mark_presented),
    // as the swap waits for the drawing anyway: waiting here as well held the swap back.
    if (direct_) return;
    finish();
}

void GlCanvas::mark_presented() {
    presented_ = true;
    finish();
}

void GlCanvas::finish() {
    glFinish();
    // The frame's draws are done with the mapped buffers: the next frame writes from the start.
    vertex_used_ = index_used_ = 0;
}

void GlCanvas::present_to_window(int window_w_px, int window_h_px) {
    if (!ok_) return;
    if (direct_) {
        // The back buffer is gone after the swap: a copy, when screenshots may come later.
        kept_ = keep_presented_ && keep_frame();
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, fbo_w_, fbo_h_, 0, 0, window_w_px, window_h_px, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

bool GlCanvas::keep_frame() {
    if (frame_w_ <= 0 || frame_h_ <= 0) return false;
    // The copy lives in the offscreen framebuffer, made at the frame's size.
    direct_ = false;
    ensure_target();
    direct_ = true;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, frame_w_, frame_h_, 0, 0, frame_w_, frame_h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

Image GlCanvas::read_pixels() const {
    // Drawn straight into the window: the frame is in the back buffer until the swap, and
    // in the copy kept at the swap after it.
    const bool back = direct_ && !presented_;
    // Presented without a kept copy: nothing left to read.
    if (direct_ && presented_ && !kept_) return Image(0, 0);
    const int w = back ? frame_w_ : fbo_w_, h = back ? frame_h_ : fbo_h_;
    Image img(w, h);
    if (!ok_ || w <= 0 || h <= 0 || (!back && !fbo_)) return img;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, back ? 0 : fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> raw(img.rgba.size());
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(img.pixel(0, y), raw.data() + static_cast<std::size_t>(h - 1 - y) * row, row);
    // The frame is opaque; keep the saved picture opaque too.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

void GlCanvas::submit(DrawCommand&& cmd) { batch(cmd); }

void GlCanvas::submit_kept(const DrawCommand& cmd) { batch(cmd); }

void GlCanvas::batch(const DrawCommand& cmd) {
    if (!ok_) return;
    const bool plain_colour = !cmd.texture && !cmd.material;
    // A batch of plain colour alone can take on the first picture that follows.
    const bool adopt = !batch_tex_ && !batch_mat_ && !cmd.material && !batch_.empty();
    const bool same_texture = cmd.texture == batch_tex_ || (plain_colour && !batch_mat_ && !batch_.empty()) || adopt;
    const bool same =
        same_texture && cmd.material == batch_mat_ && cmd.blend == batch_blend_ && cmd.clip == batch_clip_;
    if (!same) {
        flush();
        batch_tex_ = cmd.texture;
        batch_mat_ = cmd.material;
        batch_blend_ = cmd.blend;
        batch_clip_ = cmd.clip;
    } else if (adopt && cmd.texture) {
        batch_tex_ = cmd.texture;
    }
    append(cmd, plain_colour);
    // Under Mesa's threaded dispatch (see Window::open) the driver's thread gets the frame's
    // calls only when they are flushed, and on a software renderer its vertex work is as long
    // as the walk that made them: a long batch is drawn in parts and each part handed over at
    // once, so that work runs beside the rest of the walk instead of after it. The parts keep
    // the batch's state and order, so the pixels are the same.
    if (batch_.size() >= HAND_OVER_VERTICES) {
        flush();
        glFlush();
    }
}

void GlCanvas::append(const DrawCommand& cmd, bool plain_colour) {
    const std::vector<Vertex>& in = cmd.vertices;
    const auto put = [&](const Vertex& v) {
        if (v.r != last_rgba_[0] || v.g != last_rgba_[1] || v.b != last_rgba_[2] || v.a != last_rgba_[3]) {
            const float rgba[4] = {v.r, v.g, v.b, v.a};
            for (int i = 0; i < 4; ++i) {
                last_rgba_[i] = rgba[i];
                last_half_[i] = to_half(rgba[i]);
            }
        }
        batch_.push_back(
            {v.x, v.y, plain_colour ? -2.0f : v.u, v.v, last_half_[0], last_half_[1], last_half_[2], last_half_[3]});
    };
    const auto same = [](const Vertex& a, const Vertex& b) { return std::memcmp(&a, &b, sizeof(Vertex)) == 0; };
    // A vertex list that is not whole triangles leaves its last one or two out, as GL would.
    const std::size_t n = in.size() - in.size() % 3;
    for (std::size_t i = 0; i < n;) {
        // The indices are 16-bit: a batch about to pass them is drawn so far and goes on
        // anew (in the same state and order, so with the same pixels).
        if (batch_.size() + 4 > MAX_BATCH_VERTICES) flush();
        const auto base = static_cast<std::uint16_t>(batch_.size());
        if (i + 6 <= n && same(in[i + 3], in[i]) && same(in[i + 4], in[i + 2])) {
            put(in[i]);
            put(in[i + 1]);
            put(in[i + 2]);
            put(in[i + 5]);
            indices_.insert(indices_.end(),
                            {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2), base,
                             static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)});
            i += 6;
        } else {
            put(in[i]);
            put(in[i + 1]);
            put(in[i + 2]);
            indices_.insert(indices_.end(),
                            {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2)});
            i += 3;
        }
    }
}

void GlCanvas::upload(std::uint32_t target, std::size_t& capacity, const void* data, std::size_t bytes) {
    // The buffer only grows; each flush orphans the old storage (the driver keeps it for the
    // draw still reading it) and writes into fresh storage of the same size.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

bool GlCanvas::send_pieces(const Texture& tex, Texture::GpuHandle& h) {
    // A picture whose only whole copy is this context's gets just the pieces put since.
    if (!tex.gpu_only()) return false;
    glBindTexture(GL_TEXTURE_2D, h.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const Texture::Piece& p : tex.pieces())
        glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.pixels.width, p.pixels.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        p.pixels.rgba.data());
    if (tex.mipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
    h.revision = tex.revision();
    tex.pixels_uploaded();
    return true;
}

std::uint32_t GlCanvas::texture_id(const Texture* tex) {
    if (!tex || tex->width() <= 0) return white_;
    Texture::GpuHandle& h = tex->gpu();
    if (h.id != 0 && h.generation != g_generation) h = {};  // from an older context
    if (h.id != 0 && h.revision == tex->revision()) return h.id;
    if (h.id != 0 && send_pieces(*tex, h)) return h.id;
    if (h.id == 0) glGenTextures(1, &h.id);
    h.generation = g_generation;
    glBindTexture(GL_TEXTURE_2D, h.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    upload_pixels(*tex);
    const bool nearest = tex->filter() == TextureFilter::Nearest;
    if (tex->mipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    tex->mipmaps() ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                                   : (nearest ? GL_NEAREST : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    h.revision = tex->revision();
    tex->pixels_uploaded();
    return h.id;
}

void GlCanvas::upload_pixels(const Texture& tex) const {
    const Image& image = tex.image();
    // A big opaque picture read from a file (a backdrop) goes to the driver at 16 bits of
    // colour: half the memory, dithered so it looks the same. Pictures drawn into every frame
    // (a film's) keep their full colour, as do the small and the translucent.
    if (compact_colour_ && tex.rereadable() && worth_packing(image)) {
        std::vector<std::uint16_t> packed = tex.take_packed_rgb565();
        if (packed.empty()) packed = pack_opaque_rgb565(image);
        if (!packed.empty()) {
            // The packed copy is what the driver gets: the decoded pixels can go before the
            // driver makes its own, so that the three are never held at once.
            tex.pixels_uploaded();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, image.width, image.height, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                         packed.data());
            return;
        }
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
}

GlCanvas::Program* GlCanvas::program_for(const Material* m) {
    if (!m || !m->shader() || m->shader()->broken()) return &plain_;
    const Shader& sh = *m->shader();
    Shader::GpuProgram& gp = sh.gpu();
    if (gp.generation != g_generation) gp = {};
    if (!gp.tried) {
        gp.tried = true;
        gp.generation = g_generation;
        std::string log;
        gp.id = link_program(shader_prelude(globals()) + sh.compiled_source(globals()), log);
        if (!gp.id) {
            spdlog::warn("Material: shader '{}' failed to build; drawing the plain texture — {}", sh.name(), log);
            sh.mark_broken();
            return &plain_;
        }
        programs_[gp.id] = Program{gp.id, {}};
    }
    auto it = programs_.find(gp.id);
    return it == programs_.end() ? &plain_ : &it->second;
}

void GlCanvas::forget_program(std::uint32_t id) {
    if (programs_.erase(id) == 0) return;
    // Reached from the shader's destructor, so no material holds it, the pending batch's neither.
    glDeleteProgram(id);
}

int GlCanvas::location(Program& p, const std::string& name) {
    auto it = p.locations.find(name);
    if (it != p.locations.end()) return it->second;
    const int loc = glGetUniformLocation(p.id, name.c_str());
    p.locations.emplace(name, loc);
    return loc;
}

void GlCanvas::apply_uniform(Program& p, const std::string& name, const UniformValue& v, int& next_unit) {
    const int loc = location(p, name);
    if (loc < 0) return;
    std::visit(
        [&](const auto& val) {
            using T = std::decay_t<decltype(val)>;
            if constexpr (std::is_same_v<T, double>)
                glUniform1f(loc, static_cast<float>(val));
            else if constexpr (std::is_same_v<T, int>)
                glUniform1i(loc, val);
            else if constexpr (std::is_same_v<T, bool>)
                glUniform1i(loc, val ? 1 : 0);
            else if constexpr (std::is_same_v<T, Vec2>)
                glUniform2f(loc, static_cast<float>(val.x), static_cast<float>(val.y));
            else if constexpr (std::is_same_v<T, Vec3>)
                glUniform3f(loc, static_cast<float>(val[0]), static_cast<float>(val[1]), static_cast<float>(val[2]));
            else if constexpr (std::is_same_v<T, Vec4>)
                glUniform4f(loc, static_cast<float>(val[0]), static_cast<float>(val[1]), static_cast<float>(val[2]),
                            static_cast<float>(val[3]));
            else if constexpr (std::is_same_v<T, Color>)
                glUniform4f(loc, static_cast<float>(val.r), static_cast<float>(val.g), static_cast<float>(val.b),
                            static_cast<float>(val.a));
            else if constexpr (std::is_same_v<T, TexturePtr>) {
                const int unit = next_unit++;
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glBindTexture(GL_TEXTURE_2D, texture_id(val.get()));
                if (val) frame_textures_.push_back(val);
                glUniform1i(loc, unit);
                glActiveTexture(GL_TEXTURE0);
            }
        },
        v);
}

void GlCanvas::flush() {
    if (batch_.empty()) return;
    Program* prog = program_for(batch_mat_.get());
    glUseProgram(prog->id);
    // Layer space -> framebuffer pixels -> clip space (y up).
    const Transform2D& t = view_;
    const float sx = 2.0f / static_cast<float>(target_w_), sy = -2.0f / static_cast<float>(target_h_);
    const float m[9] = {static_cast<float>(t.x.x) * sx,
                        static_cast<float>(t.x.y) * sy,
                        0.0f,
                        static_cast<float>(t.y.x) * sx,
                        static_cast<float>(t.y.y) * sy,
                        0.0f,
                        static_cast<float>(t.origin.x) * sx - 1.0f,
                        static_cast<float>(t.origin.y) * sy + 1.0f,
                        1.0f};
    glUniformMatrix3fv(location(*prog, "u_projection"), 1, GL_FALSE, m);
    int unit = 1;
    for (const auto& [name, value] : globals().values()) apply_uniform(*prog, name, value, unit);
    if (prog != &plain_ && batch_mat_) {
        if (const ShaderPtr& sh = batch_mat_->shader())
            for (const UniformInfo& u : sh->uniforms())
                // A program that declares a global itself still reads the global's value.
                if (!globals().is_declared(u.name)) apply_uniform(*prog, u.name, *batch_mat_->get(u.name), unit);
    }
    if (const int screen = location(*prog, "screen_texture"); screen >= 0) {
        // Programs that read the frame behind them get a copy of it as drawn so far.
        const int copy_unit = unit++;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(copy_unit));
        ensure_screen_copy();
        glBindTexture(GL_TEXTURE_2D, screen_copy_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_fbo());
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, target_w_, target_h_);
        glUniform1i(screen, copy_unit);
    }
    if (const int size = location(*prog, "screen_size_px"); size >= 0)
        glUniform2f(size, static_cast<float>(target_w_), static_cast<float>(target_h_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_id(batch_tex_.get()));
    glUniform1i(location(*prog, "u_texture"), 0);
    set_blend(batch_blend_);
    Rect2 scissor = viewport_px_;
    if (batch_clip_) {
        const Rect2& c = *batch_clip_;
        const Vec2 a = view_.xform(c.position), b = view_.xform(c.end());
        const Rect2 px{Vec2{std::min(a.x, b.x), std::min(a.y, b.y)}, Vec2{std::abs(b.x - a.x), std::abs(b.y - a.y)}};
        scissor = scissor.intersection(px);
    }
    glScissor(static_cast<GLint>(std::floor(scissor.position.x)),
              static_cast<GLint>(std::floor(target_h_ - scissor.end().y)),
              static_cast<GLsizei>(std::ceil(scissor.size.x)), static_cast<GLsizei>(std::ceil(scissor.size.y)));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t vertex_bytes = batch_.size() * sizeof(GpuVertex);
    const std::size_t index_bytes = indices_.size() * sizeof(std::uint16_t);
    const auto count = static_cast<GLsizei>(indices_.size());
    if (mapped_ && reserve_mapped(vertex_bytes, index_bytes)) {
        std::memcpy(static_cast<char*>(vertex_map_) + vertex_used_, batch_.data(), vertex_bytes);
        std::memcpy(static_cast<char*>(index_map_) + index_used_, indices_.data(), index_bytes);
        glDrawElementsBaseVertex(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, reinterpret_cast<void*>(index_used_),
                                 static_cast<GLint>(vertex_used_ / sizeof(GpuVertex)));
        vertex_used_ += vertex_bytes;
        index_used_ += index_bytes;
    } else {
        upload(GL_ARRAY_BUFFER, vbo_capacity_, batch_.data(), vertex_bytes);
        upload(GL_ELEMENT_ARRAY_BUFFER, ibo_capacity_, indices_.data(), index_bytes);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
    }
    ++draw_calls_;
    if (batch_tex_) frame_textures_.push_back(batch_tex_);
    batch_.clear();
    indices_.clear();
}

}  // namespace engine
