// The settings screen: volumes, language, effects, tips, the video panel, the battle
// panel layout, and the way to feedback, the libraries, the terms, the opening replay
// and the removal of a downloaded update. Every control shows a SettingsManager value
// and calls its setter on every change. A screen of its own (back leads to the return
// screen) or shown over a paused battle (back closes the battle's layer).
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "game/kit/screen.h"

namespace engine {
class Button;
class CheckButton;
class HSlider;
class Label;
class OptionButton;
}  // namespace engine

namespace game {

class SettingsManager;

class SettingsScreen : public engine::Control, public Screen {
public:
    explicit SettingsScreen(const ScreenContext& context);

    // Shown over a battle.
    bool overlay_mode() const { return presentation() == Presentation::OverBattle; }

    void on_feedback_pressed();
    void open_video_settings();
    void open_sound_library();
    void open_image_library();

    // The layout's nodes, found by path under the main column.
    engine::HSlider* volume_slider(std::string_view row) const;
    engine::Label* volume_value(std::string_view row) const;
    engine::OptionButton* language_picker() const;
    engine::CheckButton* glow_toggle() const;
    engine::CheckButton* motion_toggle() const;
    engine::CheckButton* tips_toggle() const;
    // A button anywhere below the screen by name ("VideoButton", "RemoveUpdateButton", ...).
    engine::Button* button(std::string_view name) const;

protected:
    void on_ready() override;

private:
    void build_links();
    void build_display_buttons();
    void build_replay_button();
    using VolumeSetter = void (*)(SettingsManager&, double);
    void build_volume(std::string_view row, double value, VolumeSetter setter);
    void fill_languages();
    void open_sub_screen(std::unique_ptr<engine::Control> screen, std::string_view opener_name);

    SettingsManager* settings_ = nullptr;
};

}  // namespace game
