// A page of text to read: a heading (and a line under it), the body as rich text on a
// framed page, and BACK. One build serves the privacy policy and the terms of use; what
// the two pages show differently (a picture under the shade, their margins, type sizes
// and back button, whether the text can be selected) is the page's description.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/control.h"
#include "game/kit/screen.h"

namespace engine {
class Button;
class Label;
class RichText;
class TextureRect;
}  // namespace engine

namespace game {

struct TextPage {
    // The page's node and the name the switcher knows it by.
    std::string node_name;
    std::string_view screen_name;
    std::string title;
    // A line under the heading; empty for none.
    std::string subtitle;
    // A picture under the shade (covering the screen); empty for the shade alone.
    std::string_view backdrop;
    engine::Color shade;
    double margin_side = 0;
    double margin_top = 0;
    double margin_bottom = 0;
    // Between the framed page's rim and its text: at the sides, and above and below.
    engine::Vec2 text_margin;
    int normal_font_size = 24;
    int bold_font_size = 26;
    // The body grows with its text inside a scroll area (true), or scrolls itself and lets
    // the player select the text (false).
    bool body_in_scroll_area = true;
    // BACK wears the plank face (true) or the menu button's; its font size and least size.
    bool plank_back = true;
    int back_font_size = 28;
    engine::Vec2 back_size{320, 64};
    // Runs while the game is paused (shown beside the pause menu's screens).
    bool runs_while_paused = false;
    // The body's mark-up, read as the page joins the tree (the packaged content is known then).
    std::function<std::string(const engine::Node& page)> markup;
    // A clicked link; unset: links do nothing.
    std::function<void(const ScreenContext& services, const std::string& target)> open_link;
    // Shown on its own, back opens this named screen; empty: the switcher's way back.
    std::string_view back_to;
};

class TextPageScreen : public engine::Control, public Screen {
public:
    TextPageScreen(const ScreenContext& context, TextPage page);

    const TextPage& page() const { return page_; }
    engine::Label& title() const { return *title_; }
    engine::RichText& body() const { return *body_; }
    engine::Button& back_button() const { return *back_; }

    // A clicked link, handed to the page.
    void open_link(const std::string& target);

protected:
    void on_back() override;
    void on_ready() override;

private:
    TextPage page_;
    engine::TextureRect* backdrop_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::RichText* body_ = nullptr;
    engine::Button* back_ = nullptr;
};

}  // namespace game
