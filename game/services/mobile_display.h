// Whether the game runs on a touch device, and on one the window that keeps the
// content's proportions on black bars. A global object from the start of the game.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/io/build_features.h"

namespace game {

class MobileDisplay : public engine::Node {
public:
    // Sets the window to keep the content's aspect ratio with black bars around it.
    using WindowSetter = std::function<void(bool keep_aspect, engine::Color clear)>;

    MobileDisplay(engine::BuildFeatures features, bool touch_screen_present, WindowSetter window = {});

    // A build with the mobile feature, or a touch screen present.
    static bool touch_device(const engine::BuildFeatures& features, bool touch_screen_present) {
        return features.mobile || touch_screen_present;
    }
    bool touch_device() const { return touch_device(features_, touch_screen_); }
    void apply();

    // The service of from's tree; keyboard features are on where there is none.
    static const MobileDisplay* of(const engine::Node& from);
    static bool keyboard_features(const engine::Node& from);

protected:
    void on_enter_tree() override;

private:
    engine::BuildFeatures features_;
    bool touch_screen_ = false;
    WindowSetter window_;
    bool applied_ = false;
};

}  // namespace game
