// What the camp's self-drawn pieces read of the device settings each frame: whether
// decorative motion and glows are on (SettingsManager::effects_in). Both are on where no
// settings service is found.
#pragma once

namespace engine {
class Node;
}

namespace game {

struct CampLook {
    bool motion = true;
    bool glow = true;
};

CampLook camp_look(const engine::Node& from);

}  // namespace game
