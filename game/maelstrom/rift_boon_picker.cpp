#include "game/maelstrom/rift_boon_picker.h"

#include <fmt/format.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "game/data/rift_tide.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/hud_chip.h"
#include "game/kit/palette.h"

namespace game {

namespace {

constexpr engine::Color SHADE{0.02, 0.03, 0.06, 0.78};
constexpr engine::Color HINT = engine::Color::hex(0x9fb3bb);

engine::Label& centred(engine::Node& parent, std::string name, std::string text, int size, engine::Color color) {
    engine::Label& label = readout_line(parent, std::move(name), std::move(text), size, color);
    label.set_horizontal_alignment(engine::HAlign::Center);
    return label;
}

}  // namespace

RiftBoonPicker::RiftBoonPicker() : engine::CanvasLayer(LAYER, std::string(NAME)) {
    set_process_mode(engine::ProcessMode::Always);
}

RiftBoonPicker::~RiftBoonPicker() = default;

void RiftBoonPicker::setup(int at_wave, engine::Random& rng) {
    wave_ = at_wave;
    rng_ = &rng;
}

void RiftBoonPicker::offer_relic(const Boon& relic, std::string accent) {
    relic_ = relic;
    if (!accent.empty()) relic_accent_ = std::move(accent);
}

void RiftBoonPicker::on_enter_tree() {
    if (entered_) return;
    entered_ = true;
    engine::SceneTree* t = tree();
    // Opened while something else holds the pause: nothing shows, nothing closes.
    if (!t || t->paused() || !rng_) {
        closing_ = true;
        queue_free();
        return;
    }
    hold_ = t->hold_pause();
}

void RiftBoonPicker::on_ready() {
    if (!closing_) build();
}

void RiftBoonPicker::on_exit_tree() { hold_.release(); }

void RiftBoonPicker::build() {
    auto& surface = add_child<engine::Control>("Surface");
    surface.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    auto& shade = surface.add_child<engine::ColorRect>(SHADE, "Shade");
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    shade.set_mouse_filter(engine::MouseFilter::Stop);
    auto& center = surface.add_child<engine::CenterContainer>("Center");
    center.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    center.set_mouse_filter(engine::MouseFilter::Ignore);
    auto& card = center.add_child<engine::PanelContainer>("Card");
    auto face = field_guide_style::box(palette::RIFT_FACE, palette::RIFT_RIM, 3, 16);
    face->set_content_margin(engine::Side::Left, 44);
    face->set_content_margin(engine::Side::Right, 44);
    face->set_content_margin(engine::Side::Top, 30);
    face->set_content_margin(engine::Side::Bottom, 30);
    card.add_theme_stylebox_override("panel", face);
    card.set_custom_minimum_size({900, 0});
    auto& column = card.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 16);
    centred(column, "Eyebrow", fmt::format("THE EYE OFFERS  \u00b7  WAVE {}", wave_), 22, palette::RIFT_RIM);
    engine::Label& title = centred(column, "Title", "Rift Boons", 56, palette::RIFT_TEXT);
    fantasy_ui::heading(title, 56);
    title.add_theme_color_override("font_color", palette::RIFT_TEXT);
    centred(column, "Notice", std::string(NOTICE), 22, HINT).set_autowrap(engine::Autowrap::Word);
    if (!relic_.empty())
        centred(column, "Relic", "TIDE RELIC  \u00b7  " + relic_.name, 26,
                rift_tide::accent_color(relic_accent_, engine::Color::hex(0xf5ce76)));
    auto& go = column.add_child<engine::Button>("Continue the Descent", "Continue");
    field_guide_style::button(go, 28);
    go.set_custom_minimum_size({380, 82});
    go.set_h_size_flags(engine::size_flags::SHRINK_CENTER);
    go.pressed.connect([this] { dismiss(); }, this);
    continue_ = engine::NodeRef<engine::Button>(go);
    go.grab_focus();
}

void RiftBoonPicker::dismiss() {
    if (closing_) return;
    closing_ = true;
    hold_.release();
    closed.emit();
    queue_free();
}

}  // namespace game
