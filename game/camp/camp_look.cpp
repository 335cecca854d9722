/*
 * Asks the settings service afresh on each call and keeps no copy of the answer.
 */
#include "game/camp/camp_look.h"

#include "game/services/settings_manager.h"

namespace game {

CampLook camp_look(const engine::Node& from) {
    const SettingsManager::Effects effects = SettingsManager::effects_in(from);
    return {effects.motion, effects.glow};
}

}  // namespace game
