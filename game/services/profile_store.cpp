#include "game/services/profile_store.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/io/background_writer.h"
#include "engine/io/json_store.h"
#include "game/services/profile_manager.h"

namespace game {

ProfileStore::ProfileStore(std::string name, const ProfileManager& profiles, engine::UserDir dir, std::string file_name)
    : engine::Node(std::move(name)), profiles_(profiles), dir_(std::move(dir)), file_name_(std::move(file_name)) {}

std::string ProfileStore::file_path() const { return profiles_.save_path(file_name_); }

void ProfileStore::load_game() {
    if (writer_) {
        // The old slot's last change lands in the old slot's file before this one is read.
        flush_save();
        settled_ = snapshots_;
        failed_ = false;
    }
    reset_state();
    const engine::JsonFile file = engine::read_json_object(dir_, file_path(), name());
    if (file.state == engine::JsonFileState::Loaded) read_state(file.object);
    after_load(file.state);
}

bool ProfileStore::save_game() {
    if (!writer_) {
        // An empty text is a state that could not be serialised: the file on disk stays whole.
        const std::string text = write_state();
        return !text.empty() && dir_.write_atomic(file_path(), text);
    }
    // The path is taken now: a profile switch later in the frame must not carry this change along.
    if (dirty_path_.empty()) dirty_path_ = file_path();
    engine::SceneTree* frame = tree();
    if (!frame) {
        write_snapshot();
        return true;
    }
    if (!frame_end_queued_) {
        frame_end_queued_ = true;
        frame->call_deferred([self = engine::NodeRef<ProfileStore>(this)] {
            if (self) self->write_snapshot();
        });
    }
    return true;
}

void ProfileStore::flush_save() {
    if (!writer_) return;
    write_snapshot();
    writer_->flush();
}

void ProfileStore::save_on_exit() {
    if (!writer_) return;
    if (failed_ && dirty_path_.empty()) dirty_path_ = file_path();
    flush_save();
}

void ProfileStore::write_snapshot() {
    frame_end_queued_ = false;
    if (dirty_path_.empty()) return;
    const std::string path = std::exchange(dirty_path_, {});
    std::string text = write_state();
    if (text.empty()) {
        // Nothing could be made of the state: the file stays whole, and the change unsaved.
        failed_ = true;
        return;
    }
    const std::uint64_t snapshot = ++snapshots_;
    writer_->write(path, std::move(text), [self = engine::NodeRef<ProfileStore>(this), snapshot](bool written) {
        if (self) self->write_finished(snapshot, written);
    });
}

void ProfileStore::write_finished(std::uint64_t snapshot, bool written) {
    // Only the newest snapshot tells where the file stands; an older one was replaced by it.
    if (snapshot != snapshots_) return;
    settled_ = snapshot;
    failed_ = !written;
    if (!written)
        spdlog::warn("{}: could not save {}; the state stays in memory and the next change writes it all", name(),
                     file_path());
}

}  // namespace game
