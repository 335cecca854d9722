/*
 * Builds the menu's widgets as children of the node passed in and hands back references for the
 * page to arrange further. The kit keeps references of its own only to readouts, keyed number
 * boxes and level-only buttons, so later calls can rewrite, read or enable them without knowing
 * the page. Lookups therefore follow construction: a key finds nothing until a page has made its
 * widget. Two-press buttons route their press through a DevArming, which swaps the caption and
 * lets a scene tree timer take the arming back.
 */
#include "game/devmenu/dev_menu_kit.h"

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/range.h"

namespace game {

namespace {

// The menu's texts are the developer's own and stay as written in every language.
template <class T>
T& untranslated(T& control) {
    control.set_auto_translate(engine::AutoTranslate::Disabled);
    return control;
}

}  // namespace

engine::Label& DevMenuKit::section(engine::Node& parent, const std::string& text) {
    auto& label = untranslated(parent.add_child<engine::Label>(text, "Section"));
    label.set_autowrap(engine::Autowrap::Word);
    label.add_theme_font_size_override("font_size", SECTION_SIZE);
    label.add_theme_color_override("font_color", ACCENT);
    label.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    return label;
}

// Starts blank until write() is called with its key. Keys should be unique across pages: a second
// readout under the same key takes over the entry, and write() no longer reaches the first label.
engine::Label& DevMenuKit::readout(engine::Node& parent, const std::string& key) {
    auto& label = untranslated(parent.add_child<engine::Label>("", "Readout_" + key));
    label.set_autowrap(engine::Autowrap::Word);
    label.add_theme_font_size_override("font_size", READOUT_SIZE);
    label.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    readouts_[key] = engine::NodeRef<engine::Label>(label);
    return label;
}

engine::HBoxContainer& DevMenuKit::row(engine::Node& parent) {
    auto& row = parent.add_child<engine::HBoxContainer>("Row");
    row.add_theme_constant_override("separation", SPACING);
    row.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    return row;
}

engine::GridContainer& DevMenuKit::grid(engine::Node& parent, int columns) {
    auto& grid = parent.add_child<engine::GridContainer>("Grid");
    grid.set_columns(columns);
    grid.add_theme_constant_override("h_separation", SPACING);
    grid.add_theme_constant_override("v_separation", SPACING);
    grid.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    return grid;
}

engine::Button& DevMenuKit::button(engine::Node& parent, const std::string& text, std::function<void()> callback,
                                   bool level_only) {
    auto& b = untranslated(parent.add_child<engine::Button>(text, "Button_" + text));
    // The caption may be cut by the ellipsis, so the tooltip is where the full text can be read.
    b.set_tooltip_text(text);
    b.set_text_overrun(engine::Overrun::Ellipsis);
    b.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    b.pressed.connect([callback = std::move(callback)] {
        if (callback) callback();
    });
    // Only registered here, not disabled: the button gets its battle state at the next
    // enable_level_buttons() call.
    if (level_only) level_buttons_.emplace_back(b);
    return b;
}

// Does not touch the button, so idle_caption has to match the text it already shows.
DevArming::DevArming(engine::Button& button, std::string idle_caption, std::function<std::string()> armed_caption,
                     std::function<void()> act)
    : button_(button),
      idle_caption_(std::move(idle_caption)),
      armed_caption_(std::move(armed_caption)),
      act_(std::move(act)) {}

void DevArming::press() {
    if (armed_) {
        // Disarming comes before the action, so a press made from inside the action arms anew
        // instead of acting twice.
        disarm();
        if (act_) act_();
        return;
    }
    armed_ = true;
    const int arming = ++arming_;
    // The armed caption is asked for at each arming, so it can quote current values. Without one
    // the text stays as it was, though the button is armed.
    set_caption(armed_caption_ ? armed_caption_() : idle_caption_);
    engine::SceneTree* tree = button_ ? button_->tree() : nullptr;
    // Outside a tree no timer can be made, and the arming then holds until the next press.
    if (!tree) return;
    // Game time, and on while paused: the menu works over a paused battle.
    tree->create_timer(ARM_SECONDS, true, false).timeout.connect([this, arming, alive = std::weak_ptr<bool>(alive_)] {
        // The timer can outlast this object, so the weak pointer is tested before any member is
        // read. The number then rejects stale lapses: arm at 0 s (1), act at 1 s, arm at 2 s (2);
        // the lapse at 3 s carries 1 and is ignored, the one at 5 s disarms.
        if (alive.expired() || arming != arming_ || !armed_) return;
        disarm();
    });
}

void DevArming::disarm() {
    armed_ = false;
    set_caption(idle_caption_);
}

void DevArming::set_caption(const std::string& text) {
    if (!button_) return;
    button_->set_text(text);
    button_->set_tooltip_text(text);
}

engine::Button& DevMenuKit::armed_button(engine::Node& parent, const std::string& idle_caption,
                                         std::function<std::string()> armed_caption, std::function<void()> act) {
    // The button needs its callback first and the DevArming needs the button, so the callback
    // captures an empty holder that is filled afterwards. That capture is the holder's only
    // lasting owner. No level_only flag is passed on, so enable_level_buttons() leaves armed
    // buttons alone.
    auto arming = std::make_shared<std::unique_ptr<DevArming>>();
    engine::Button& b = button(parent, idle_caption, [arming] {
        if (*arming) (*arming)->press();
    });
    *arming = std::make_unique<DevArming>(b, idle_caption, std::move(armed_caption), std::move(act));
    return b;
}

engine::CheckButton& DevMenuKit::check(engine::Node& parent, const std::string& text, bool initial,
                                       std::function<void(bool)> callback) {
    auto& c = untranslated(parent.add_child<engine::CheckButton>(text, "Check_" + text));
    c.set_tooltip_text(text);
    // Set before the handler is connected, so the callback hears only later changes, not the
    // initial state.
    c.set_pressed(initial, false);
    c.toggled.connect([callback = std::move(callback)](bool on) {
        if (callback) callback(on);
    });
    return c;
}

// Limits and step go in ahead of the value, so it meets this box's own range. Without a key the
// box is not kept and box() cannot find it; a repeated key makes box() return the newest.
engine::SpinBox& DevMenuKit::spin(engine::Node& parent, double min_value, double max_value, double step, double value,
                                  const std::string& key) {
    auto& s = parent.add_child<engine::SpinBox>(key.empty() ? "SpinBox" : "Spin_" + key);
    s.set_min(min_value);
    s.set_max(max_value);
    s.set_step(step);
    s.set_value_no_signal(value);
    s.set_custom_minimum_size({SPIN_MIN_WIDTH, 0});
    if (!key.empty()) boxes_[key] = engine::NodeRef<engine::SpinBox>(s);
    return s;
}

engine::OptionButton& DevMenuKit::option(engine::Node& parent, double minimum_width) {
    auto& o = untranslated(parent.add_child<engine::OptionButton>("Option"));
    o.set_custom_minimum_size({minimum_width, 0});
    // The list does not widen the row to its longest item.
    o.set_text_overrun(engine::Overrun::Ellipsis);
    return o;
}

engine::Label& DevMenuKit::small_label(engine::Node& parent, const std::string& text) {
    auto& label = untranslated(parent.add_child<engine::Label>(text, "Caption"));
    label.set_tooltip_text(text);
    label.set_custom_minimum_size({SMALL_LABEL_MIN_WIDTH, 0});
    label.set_overrun(engine::Overrun::Ellipsis);
    label.set_mouse_filter(engine::MouseFilter::Pass);
    return label;
}

// Null for an unknown key and also when the kept reference no longer has a label, which is why
// write() tests the result.
engine::Label* DevMenuKit::readout_of(std::string_view key) const {
    auto it = readouts_.find(key);
    return it == readouts_.end() ? nullptr : it->second.get();
}

void DevMenuKit::write(std::string_view key, const std::string& text) const {
    if (engine::Label* label = readout_of(key)) label->set_text(text);
}

engine::SpinBox* DevMenuKit::box(std::string_view key) const {
    auto it = boxes_.find(key);
    return it == boxes_.end() ? nullptr : it->second.get();
}

void DevMenuKit::enable_level_buttons(bool battle) const {
    // Entries are never removed from the list, so references that have become empty are skipped.
    for (const auto& b : level_buttons_)
        if (b) b->set_disabled(!battle);
}

}  // namespace game
