/*
 * Copies build options, supplied as preprocessor macros, into a plain struct whose fields has()
 * then looks up by name.
 */
#include "engine/io/build_features.h"

namespace engine {

BuildFeatures BuildFeatures::from_build() {
    BuildFeatures f;
    f.steam = GLOAMRIDE_FEATURE_STEAM;
    f.pc = GLOAMRIDE_FEATURE_PC;
    f.mobile = GLOAMRIDE_FEATURE_MOBILE;
    f.editor = GLOAMRIDE_FEATURE_EDITOR;
    f.devmenu = GLOAMRIDE_FEATURE_DEVMENU;
#ifdef GLOAMRIDE_DEBUG_BUILD
    f.debug_build = true;
#endif
    return f;
}

bool BuildFeatures::has(std::string_view feature) const {
    if (feature == "steam") return steam;
    if (feature == "pc") return pc;
    if (feature == "mobile") return mobile;
    if (feature == "editor") return editor;
    if (feature == "devmenu") return devmenu;
    if (feature == "debug") return debug_build;
    // Names are matched exactly, so "Steam" or an unknown name counts as a missing feature.
    return false;
}

}  // namespace engine
