// The frame every per-profile store follows: the file is named for the active slot
// through ProfileManager::save_path on every read and write, loading forgets the state
// and reads the file (defaults when it is missing), and every save is atomic. A store
// given a background writer saves each frame's changes once, at the frame's end, off
// the frame's thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/io/frame_end_save.h"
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
    // leaves the defaults; a damaged one leaves them too, with a copy kept as "<file>.bad";
    // one holding values of the wrong type has them repaired, with the same copy and one warning.
    // A change still waiting for its write goes to the file it was made for first.
    void load_game();
    // Saves the whole state. Without a writer it is written at once: false when nothing was
    // written; the state in memory stands and the next save writes it all again. With a
    // writer, every change of a frame is written once, at the frame's end, by the writer's
    // thread: true means the change is on its way, and a failed write comes back in a later
    // frame as a warning, with has_unsaved_changes() true until a write gets through.
    bool save_game();

    // Saves through this writer from now on (nullptr: at once). A store whose callers act on
    // a failed save at once (undo a purchase, warn the player) keeps none.
    void set_writer(engine::BackgroundWriter* writer) { saver_.set_writer(writer); }
    // Hands a change not yet written to the writer and waits until everything queued has
    // reached the disk or failed. Nothing to do without a writer.
    void flush_save();
    // As the game quits: flush_save(), writing the state again when its last write failed.
    void save_on_exit();
    // A change not yet known to be on disk (always false without a writer).
    bool has_unsaved_changes() const { return saver_.unsaved(); }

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
    bool save_failure_told_ = false;
    engine::FrameEndSave saver_;
};

}  // namespace game
