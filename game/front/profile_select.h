// Profile selection: the three local profiles as cards side by side. PLAY on a card makes
// it the active profile and goes on to the arrival; RESET PROFILE asks first and clears
// that slot. BACK, Esc and the system back request return to the title.
#pragma once

#include <array>
#include <string>

#include "engine/ui/control.h"
#include "game/kit/screen.h"

namespace engine {
class Button;
class ConfirmationDialog;
class Label;
}  // namespace engine

namespace game {

class ProfileCard;

class ProfileSelect : public engine::Control, public Screen {
public:
    static constexpr const char* NAME = "ProfileSelect";
    static constexpr const char* BACKDROP = "assets/backgrounds/achievement_hall";
    static constexpr const char* START_MESSAGE = "Progress saves automatically on this device.";
    static constexpr const char* TIP_ID = "device:profile_difficulty";
    static constexpr const char* TIP_TEXT =
        "Choose how hard the march is. It locks the moment this defender fights; only a reset opens it again.";

    explicit ProfileSelect(const ScreenContext& context);

    void play(int slot);
    void ask_reset(int slot);
    // "Reset profile" in the question.
    void confirm_reset();
    // "Keep progress", Esc or the back request while the question shows.
    void keep_progress();
    // BACK, Esc, the back request: closes the question when it shows, else back to the title.
    void go_back();

    ProfileCard& card(int slot) const { return *cards_[static_cast<std::size_t>(slot - 1)]; }
    engine::Label& message() const { return *message_; }
    engine::ConfirmationDialog& confirmation() const { return *confirm_; }
    bool question_open() const { return pending_reset_ != 0; }
    int pending_reset() const { return pending_reset_; }
    bool opening() const { return opening_; }
    engine::Button& back_button() const { return *back_; }

protected:
    void on_back() override { go_back(); }
    void on_ready() override;

private:
    void build();

    std::array<ProfileCard*, 3> cards_{};
    engine::Label* message_ = nullptr;
    engine::Button* back_ = nullptr;
    engine::ConfirmationDialog* confirm_ = nullptr;
    bool opening_ = false;
    int pending_reset_ = 0;
};

}  // namespace game
