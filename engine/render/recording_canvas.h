// A canvas that keeps the drawing commands of a frame instead of drawing them:
// the headless backend, and how tests see what would be drawn.
#pragma once

#include <vector>

#include "engine/render/canvas.h"

namespace engine {

class RecordingCanvas : public Canvas {
public:
    struct Record {
        DrawCommand command;
        // The material's values at draw time (own values and shader defaults).
        std::map<std::string, UniformValue> material_values;
    };

    void begin_frame(Vec2 view_size, const Color& clear) override;
    const std::vector<Record>& records() const { return records_; }
    void clear();
    std::size_t vertex_count() const;
    Vec2 view_size() const { return view_size_; }

protected:
    void submit(DrawCommand&& cmd) override;
    void submit_kept(const DrawCommand& cmd) override;

private:
    // The next record, made from one cleared before where there is one, so that a frame's
    // records are copied into the storage of the last frame's.
    Record& next_record(const DrawCommand& cmd);

    std::vector<Record> records_;
    // Records cleared, their storage kept, the next one to reuse at the back.
    std::vector<Record> spare_;
    Vec2 view_size_;
};

}  // namespace engine
