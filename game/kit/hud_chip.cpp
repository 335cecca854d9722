/*
 * Builds a small captioned readout as a panel holding a column of two labels, styled through the
 * menu kit's flat box. make_chip() hands the finished tree to the caller, who owns it until it is
 * placed in a scene.
 */
#include "game/kit/hud_chip.h"

#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/kit/field_guide_style.h"

namespace game {

engine::Label& readout_line(engine::Node& parent, std::string name, std::string text, int size, engine::Color color) {
    auto& label = parent.add_child<engine::Label>(std::move(text), std::move(name));
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", color);
    return label;
}

std::shared_ptr<engine::StyleBoxFlat> chip_frame(engine::Color fill, engine::Color rim) {
    // box() comes with margins of 18 and 12; replacing all four adds 12 px to the height of the
    // text instead of 24.
    auto face = field_guide_style::box(fill, rim, 2, 10);
    face->set_content_margin(engine::Side::Left, 14);
    face->set_content_margin(engine::Side::Right, 14);
    face->set_content_margin(engine::Side::Top, 6);
    face->set_content_margin(engine::Side::Bottom, 6);
    return face;
}

std::unique_ptr<engine::PanelContainer> make_chip() {
    using namespace hud_chip;
    auto chip = std::make_unique<engine::PanelContainer>("MutationChip");
    // Panel, column and labels each ignore the mouse, since one that did not could take clicks
    // meant for what lies beneath.
    chip->set_mouse_filter(engine::MouseFilter::Ignore);
    chip->set_v_size_flags(engine::size_flags::SHRINK_CENTER);
    // The opacity goes on the fill only; the rim keeps its own alpha.
    chip->add_theme_stylebox_override("panel", chip_frame(FACE.with_alpha(FACE_OPACITY), RIM));
    auto& readout = chip->add_child<engine::VBoxContainer>("Readout");
    readout.set_mouse_filter(engine::MouseFilter::Ignore);
    readout.add_theme_constant_override("separation", 0);
    readout_line(readout, "Caption", "MUTATION", CAPTION_SIZE, RIM);
    readout_line(readout, "Names", "", NAMES_SIZE, NAMES);
    chip->hide();
    return chip;
}

}  // namespace game
