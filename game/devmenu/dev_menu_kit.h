// The widgets every page of the developer menu is built from, and what the menu keeps of
// them: the readouts by key (rewritten on each refresh), the buttons that need a battle and
// the number boxes other parts of the menu read or fill later by key.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {
class Button;
class CheckButton;
class Control;
class GridContainer;
class HBoxContainer;
class Label;
class OptionButton;
class SpinBox;
}  // namespace engine

namespace game {

// A button whose action takes two presses: the first arms it, its caption asking again, for
// ARM_SECONDS of game time (a slowed time scale lengthens it); a press while armed disarms
// and acts. Each arming has its own lapse: a lapse left over from an earlier arming never
// cuts a later one short.
class DevArming {
public:
    static constexpr double ARM_SECONDS = 3.0;
    DevArming(engine::Button& button, std::string idle_caption, std::function<std::string()> armed_caption,
              std::function<void()> act);
    void press();
    bool armed() const { return armed_; }

private:
    void disarm();
    void set_caption(const std::string& text);

    engine::NodeRef<engine::Button> button_;
    std::string idle_caption_;
    std::function<std::string()> armed_caption_;
    std::function<void()> act_;
    bool armed_ = false;
    // Counts the armings: a lapse acts only on the arming it was started for.
    int arming_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class DevMenuKit {
public:
    // The headings' colour.
    static constexpr engine::Color ACCENT = engine::Color::hex(0x6fd3c4);
    static constexpr int SECTION_SIZE = 20;
    static constexpr int READOUT_SIZE = 18;
    static constexpr int SPACING = 6;
    static constexpr double SPIN_MIN_WIDTH = 96.0;
    static constexpr double OPTION_MIN_WIDTH = 150.0;
    static constexpr double SMALL_LABEL_MIN_WIDTH = 128.0;

    // A word-wrapped heading in the accent colour.
    engine::Label& section(engine::Node& parent, const std::string& text);
    // A word-wrapped label kept under key; the refresh rewrites it.
    engine::Label& readout(engine::Node& parent, const std::string& key);
    engine::HBoxContainer& row(engine::Node& parent);
    engine::GridContainer& grid(engine::Node& parent, int columns);
    // A stretching, clipped button whose tooltip repeats its caption; a level-only one is
    // disabled while no battle runs.
    engine::Button& button(engine::Node& parent, const std::string& text, std::function<void()> callback,
                           bool level_only = false);
    // A button armed by its first press (DevArming); the arming lives as long as the button.
    engine::Button& armed_button(engine::Node& parent, const std::string& idle_caption,
                                 std::function<std::string()> armed_caption, std::function<void()> act);
    // An on/off switch; callback hears the new state.
    engine::CheckButton& check(engine::Node& parent, const std::string& text, bool initial,
                               std::function<void(bool)> callback);
    // A number box; with a key it is kept for the parts that read or fill it later.
    engine::SpinBox& spin(engine::Node& parent, double min_value, double max_value, double step, double value,
                          const std::string& key = {});
    engine::OptionButton& option(engine::Node& parent, double minimum_width = OPTION_MIN_WIDTH);
    // A fixed, clipped caption with its text as tooltip.
    engine::Label& small_label(engine::Node& parent, const std::string& text);

    // The readout under key; null when no page placed one.
    engine::Label* readout_of(std::string_view key) const;
    // Writes a readout's text; nothing when no page placed it.
    void write(std::string_view key, const std::string& text) const;
    const std::map<std::string, engine::NodeRef<engine::Label>, std::less<>>& readouts() const { return readouts_; }
    // The kept number box; null when no page made it.
    engine::SpinBox* box(std::string_view key) const;
    // Every level-only button enabled with a battle, disabled without.
    void enable_level_buttons(bool battle) const;
    const std::vector<engine::NodeRef<engine::Button>>& level_buttons() const { return level_buttons_; }

private:
    std::map<std::string, engine::NodeRef<engine::Label>, std::less<>> readouts_;
    std::map<std::string, engine::NodeRef<engine::SpinBox>, std::less<>> boxes_;
    std::vector<engine::NodeRef<engine::Button>> level_buttons_;
};

}  // namespace game
