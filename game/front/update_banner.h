// The title screen's update banner: one scroll-skinned button that shows what the updater
// offers (an update and its size, the download's progress, a restart, a new installer) and
// acts on it when pressed. Its texts come partly from the network and are never translated
// or read as mark-up.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/button.h"

namespace engine {
class Control;
}

namespace game {

class UpdateManager;

class UpdateBanner : public engine::Button {
public:
    static constexpr const char* NAME = "UpdateBanner";
    static constexpr double MIN_WIDTH = 420;
    static constexpr double MIN_HEIGHT = 78;
    static constexpr int FONT_SIZE = 22;

    explicit UpdateBanner(UpdateManager& updates);

    // Creates the banner under host, shows the current state, then asks the updater to check.
    static UpdateBanner& install(engine::Control& host, UpdateManager& updates);

    // Shows the updater's state (states without a banner leave the text and hide it).
    void refresh();

    // "%d KB" below a million bytes (rounded, at least 1), else "%.1f MB"; decimal units.
    static std::string size_text(std::int64_t bytes);
    // The whole percent of a progress from 0 to 1, cut toward zero.
    static int percent(double progress);

private:
    void on_banner_pressed();

    UpdateManager& updates_;
};

}  // namespace game
