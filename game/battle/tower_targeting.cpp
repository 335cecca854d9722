#include "game/battle/tower_targeting.h"

#include "engine/geom/area_2d.h"
#include "game/battle/combat_target.h"

namespace game {

TargetMode next_target_mode(int mode, int direction) {
    int at = 0;
    for (int i = 0; i < 5; ++i)
        if (static_cast<int>(TARGET_MODE_ORDER[i]) == mode) at = i;
    const int step = direction < 0 ? -1 : 1;
    return TARGET_MODE_ORDER[((at + step) % 5 + 5) % 5];
}

engine::Area2D* pick_target(const std::vector<engine::NodeRef<engine::Area2D>>& in_range, int mode, bool skip_frozen) {
    engine::Area2D* best = nullptr;
    double best_value = 0.0;
    for (const auto& ref : in_range) {
        engine::Area2D* a = ref.get();
        const Target t(a);
        if (!t.present()) continue;
        if (t.has_health() && t.current_health() <= 0.0) continue;
        if (skip_frozen && t.is_frozen()) continue;
        double value = 0.0;
        switch (mode) {
            case 1:
                value = t.has_health() ? t.current_health() : 0.0;
                break;
            case 2:
                value = t.path_fraction().value_or(0.0);
                break;
            case 3:
                value = -t.path_fraction().value_or(0.0);
                break;
            case 4:
                value = t.has_health() ? -t.current_health() : 0.0;
                break;
            default:
                break;
        }
        if (!best || (mode != 0 && value > best_value)) {
            best = a;
            best_value = value;
        }
        if (mode == 0) break;
    }
    return best;
}

}  // namespace game
