#include "game/battle/tower_targeting.h"

#include <cstddef>
#include <utility>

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

namespace {

// The choice so far, weighed one present target at a time in the order of the range list.
struct Choice {
    engine::Area2D* best = nullptr;
    double best_value = 0.0;
    bool settled = false;  // the first eligible one, for the mode that takes it

    void weigh(const Target& t, int mode, bool skip_frozen) {
        if (settled) return;
        if (t.has_health() && t.current_health() <= 0.0) return;
        if (skip_frozen && t.is_frozen()) return;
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
            best = t.area();
            best_value = value;
        }
        if (mode == 0) settled = true;
    }
};

}  // namespace

engine::Area2D* pick_target(const std::vector<engine::NodeRef<engine::Area2D>>& in_range, int mode, bool skip_frozen) {
    Choice choice;
    for (const auto& ref : in_range) {
        const Target t(ref.get());
        if (!t.present()) continue;
        choice.weigh(t, mode, skip_frozen);
        if (choice.settled) break;
    }
    return choice.best;
}

engine::Area2D* drop_gone_and_pick(std::vector<engine::NodeRef<engine::Area2D>>& in_range, int mode, bool skip_frozen) {
    Choice choice;
    // Front to back, as the choice must see them: those present are moved up in order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < in_range.size(); ++i) {
        const Target t(in_range[i].get());
        if (!t.present()) continue;
        choice.weigh(t, mode, skip_frozen);
        if (kept != i) in_range[kept] = std::move(in_range[i]);
        ++kept;
    }
    in_range.erase(in_range.begin() + static_cast<std::ptrdiff_t>(kept), in_range.end());
    return choice.best;
}

}  // namespace game
