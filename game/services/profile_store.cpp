#include "game/services/profile_store.h"

#include "engine/io/json_store.h"
#include "game/services/profile_manager.h"

namespace game {

ProfileStore::ProfileStore(std::string name, const ProfileManager& profiles, engine::UserDir dir, std::string file_name)
    : engine::Node(std::move(name)), profiles_(profiles), dir_(std::move(dir)), file_name_(std::move(file_name)) {}

std::string ProfileStore::file_path() const { return profiles_.save_path(file_name_); }

void ProfileStore::load_game() {
    reset_state();
    const engine::JsonFile file = engine::read_json_object(dir_, file_path(), name());
    if (file.state == engine::JsonFileState::Loaded) read_state(file.object);
    after_load(file.state);
}

bool ProfileStore::save_game() {
    // An empty text is a state that could not be serialised: the file on disk stays whole.
    const std::string text = write_state();
    return !text.empty() && dir_.write_atomic(file_path(), text);
}

}  // namespace game
