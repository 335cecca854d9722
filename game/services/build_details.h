// The build's own settings for updating itself: the installed version, the update host's
// manifest address and the download page, and whether this edition updates at all.
#pragma once

#include <filesystem>
#include <string>

#include "engine/io/build_features.h"

namespace game {

struct BuildDetails {
    // The installed build's version, dotted whole numbers ("0.1.0"); empty when unset.
    std::string app_version;
    // The update host's manifest, ".../update.json"; empty in builds that do not update.
    std::string update_manifest_url;
    // Where a player gets a full installer when no patch fits.
    std::string download_page_url;
    // Certificates trusted for the update host instead of the system's; empty = the system's.
    std::filesystem::path update_ca_bundle;

    // The values this binary was built with (GLOAMRIDE_VERSION, GLOAMRIDE_UPDATE_MANIFEST_URL,
    // GLOAMRIDE_DOWNLOAD_PAGE_URL).
    static BuildDetails from_build();

    // False in Steam, mobile and editor builds; otherwise true only for an https manifest.
    bool updates_enabled(const engine::BuildFeatures& features) const;
};

}  // namespace game
