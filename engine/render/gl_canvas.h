// The OpenGL 3.3 core backend of the canvas: batches commands that share texture,
// material, blend and clip into one indexed draw, each quad four vertices (the driver's
// vertex work is most of a frame's on a software renderer). A shown window's frame is
// drawn straight into its back buffer (read back from there, and from a copy kept at the
// swap once it is presented); a hidden window's goes to an offscreen framebuffer that
// screenshots read.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/canvas.h"

namespace engine {

class GlCanvas : public Canvas {
public:
    // Needs a current GL 3.3 core context; check ok() afterwards.
    GlCanvas();
    ~GlCanvas() override;

    bool ok() const { return ok_; }
    // Programs built for shaders still alive; a freed shader's program is deleted with it.
    std::size_t program_count() const { return programs_.size(); }
    void forget_program(std::uint32_t id);
    // Framebuffer size in pixels and the transform from layer space to it.
    void set_target(int width_px, int height_px, const Transform2D& view);
    // The part of the framebuffer drawn into (letterboxing leaves black bars around it).
    void set_viewport_rect(const Rect2& px) { viewport_px_ = px; }
    // Draw into the window's own framebuffer (a shown window) instead of the offscreen one.
    void set_direct(bool on) { direct_ = on; }
    bool direct() const { return direct_; }
    // Drawn directly, a frame can be read back until it is presented; with this on, a copy
    // is kept at every present so it can be read after it too (a full-frame copy each time).
    void set_keep_presented(bool on) { keep_presented_ = on; }
    void begin_frame(Vec2 view_size, const Color& clear) override;
    void end_frame() override;
    // Copies the finished frame onto the window's own framebuffer (nothing to do when drawn
    // there directly); call before the swap.
    void present_to_window(int window_w_px, int window_h_px);
    // After the swap: the finished frame is now the window's front buffer. A frame drawn
    // straight into the window is waited for here rather than at end_frame (the swap comes
    // sooner); one drawn offscreen at end_frame.
    void mark_presented();
    // The last finished frame, top row first; empty when it was drawn directly and presented
    // without a kept copy.
    Image read_pixels() const;

    std::size_t draw_calls() const { return draw_calls_; }
    // Whether the frame-sized copy that screen-reading programs sample is held now.
    bool holds_screen_copy() const { return screen_copy_ != 0; }

protected:
    void submit(DrawCommand&& cmd) override;
    void submit_kept(const DrawCommand& cmd) override;

private:
    struct Program {
        std::uint32_t id = 0;
        std::unordered_map<std::string, int> locations;
    };
    void flush();
    // Waits for the frame's drawing to end; the mapped buffers are written from the start again.
    void finish();
    void batch(const DrawCommand& cmd);
    std::uint32_t texture_id(const Texture* tex);
    // Gives the bound texture the picture's pixels, packed smaller where that loses nothing seen.
    void upload_pixels(const Texture& tex) const;
    // Sends what a picture kept only on the GPU lacks (Texture::pieces) into its copy h, of this
    // context; false for any other picture, which is uploaded whole.
    bool send_pieces(const Texture& tex, Texture::GpuHandle& h);
    Program* program_for(const Material* m);
    int location(Program& p, const std::string& name);
    void apply_uniform(Program& p, const std::string& name, const UniformValue& v, int& next_unit);
    void ensure_target();
    // The copy of the frame that programs reading the frame behind them sample (a texture
    // the frame's size): made when such a program first draws, let go once none has for
    // SCREEN_COPY_IDLE_FRAMES finished frames.
    void ensure_screen_copy();
    void release_screen_copy();
    bool keep_frame();
    std::uint32_t frame_fbo() const { return direct_ ? 0 : fbo_; }
    // Appends a command's triangles to the batch: a quad (two triangles a-b-c, a-c-d) as its
    // four corners, any other triangle as its three.
    void append(const DrawCommand& cmd, bool plain_colour);
    void upload(std::uint32_t target, std::size_t& capacity, const void* data, std::size_t bytes);
    void bind_attributes();
    // Makes room for this much more in the mapped buffers (new, larger ones when full);
    // false, and plain buffers from then on, when the driver will not map them.
    bool reserve_mapped(std::size_t vertex_bytes, std::size_t index_bytes);

    bool ok_ = false;
    std::uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    // Where the driver offers it, the buffers' storage is mapped once and written in place,
    // each batch after the last, from the start again once a frame is finished; else each
    // batch orphans the buffers and refills them.
    bool mapped_ = false;
    bool compact_colour_ = false;  // the driver takes 16-bit colour pictures
    void* vertex_map_ = nullptr;
    void* index_map_ = nullptr;
    std::size_t vertex_used_ = 0, index_used_ = 0;
    std::uint32_t fbo_ = 0, color_ = 0, screen_copy_ = 0;
    int fbo_w_ = 0, fbo_h_ = 0;
    int copy_w_ = 0, copy_h_ = 0;
    static constexpr int SCREEN_COPY_IDLE_FRAMES = 120;
    int frames_without_copy_ = 0;
    std::size_t vbo_capacity_ = 0, ibo_capacity_ = 0;
    bool direct_ = false;
    bool presented_ = false;
    bool keep_presented_ = false;
    bool kept_ = false;
    // The size of the last finished frame.
    int frame_w_ = 0, frame_h_ = 0;
    int target_w_ = 1, target_h_ = 1;
    Transform2D view_;
    Rect2 viewport_px_;
    Program plain_;
    std::unordered_map<std::uint32_t, Program> programs_;
    // What the GPU reads: the canvas's vertex with its colour in half floats (24 bytes
    // instead of 32), which still carries a modulate above 1.0.
    struct GpuVertex {
        float x, y, u, v;
        std::uint16_t r, g, b, a;
    };
    std::vector<GpuVertex> batch_;
    // The batch's triangles as 16-bit indices into batch_, so a batch holds at most 65,536
    // vertices and a longer one is drawn in parts.
    std::vector<std::uint16_t> indices_;
    // The last colour turned into halves, and the halves: most drawings repeat one colour.
    float last_rgba_[4] = {1, 1, 1, 1};
    std::uint16_t last_half_[4] = {0x3c00, 0x3c00, 0x3c00, 0x3c00};
    // State of the batch being built.
    TexturePtr batch_tex_;
    MaterialPtr batch_mat_;
    BlendMode batch_blend_ = BlendMode::Normal;
    std::optional<Rect2> batch_clip_;
    std::vector<TexturePtr> frame_textures_;
    std::size_t draw_calls_ = 0;
};

}  // namespace engine
