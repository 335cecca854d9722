#include "game/camp/camp_look.h"

#include "game/services/services.h"
#include "game/services/settings_manager.h"

namespace game {

CampLook camp_look(const engine::Node& from) {
    const auto* settings = find_service<SettingsManager>(from);
    if (!settings) return {};
    return {settings->motion_effects_enabled, settings->glowing_effects};
}

}  // namespace game
