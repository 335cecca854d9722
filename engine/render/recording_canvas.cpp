#include "engine/render/recording_canvas.h"

namespace engine {

void RecordingCanvas::begin_frame(Vec2 view_size, const Color& clear_colour) {
    (void)clear_colour;
    view_size_ = view_size;
    clear();
}

void RecordingCanvas::clear() {
    // Last to first, so that the first record made next is made in the first one's storage.
    // A cleared record holds on to no picture or material.
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        it->command.texture.reset();
        it->command.material.reset();
        spare_.push_back(std::move(*it));
    }
    records_.clear();
}

std::size_t RecordingCanvas::vertex_count() const {
    std::size_t n = 0;
    for (const Record& r : records_) n += r.command.vertices.size();
    return n;
}

RecordingCanvas::Record& RecordingCanvas::next_record(const DrawCommand& cmd) {
    if (spare_.empty()) {
        records_.emplace_back();
    } else {
        records_.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    Record& r = records_.back();
    r.material_values.clear();
    if (cmd.material) {
        if (const ShaderPtr& sh = cmd.material->shader())
            for (const UniformInfo& u : sh->uniforms())
                if (!globals().is_declared(u.name)) r.material_values[u.name] = u.default_value;
        for (const auto& [name, value] : cmd.material->params()) r.material_values[name] = value;
    }
    return r;
}

void RecordingCanvas::submit(DrawCommand&& cmd) { next_record(cmd).command = std::move(cmd); }

void RecordingCanvas::submit_kept(const DrawCommand& cmd) {
    // A copy into storage already there: its vertex list and text keep their room, unless the
    // room is far more than this command needs (a long list once made here is not kept for all).
    Record& r = next_record(cmd);
    if (r.command.vertices.capacity() > 2 * cmd.vertices.size() + 64) std::vector<Vertex>().swap(r.command.vertices);
    r.command = cmd;
}

}  // namespace engine
