// The privacy policy screen: the built-in policy text, whose links open only the four
// outside privacy statements it names. Always a screen of its own; back leads to the
// title screen.
#pragma once

#include <string>

#include "engine/ui/control.h"
#include "game/kit/screen_contracts.h"

namespace engine {
class Button;
class Label;
class RichText;
}  // namespace engine

namespace game {

class PrivacyPolicy : public engine::Control, public BackPressed {
public:
    PrivacyPolicy();

    engine::Label& title() const { return *title_; }
    engine::RichText& body() const { return *body_; }
    engine::Button& back_button() const { return *back_; }

    // A clicked link: opened only when it is one of the policy's four addresses.
    void open_link(const std::string& target);
    void on_back_pressed() override;

protected:
    void on_ready() override;

private:
    engine::Label* title_ = nullptr;
    engine::RichText* body_ = nullptr;
    engine::Button* back_ = nullptr;
};

}  // namespace game
