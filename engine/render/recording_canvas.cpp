#include "engine/render/recording_canvas.h"

namespace engine {

void RecordingCanvas::begin_frame(Vec2 view_size, const Color& clear) {
    (void)clear;
    view_size_ = view_size;
    records_.clear();
}

std::size_t RecordingCanvas::vertex_count() const {
    std::size_t n = 0;
    for (const Record& r : records_) n += r.command.vertices.size();
    return n;
}

void RecordingCanvas::submit(DrawCommand&& cmd) {
    Record r;
    if (cmd.material) {
        if (const ShaderPtr& sh = cmd.material->shader())
            for (const UniformInfo& u : sh->uniforms())
                if (!globals().is_declared(u.name)) r.material_values[u.name] = u.default_value;
        for (const auto& [name, value] : cmd.material->params()) r.material_values[name] = value;
    }
    r.command = std::move(cmd);
    records_.push_back(std::move(r));
}

}  // namespace engine
