// The video panel beside the settings screen: window mode, resolution, monitor, vsync,
// frame cap, brightness, HUD size, mouse lock and the FPS counter, each read from and
// written straight to SettingsManager, and re-read whenever the video settings change.
#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "game/kit/screen.h"
#include "game/services/settings_manager.h"

namespace engine {
class Button;
class CheckButton;
class HSlider;
class Label;
class OptionButton;
class Slider;
class VBoxContainer;
}  // namespace engine

namespace game {

// Shown beside the settings; every way back closes it.
class VideoSettings : public engine::Control, public Screen {
public:
    explicit VideoSettings(const ScreenContext& context);

    // Set by the opener before the panel enters: its sliders copy this slider's look.
    engine::Slider* slider_template = nullptr;

    // Reads every setting again (also on each SettingsManager::video_changed).
    void refresh();

    engine::OptionButton& window_mode_list() const { return *window_mode_; }
    engine::OptionButton& resolution_list() const { return *resolution_; }
    // Null with a single monitor.
    engine::OptionButton* monitor_list() const { return monitor_; }
    engine::OptionButton& vsync_list() const { return *vsync_; }
    engine::OptionButton& fps_list() const { return *fps_; }
    engine::Label& resolution_note() const { return *note_; }
    engine::HSlider& brightness_slider() const { return *brightness_; }
    engine::HSlider& hud_slider() const { return *hud_; }
    engine::Label& brightness_value() const { return *brightness_value_; }
    engine::Label& hud_value() const { return *hud_value_; }
    engine::CheckButton& mouse_lock() const { return *mouse_lock_; }
    engine::CheckButton& fps_counter() const { return *fps_counter_; }
    engine::Button& back_button() const { return *back_; }

protected:
    void on_ready() override;

private:
    engine::OptionButton& add_list(engine::VBoxContainer& column, const std::string& caption, const std::string& name);
    engine::HSlider& add_slider(engine::VBoxContainer& column, const std::string& caption, const std::string& name,
                                double min, double max, const std::string& tooltip, engine::Label*& value);
    engine::CheckButton& add_toggle(engine::VBoxContainer& column, const std::string& caption, const std::string& name,
                                    const std::string& tooltip);
    void refresh_resolutions();

    SettingsManager* settings_ = nullptr;
    engine::OptionButton* window_mode_ = nullptr;
    engine::OptionButton* resolution_ = nullptr;
    engine::OptionButton* monitor_ = nullptr;
    engine::OptionButton* vsync_ = nullptr;
    engine::OptionButton* fps_ = nullptr;
    engine::Label* note_ = nullptr;
    engine::HSlider* brightness_ = nullptr;
    engine::HSlider* hud_ = nullptr;
    engine::Label* brightness_value_ = nullptr;
    engine::Label* hud_value_ = nullptr;
    engine::CheckButton* mouse_lock_ = nullptr;
    engine::CheckButton* fps_counter_ = nullptr;
    engine::Button* back_ = nullptr;
    // The sizes the resolution list offers now, by item.
    std::vector<PixelSize> sizes_;
};

}  // namespace game
