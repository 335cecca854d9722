// The edition's build features, read from the build options at start and
// replaceable in tests so every edition's behaviour runs in one test binary.
#pragma once

#include <string_view>

namespace engine {

struct BuildFeatures {
    bool steam = false;
    bool pc = false;
    bool mobile = false;
    bool editor = false;
    bool devmenu = false;
    bool debug_build = false;

    // What this binary was built with.
    static BuildFeatures from_build();
    // By the feature's name: "steam", "pc", "mobile", "editor", "devmenu" or "debug".
    bool has(std::string_view feature) const;
};

}  // namespace engine
