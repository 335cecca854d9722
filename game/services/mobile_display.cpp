/*
 * Applies the window setting when the node first enters a tree on a touch device, and lets other
 * nodes find the service through their own tree.
 */
#include "game/services/mobile_display.h"

#include "engine/core/scene_tree.h"

namespace game {

MobileDisplay::MobileDisplay(engine::BuildFeatures features, bool touch_screen_present, WindowSetter window)
    : engine::Node("MobileDisplay"),
      features_(features),
      touch_screen_(touch_screen_present),
      window_(std::move(window)) {}

void MobileDisplay::on_enter_tree() {
    if (!applied_ && touch_device()) apply();
}

// A direct call sets the window whatever the device, and keeps on_enter_tree from doing it again.
void MobileDisplay::apply() {
    applied_ = true;
    if (window_) window_(true, engine::Color::black());
}

const MobileDisplay* MobileDisplay::of(const engine::Node& from) {
    if (!from.tree()) return nullptr;
    // Only the root's direct children are searched, so the service must sit right under the root.
    for (const auto& child : from.tree()->root().children())
        if (const auto* d = dynamic_cast<const MobileDisplay*>(child.get())) return d;
    return nullptr;
}

bool MobileDisplay::keyboard_features(const engine::Node& from) {
    const MobileDisplay* d = of(from);
    return !d || !d->touch_device();
}

}  // namespace game
