// A plain screen that holds the place of one still to come: it names the screen, says it
// is not open yet, and offers Back. It keeps the screen contract the real one will keep:
// a Screen with an Esc handler as a direct child and a "BackButton"; Back leaves as it is
// shown (to the screen's way back, or closing the battle's layer over the paused battle).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "game/kit/screen.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class StandInScreen : public engine::Control, public Screen {
public:
    static constexpr std::string_view NOTICE = "This part of the camp is still being built. Check back soon.";

    // name: the screen's name ("shop"); title: what the player reads ("Shop").
    StandInScreen(std::string name, std::string title, const ScreenContext& context);

    const std::string& title() const { return title_; }
    engine::Button& back_button() const { return *back_; }

protected:
    void on_ready() override;

private:
    void build();

    std::string title_;
    engine::Button* back_ = nullptr;
    engine::Label* heading_ = nullptr;
};

// A stand-in shown over the paused battle, with the battle's screen's services (the pause
// menu's codex screens are made so).
std::unique_ptr<StandInScreen> make_stand_in_screen(std::string name, std::string title, const ScreenContext& context);

}  // namespace game
