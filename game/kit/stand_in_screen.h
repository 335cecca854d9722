// A plain screen that holds the place of one still to come: it names the screen, says it
// is not open yet, and offers Back. It keeps the screen contract the real one will keep:
// an Esc handler as a direct child, a "BackButton", and `back_requested`, which it emits
// from its back action when someone listens (a battle overlay); otherwise Back goes to the
// return screen stored in the settings.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "game/kit/screen_contracts.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class StandInScreen : public engine::Control, public BackPressed, public RequestsBack {
public:
    static constexpr std::string_view NOTICE = "This part of the camp is still being built. Check back soon.";

    // name: the screen's name ("shop"); title: what the player reads ("Shop").
    StandInScreen(std::string name, std::string title);

    const std::string& title() const { return title_; }
    engine::Button& back_button() const { return *back_; }

    // Back: emits back_requested when it has listeners, else returns to the stored screen.
    void on_back_pressed() override;
    void request_back() override { on_back_pressed(); }

    engine::Signal<> back_requested;

protected:
    void on_ready() override;

private:
    std::string title_;
    engine::Button* back_ = nullptr;
    engine::Label* heading_ = nullptr;
};

std::unique_ptr<StandInScreen> make_stand_in_screen(std::string name, std::string title);

}  // namespace game
