// The first screen of every start: on the very first one it asks for one of the 50
// languages, each named in its own script; once a language has been confirmed it passes
// straight on to the title screen and builds nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/kit/screen.h"

namespace game {

// A language's button. Its name, never translated, is drawn from the sheet of names baked
// at build time (language_name_sheet.h) in the button's font colour; without the sheet it
// is written as text, which opens the script's font.
class LanguageButton : public engine::Button {
public:
    LanguageButton(std::size_t index, engine::TexturePtr sheet);

    std::string_view native_name() const;
    // The part of the sheet the name is drawn from; invalid when it is written instead.
    const engine::TextureRegion& name_picture() const { return picture_; }
    void draw(engine::Canvas& canvas) override;

protected:
    // The name's cell, within the button's set size; measured without a font or the theme,
    // so laying out the fifty costs nothing.
    engine::Vec2 minimum_size() const override;

private:
    std::size_t index_;
    engine::TextureRegion picture_;
};

// The back request does nothing here: a language is chosen first.
class LanguageWelcome : public engine::Control, public Screen {
public:
    static constexpr const char* HEADING = "Choose your language";
    static constexpr const char* HINT = "You can change this later in Settings.";
    static constexpr const char* CONTINUE = "CONTINUE";
    static constexpr double PANEL_WIDTH = 1040;

    explicit LanguageWelcome(const ScreenContext& context);

    // The locale code the player has picked (the saved one until a button is pressed).
    const std::string& selected() const { return selected_; }
    // Whether the screen built its panel (false when it passed straight on).
    bool built() const { return built_; }
    engine::Button* continue_button() const { return continue_; }
    LanguageButton* language_button(std::string_view code) const;

protected:
    void on_back() override {}
    void on_ready() override;

private:
    void build();
    void pick(const std::string& code);
    void confirm();

    std::string selected_;
    bool built_ = false;
    engine::ButtonGroup group_;
    engine::Button* continue_ = nullptr;
};

}  // namespace game
