// One profile's stores on a temporary folder, for the chronicle's page tests: what the pages
// read of the player (talent ranks, diamonds and supplies, the difficulty).
#pragma once

#include "engine/io/user_dir.h"
#include "game/progression/encyclopedia_data.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"
#include "support/temp_dir.h"

namespace test_support {

struct ChronicleProfile {
    // The profile's stores as the pages' sources; no scenes and no art.
    game::encyclopedia_data::ChronicleSources profile_sources() const {
        game::encyclopedia_data::ChronicleSources s;
        s.skills = &skills;
        s.shop = &shop;
        s.difficulty = &profiles.preset();
        return s;
    }

    TempDir tmp;
    engine::UserDir dir{tmp.path()};
    game::ProfileManager profiles{dir};
    game::LevelManager levels{profiles, dir};
    game::SkillManager skills{profiles, dir, levels};
    game::ShopManager shop{profiles, dir};
};

}  // namespace test_support
