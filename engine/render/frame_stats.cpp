/*
 * Gathers its figures from the tree's process_frame signal and keeps them for the getters. The
 * first frame after entering the tree counts all nodes once; from then on the added and removed
 * signals keep that count current. The rate and the memory figure are renewed when a sample ends,
 * the other figures on each frame.
 */
#include "engine/render/frame_stats.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/scene_tree.h"

namespace engine {

FrameStats::FrameStats(std::string name) : Node(std::move(name)) { set_process_mode(ProcessMode::Always); }

void FrameStats::on_enter_tree() {
    Node::on_enter_tree();
    // The nodes are counted at the first frame, once the whole subtree being added is in.
    counting_ = false;
    frame_connection_ = tree()->process_frame.connect([this](double dt) { on_frame(dt); }, this);
}

void FrameStats::on_exit_tree() {
    disconnect_all();
    Node::on_exit_tree();
}

void FrameStats::disconnect_all() {
    // Without a tree there are no signals to disconnect from.
    if (!tree()) return;
    tree()->process_frame.disconnect(frame_connection_);
    tree()->node_added.disconnect(added_connection_);
    tree()->node_removed.disconnect(removed_connection_);
    counting_ = false;
}

std::size_t FrameStats::count_nodes(const Node& node) {
    std::size_t n = 1;
    for (const auto& child : node.children()) n += count_nodes(*child);
    return n;
}

void FrameStats::on_frame(double dt_sec) {
    SceneTree& t = *tree();
    if (!counting_) {
        node_count_ = count_nodes(t.root());
        added_connection_ = t.node_added.connect([this](Node&) { ++node_count_; }, this);
        removed_connection_ = t.node_removed.connect(
            [this](Node&) {
                if (node_count_ > 0) --node_count_;
            },
            this);
        counting_ = true;
        resident_bytes_ = read_resident_bytes();
    }
    ++frames_seen_;
    // A negative step counts as no time, so a sample never runs backwards.
    dt_sec = std::max(0.0, dt_sec);
    frame_time_ms_ = dt_sec * 1000.0;
    draw_calls_ = draw_call_source_ ? draw_call_source_() : 0;
    sample_sec_ += dt_sec;
    ++sample_frames_;
    if (sample_sec_ >= SAMPLE_SEC) {
        // Frames of 32 ms end the sample at the 16th, after 0.512 s: 16 / 0.512 gives 31.25.
        fps_ = sample_frames_ / sample_sec_;
        sample_sec_ = 0.0;
        sample_frames_ = 0;
        resident_bytes_ = read_resident_bytes();
        if (!resident_bytes_ && !memory_warned_) {
            memory_warned_ = true;
            spdlog::warn("FrameStats: the resident memory cannot be read here; it stays unknown");
        }
    } else if (frames_seen_ == static_cast<std::uint64_t>(sample_frames_)) {
        // frames_seen_ is never reset but sample_frames_ is, so the two are equal only during the
        // first sample.
        fps_ = dt_sec > 0.0 ? 1.0 / dt_sec : 0.0;  // the first sample is not over yet
    }
}

std::optional<std::uint64_t> FrameStats::read_resident_bytes(const std::filesystem::path& statm) {
    std::ifstream in(statm);
    std::uint64_t total_pages = 0, resident_pages = 0;
    if (!(in >> total_pages >> resident_pages)) return std::nullopt;
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0 || resident_pages > total_pages) return std::nullopt;
    // Checked by division beforehand, as the product itself could wrap. 1,000 pages of 4,096 bytes
    // give 4,096,000.
    if (resident_pages > UINT64_MAX / static_cast<std::uint64_t>(page)) return std::nullopt;
    return resident_pages * static_cast<std::uint64_t>(page);
}

}  // namespace engine
