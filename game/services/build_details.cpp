#include "game/services/build_details.h"

#ifndef GLOAMRIDE_VERSION
#define GLOAMRIDE_VERSION ""
#endif
#ifndef GLOAMRIDE_UPDATE_MANIFEST_URL
#define GLOAMRIDE_UPDATE_MANIFEST_URL ""
#endif
#ifndef GLOAMRIDE_DOWNLOAD_PAGE_URL
#define GLOAMRIDE_DOWNLOAD_PAGE_URL ""
#endif

namespace game {

BuildDetails BuildDetails::from_build() {
    BuildDetails d;
    d.app_version = GLOAMRIDE_VERSION;
    d.update_manifest_url = GLOAMRIDE_UPDATE_MANIFEST_URL;
    d.download_page_url = GLOAMRIDE_DOWNLOAD_PAGE_URL;
    return d;
}

bool BuildDetails::updates_enabled(const engine::BuildFeatures& features) const {
    if (features.steam || features.mobile || features.editor) return false;
    // The manifest's digests are what vouch for a pack, so the manifest itself must come over TLS.
    return update_manifest_url.rfind("https://", 0) == 0;
}

}  // namespace game
