// The zone boss's health bar at the top centre: its zone (or herald title) and name, its
// health, and what it is doing now. It holds the boss by a weak handle, so a boss that is
// freed or resolved hides the bar by the next frame. It stands still while paused.
#pragma once

#include <string>

#include "engine/ui/control.h"
#include "engine/ui/slot_containers.h"
#include "game/kit/palette.h"

namespace engine {
class Label;
class ProgressBar;
}  // namespace engine

namespace game {
class ZoneBoss;
}

namespace game::battle_ui {

class BossHealthBar : public engine::Control {
public:
    static constexpr double HALF_WIDTH = 460.0;
    static constexpr double TOP = 100.0, BOTTOM = 235.0;
    static constexpr engine::Color DEFAULT_FILL = palette::BOSS_BAR_FILL;

    BossHealthBar();

    // Shows the bar for the boss and fills it at once; the next track follows another.
    void track(ZoneBoss& boss);
    ZoneBoss* boss() const { return boss_.get(); }

    engine::Label& title_label() const { return *title_; }
    engine::ProgressBar& health() const { return *health_; }
    engine::Label& detail_label() const { return *detail_; }

    // "Frozen" while frozen, else the boss's own state, then the health rounded up.
    static std::string detail_for(const ZoneBoss& boss);
    static std::string title_for(const ZoneBoss& boss);

protected:
    void process(double dt_sec) override;

private:
    void refresh();
    void set_fill(engine::Color c);

    engine::NodeRef<ZoneBoss> boss_;
    engine::PanelContainer* panel_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::ProgressBar* health_ = nullptr;
    engine::Label* detail_ = nullptr;
    engine::Color fill_;
};

}  // namespace game::battle_ui
