// A store's file saved at most once a frame: a change marks it, the frame's end (a deferred
// call of the owner's tree) serialises the state on the main thread and hands the text to a
// BackgroundWriter, and the writer's poll brings the result back, a failure to the owner.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/node.h"

namespace engine {

class BackgroundWriter;

class FrameEndSave {
public:
    // The whole file's text from the state in memory; empty when it cannot be made.
    using Serialise = std::function<std::string()>;
    // Runs on the polling thread when the newest snapshot of the file could not be written.
    using Failed = std::function<void(const std::string& rel)>;

    // owner's tree runs the frame-end call, and a result that comes back after owner is gone is dropped.
    FrameEndSave(Node& owner, Serialise serialise, Failed failed);
    FrameEndSave(const FrameEndSave&) = delete;
    FrameEndSave& operator=(const FrameEndSave&) = delete;

    // nullptr: no background saves (changed() must then not be called).
    void set_writer(BackgroundWriter* writer) { writer_ = writer; }
    BackgroundWriter* writer() const { return writer_; }

    // The state of file rel changed: its snapshot is made at the end of this frame (at once
    // when the owner is outside a tree). The file is the one named by the first change.
    void changed(const std::string& rel);
    // Hands a change still waiting to the writer and waits until everything queued has
    // reached the disk or failed.
    void flush();
    // As flush(), first marking rel changed again when the last write failed.
    void flush_retrying_failure(const std::string& rel);
    // Forgets a failure and any change waiting (the state was just replaced from the file);
    // call after flush().
    void forget();
    // A change not yet known to be on disk.
    bool unsaved() const { return !dirty_rel_.empty() || settled_ != snapshots_ || failed_; }

private:
    void snapshot();
    void finished(std::uint64_t snapshot, bool written, const std::string& rel);

    Node& owner_;
    Serialise serialise_;
    Failed failed_call_;
    BackgroundWriter* writer_ = nullptr;
    std::string dirty_rel_;
    bool frame_end_queued_ = false;
    // Snapshots handed to the writer, the newest one whose result came back, and whether it failed.
    std::uint64_t snapshots_ = 0;
    std::uint64_t settled_ = 0;
    bool failed_ = false;
};

}  // namespace engine
