// The frame every per-profile store follows: the file is named for the active slot
// through ProfileManager::save_path on every read and write, loading forgets the state
// and reads the file (defaults when it is missing), and every save is atomic.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/io/json_store.h"
#include "engine/io/user_dir.h"

namespace game {

class ProfileManager;

class ProfileStore : public engine::Node {
public:
    // name is the service's node name and the prefix of its warnings; file_name is the
    // slot-1 name of its file ("save_data.json").
    ProfileStore(std::string name, const ProfileManager& profiles, engine::UserDir dir, std::string file_name);

    // Forgets the state in memory and reads the active profile's file. A missing file
    // leaves the defaults; a damaged one leaves them too, with a copy kept as "<file>.bad".
    void load_game();
    // Writes the whole state over the active profile's file. False when nothing was
    // written; the state in memory stands and the next save writes it all again.
    bool save_game();

    // The file of the active profile, as named by ProfileManager::save_path.
    std::string file_path() const;

protected:
    // Back to the defaults of a new profile.
    virtual void reset_state() = 0;
    // Reads what it knows from a file's object; each key is checked on its own.
    virtual void read_state(const nlohmann::json& file) = 0;
    // The whole file's text, from the state in memory; empty when it cannot be made (nothing is written).
    virtual std::string write_state() const = 0;
    // Runs at the end of every load with what the file was found to be; nothing by default.
    virtual void after_load(engine::JsonFileState state) { (void)state; }

    const ProfileManager& profiles() const { return profiles_; }
    const engine::UserDir& user_dir() const { return dir_; }

private:
    const ProfileManager& profiles_;
    engine::UserDir dir_;
    std::string file_name_;
};

}  // namespace game
