// The arrival: a short greeting ("Stand ready, <name>.") with embers rising round the
// defender's crest while the camp map is made ready, then a black curtain closes, the camp
// opens behind it and the curtain lifts over the camp. A tap hurries it; a camp that cannot
// be opened says so and a tap returns to profile selection.
#pragma once

#include <array>

#include "engine/core/canvas_item.h"
#include "engine/ui/control.h"
#include "game/kit/screen.h"
#include "game/services/screen_switcher.h"

namespace engine {
class ColorRect;
class InputEvent;
class Label;
}  // namespace engine

namespace game {

// The black veil over the change into the camp. Left at the root, it outlives the screen
// that made it, waits a moment, fades away and frees itself.
class ArrivalCurtain : public engine::CanvasLayer {
public:
    static constexpr int LAYER = 100;
    static constexpr double HOLD_SEC = 0.15;
    static constexpr double LIFT_SEC = 0.55;

    ArrivalCurtain();
    double opacity() const;
    void set_opacity(double a);
    // Starts the lift: hold, fade to clear, free.
    void lift() { lifting_ = true; }

protected:
    void process(double dt_sec) override;

private:
    engine::ColorRect* veil_ = nullptr;
    bool lifting_ = false;
    double lift_sec_ = 0;
};

// Esc and the back request do nothing here.
class DefenderTransition : public engine::Control, public Screen {
public:
    static constexpr const char* NAME = "DefenderTransition";
    static constexpr const char* HALL = "assets/backgrounds/achievement_hall";
    static constexpr const char* SHIELD = "assets/buttons/defender_arrival_shield";
    static constexpr double MIN_SHOW_SEC = 4.4;
    static constexpr double ARRIVE_FADE_SEC = 0.4;
    static constexpr double CLOSE_SEC = 0.35;
    static constexpr double CREST_SIZE = 260;
    static constexpr double SHIELD_PIXELS = 1254;
    static constexpr std::array<engine::Vec2, 36> SHIELD_OUTLINE = {{
        {627, 9},    {684, 107},  {930, 178},  {949, 161},  {991, 179},  {1076, 126}, {1054, 226}, {1077, 255},
        {1065, 278}, {1055, 472}, {1040, 602}, {1008, 734}, {965, 837},  {885, 950},  {781, 1057}, {707, 1119},
        {709, 1132}, {666, 1164}, {627, 1238}, {584, 1164}, {541, 1131}, {545, 1118}, {474, 1057}, {371, 951},
        {291, 837},  {247, 734},  {215, 602},  {199, 472},  {187, 279},  {177, 255},  {199, 227},  {177, 126},
        {262, 180},  {305, 162},  {325, 180},  {569, 106},
    }};

    explicit DefenderTransition(const ScreenContext& context);

    double clock_sec() const { return clock_; }
    bool leaving() const { return leaving_; }
    bool failed() const { return failed_; }
    bool skip_requested() const { return skip_; }
    engine::Label* status() const { return status_; }
    ArrivalCurtain* curtain() const { return curtain_; }
    // Where the ornament centres the crest, in this screen's coordinates.
    engine::Vec2 crest_centre() const;

    // A press, a touch or the accept key.
    void activate();

    void draw_ornament(engine::Canvas& canvas, engine::Vec2 area) const;

protected:
    void on_back() override {}
    void on_enter_tree() override;
    void on_ready() override;
    void process(double dt_sec) override;

private:
    bool handle_input(engine::InputEvent& ev);
    void build();
    void fail();
    void make_camp();
    void enter_camp();

    double clock_ = 0;
    bool built_ = false;
    bool leaving_ = false;
    bool failed_ = false;
    bool skip_ = false;
    // The camp map, made during the greeting; the change into the camp only shows it.
    bool camp_to_make_ = false;
    ScreenSwitcher::MadeScreen camp_;
    bool closing_ = false;
    double close_sec_ = 0;
    double arrive_sec_ = 0;
    bool arriving_ = false;
    engine::Label* status_ = nullptr;
    engine::Control* crest_space_ = nullptr;
    engine::Control* ornament_ = nullptr;
    ArrivalCurtain* curtain_ = nullptr;
};

}  // namespace game
