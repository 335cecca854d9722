// The camp's first-time tips: on each visit to the map at most one card, the first of a fixed
// list whose moment has come (the next stage, a skill point, a reward to claim, the first
// guest at the campfire, a new zone, the chronicle after a defeat, the diamonds, the dock
// toggle), and on a visit that showed none, the Maelstrom's card once its entrance comes on
// screen. Each tip shows once per profile; the tips service draws the card.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/node.h"

namespace game {

class HomeBase;
class TutorialManager;

class CampTips : public engine::Node {
public:
    // The list, in order of priority.
    static constexpr std::array<std::string_view, 8> ORDER{
        "camp_march", "camp_skills",       "camp_achievements", "camp_campfire",
        "camp_zone",  "camp_encyclopedia", "camp_diamonds",     "camp_menu_toggle",
    };
    static constexpr std::string_view RIFT = "camp_rift";
    static constexpr std::string_view TOGGLE_KEYS = " M does the same.";
    static constexpr double RIFT_CARD_WIDTH = 500.0;
    // Frames to wait after entering, so the arrow, the scroll and the zone arrows are in place.
    static constexpr int SETTLE_FRAMES = 2;

    CampTips();

    // The text of a tip id; empty for an unknown one.
    static std::string text_of(std::string_view id, bool keyboard);

    void setup(HomeBase& home);
    // The tip shown on this visit, "" when none yet.
    const std::string& shown() const { return shown_; }
    bool watching_rift() const { return watching_rift_; }

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    void try_list();
    bool try_tip(std::string_view id);
    void watch_rift();

    HomeBase* home_ = nullptr;
    engine::NodeRef<engine::Node> home_ref_;
    int frames_left_ = SETTLE_FRAMES;
    bool tried_ = false;
    bool done_ = false;
    bool watching_rift_ = false;
    bool dock_shown_ = false;
    std::string shown_;
};

}  // namespace game
