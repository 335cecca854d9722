#include "engine/io/frame_end_save.h"

#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/io/background_writer.h"

namespace engine {

FrameEndSave::FrameEndSave(Node& owner, Serialise serialise, Failed failed)
    : owner_(owner), serialise_(std::move(serialise)), failed_call_(std::move(failed)) {}

void FrameEndSave::changed(const std::string& rel) {
    // The file is taken now: a profile switch later in the frame must not carry this change along.
    if (dirty_rel_.empty()) dirty_rel_ = rel;
    SceneTree* frame = owner_.tree();
    if (!frame) {
        snapshot();
        return;
    }
    if (frame_end_queued_) return;
    frame_end_queued_ = true;
    frame->call_deferred([owner = NodeRef<Node>(owner_), self = this] {
        if (owner) self->snapshot();
    });
}

void FrameEndSave::flush() {
    if (!writer_) return;
    snapshot();
    writer_->flush();
}

void FrameEndSave::flush_retrying_failure(const std::string& rel) {
    if (failed_ && dirty_rel_.empty()) dirty_rel_ = rel;
    flush();
}

void FrameEndSave::forget() {
    dirty_rel_.clear();
    settled_ = snapshots_;
    failed_ = false;
}

void FrameEndSave::snapshot() {
    frame_end_queued_ = false;
    if (dirty_rel_.empty() || !writer_) return;
    std::string rel = std::exchange(dirty_rel_, {});
    std::string text = serialise_();
    if (text.empty()) {
        // Nothing could be made of the state: the file stays whole, and the change unsaved.
        failed_ = true;
        return;
    }
    const std::uint64_t number = ++snapshots_;
    writer_->write(rel, std::move(text), [owner = NodeRef<Node>(owner_), self = this, number, rel](bool written) {
        if (owner) self->finished(number, written, rel);
    });
}

void FrameEndSave::finished(std::uint64_t snapshot, bool written, const std::string& rel) {
    // Only the newest snapshot tells where the file stands; an older one was replaced by it.
    if (snapshot != snapshots_) return;
    settled_ = snapshot;
    failed_ = !written;
    if (!written && failed_call_) failed_call_(rel);
}

}  // namespace engine
