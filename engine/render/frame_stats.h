// Frame statistics for the developer overlay: frames per second, the last frame's time, the
// draw calls of the last drawn frame, the nodes in the tree and the resident memory. A node
// anywhere in the tree; it updates at the start of every frame, paused or not.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/node.h"

namespace engine {

class FrameStats : public Node {
public:
    // How long the frames per second and the memory figure are gathered before they change.
    static constexpr double SAMPLE_SEC = 0.5;

    explicit FrameStats(std::string name = "FrameStats");

    // Where the draw calls of the last drawn frame come from (the window's canvas:
    // `[&canvas] { return canvas.draw_calls(); }`); 0 without one.
    void set_draw_call_source(std::function<std::size_t()> source) { draw_call_source_ = std::move(source); }

    // Frames over the time they took, in the last sample; before the first sample ends, the
    // last frame's rate. 0 before any frame or after frames of no time.
    double fps() const { return fps_; }
    // The real time of the last frame, in milliseconds.
    double frame_time_ms() const { return frame_time_ms_; }
    std::size_t draw_calls() const { return draw_calls_; }
    // Nodes in the tree, this one included.
    std::size_t node_count() const { return node_count_; }
    // The process's resident memory in bytes, read once a sample; nothing where it cannot be read.
    std::optional<std::uint64_t> resident_bytes() const { return resident_bytes_; }
    std::uint64_t frames_seen() const { return frames_seen_; }

    // Resident bytes from a statm file (sizes in pages: total, resident, ...).
    static std::optional<std::uint64_t> read_resident_bytes(const std::filesystem::path& statm = "/proc/self/statm");

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    void on_frame(double dt_sec);
    static std::size_t count_nodes(const Node& node);
    void disconnect_all();

    std::function<std::size_t()> draw_call_source_;
    double fps_ = 0.0;
    double frame_time_ms_ = 0.0;
    std::size_t draw_calls_ = 0;
    std::size_t node_count_ = 0;
    std::optional<std::uint64_t> resident_bytes_;
    std::uint64_t frames_seen_ = 0;
    double sample_sec_ = 0.0;
    int sample_frames_ = 0;
    bool counting_ = false;
    bool memory_warned_ = false;
    ConnectionId frame_connection_ = 0, added_connection_ = 0, removed_connection_ = 0;
};

}  // namespace engine
