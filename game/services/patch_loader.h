// Mounts the patch pack an earlier run downloaded, at the very start of the game and
// after checking it against its record, and guards against a pack that keeps the game
// from reaching the title screen. Also the version and pack-name rules the updater shares.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/io/build_features.h"
#include "engine/io/content.h"
#include "engine/io/user_dir.h"
#include "game/services/build_details.h"

namespace game {

// -1, 0 or 1 as a is lower, equal or higher: dotted parts compared as whole numbers from
// the left, a missing part or one without digits counting as 0 ("1.2" < "1.10", "1.2" == "1.2.0").
int compare_versions(std::string_view a, std::string_view b);
// One or more runs of digits joined by single dots ("1", "1.4.2"); the only versions a pack is named by.
bool is_dotted_version(std::string_view v);
// A plain file name: not empty, no folder separators, no "..".
bool is_bare_file_name(std::string_view name);
// "patch-<base>-to-<version>.zip".
std::string patch_pack_name(std::string_view base_version, std::string_view version);
// Deletes every file in the patch folder (sub-folders stay); false when one could not go.
bool clear_patch_folder(const engine::UserDir& user_dir);

class PatchLoader : public engine::Node {
public:
    static constexpr std::string_view DIR = "patches";
    static constexpr std::string_view RECORD = "current.json";
    static constexpr std::string_view MARKER = "applying";
    static constexpr std::string_view PACK_EXTENSION = ".zip";

    // Does its whole work here: when the build takes patches and the folder holds a
    // record, the pack is checked and mounted over `content`, or the folder is emptied.
    PatchLoader(const BuildDetails& build, const engine::BuildFeatures& features, engine::UserDir user_dir,
                engine::Content& content);

    // The installed build's version.
    const std::string& base_version() const { return base_version_; }
    // The version mounted at this start, empty when none.
    const std::string& applied_version() const { return applied_version_; }
    // The mounted pack's version, else the installed one.
    const std::string& effective_version() const { return applied_version_.empty() ? base_version_ : applied_version_; }
    // The start got as far as the title screen: the pack did not keep the game from starting.
    void boot_succeeded();

    // A pack carries game data only (scenes, art, sound, text), never anything run as code.
    static bool is_data_entry(std::string_view entry_name);

private:
    void mount(engine::Content& content);
    void discard(std::string_view reason);
    std::string in_dir(std::string_view name) const;

    engine::UserDir user_dir_;
    std::string base_version_;
    std::string applied_version_;
};

}  // namespace game
