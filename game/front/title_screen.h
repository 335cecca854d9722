// The title screen, root of back navigation: PLAY into profile selection, three plaques
// (achievements, privacy, settings), the terms button, the running version and the update
// banner, over the painted title whose shader glows under the pointer. It plays the opening
// intro when it is due and lets the crow fly over its picture.
#pragma once

#include <array>

#include "engine/ui/control.h"
#include "game/front/button_glow.h"
#include "game/kit/screen.h"

namespace engine {
class BaseButton;
class Button;
class Label;
}  // namespace engine

namespace game {

class TitleBackground;
class UpdateBanner;

// Back (the system back request) quits the game.
class TitleScreen : public engine::Control, public Screen {
public:
    static constexpr const char* NAME = "TitleScreen";
    static constexpr double LAUNCH_UP_SEC = 0.09;
    static constexpr double LAUNCH_DOWN_SEC = 0.13;
    static constexpr double PLAY_SWEEP_PERIOD = 5.4;
    static constexpr double PLAY_SWEEP_RUN = 1.25;
    static constexpr double PLAQUE_SWEEP_RUN = 0.9;
    static constexpr std::array<double, 3> PLAQUE_SWEEP_START = {2.8, 0.9, 5.5};
    static constexpr std::array<const char*, 3> PLAQUES = {"Achievements", "PrivacyPolicy", "Settings"};

    explicit TitleScreen(const ScreenContext& context);

    void on_play_pressed();
    void on_settings_pressed();
    void on_privacy_policy_pressed();
    void on_achievements_pressed();

    const ButtonGlow& play_glow() const { return play_glow_; }
    const ButtonGlow& plaque_glow(int i) const { return plaque_glow_[static_cast<std::size_t>(i)]; }
    double ambience_sec() const { return ambience_sec_; }
    double launch_flash() const { return flash_; }
    bool launching() const { return launching_; }
    bool intro_started() const { return intro_started_; }
    TitleBackground* background() const { return background_; }
    engine::Button* play_button() const { return play_; }
    engine::Button* terms_button() const { return terms_; }
    UpdateBanner* update_banner() const { return banner_; }

protected:
    void on_back() override;
    void on_ready() override;
    void process(double dt_sec) override;

private:
    void build_art();
    void add_version_and_banner();
    void hook_glow(engine::BaseButton& button, ButtonGlow& glow, bool plaque);
    void feed_shader();
    void open_profiles();

    TitleBackground* background_ = nullptr;
    engine::Button* play_ = nullptr;
    std::array<engine::Button*, 3> plaques_{};
    engine::Button* terms_ = nullptr;
    UpdateBanner* banner_ = nullptr;
    ButtonGlow play_glow_{PLAY_SWEEP_PERIOD, PLAY_SWEEP_RUN, 0.0};
    std::array<ButtonGlow, 3> plaque_glow_ = {ButtonGlow{5.8, PLAQUE_SWEEP_RUN, PLAQUE_SWEEP_START[0]},
                                              ButtonGlow{6.7, PLAQUE_SWEEP_RUN, PLAQUE_SWEEP_START[1]},
                                              ButtonGlow{7.6, PLAQUE_SWEEP_RUN, PLAQUE_SWEEP_START[2]}};
    double ambience_sec_ = 0;
    bool launching_ = false;
    double launch_sec_ = 0;
    double flash_ = 0;
    bool intro_started_ = false;
};

}  // namespace game
