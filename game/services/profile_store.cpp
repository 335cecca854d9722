#include "game/services/profile_store.h"

#include <spdlog/spdlog.h>

#include "engine/io/json_store.h"
#include "game/services/profile_manager.h"

namespace game {

ProfileStore::ProfileStore(std::string name, const ProfileManager& profiles, engine::UserDir dir, std::string file_name)
    : engine::Node(std::move(name)),
      profiles_(profiles),
      dir_(std::move(dir)),
      file_name_(std::move(file_name)),
      saver_(
          *this, [this] { return write_state(); },
          [this](const std::string& rel) {
              // Said once; the user folder logs each file's failed writes once a minute after the first.
              if (save_failure_told_) return;
              save_failure_told_ = true;
              spdlog::warn("{}: could not save {}; the state stays in memory and the next change writes it all",
                           this->name(), rel);
          }) {}

std::string ProfileStore::file_path() const { return profiles_.save_path(file_name_); }

void ProfileStore::load_game() {
    // The old slot's last change lands in the old slot's file before this one is read.
    saver_.flush();
    saver_.forget();
    reset_state();
    const engine::JsonFile file = engine::read_json_object(dir_, file_path(), name());
    if (file.state == engine::JsonFileState::Loaded) {
        // A value of the wrong type is repaired with its default; the file as it was is kept
        // aside before anything is written over it.
        engine::StoreRepairs repairs;
        read_state(file.object);
        repairs.keep_original(dir_, file_path(), name());
    }
    after_load(file.state);
}

bool ProfileStore::save_game() {
    if (saver_.writer()) {
        saver_.changed(file_path());
        return true;
    }
    // An empty text is a state that could not be serialised: the file on disk stays whole.
    const std::string text = write_state();
    return !text.empty() && dir_.write_atomic(file_path(), text);
}

void ProfileStore::flush_save() { saver_.flush(); }

void ProfileStore::save_on_exit() { saver_.flush_retrying_failure(file_path()); }

}  // namespace game
