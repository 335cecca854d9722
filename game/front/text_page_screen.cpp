/*
 * Builds a reading page from a TextPage and runs it. The constructor lays out the controls from
 * the description; on_ready() then does what needs the tree, such as loading the backdrop, styling
 * the controls and fetching the mark-up. BACK and Escape both call request_back(), while on_back()
 * decides where the page goes. Clicked links pass through open_link() to the description's
 * handler, if it has one.
 */
#include "game/front/text_page_screen.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/ui_draw.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/services/screen_switcher.h"

namespace game {

// Both bases are built before page_, so they can still read the node and screen names from page.
// After the move page is spent, and the body must use page_.
TextPageScreen::TextPageScreen(const ScreenContext& context, TextPage page)
    : engine::Control(page.node_name), Screen(*this, context, page.screen_name), page_(std::move(page)) {
    if (page_.runs_while_paused) set_process_mode(engine::ProcessMode::Always);
    set_auto_translate(engine::AutoTranslate::Disabled);
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The layout: the backdrop, a heading, the body and the back button.
    if (!page_.backdrop.empty()) {
        // Only the control is made here; its texture follows in on_ready(). Without a backdrop
        // path, backdrop_ stays null, which on_ready() tests. The picture goes in before the shade
        // and the margin so that it lies beneath them.
        auto& picture = add_child<engine::TextureRect>("Backdrop");
        picture.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        picture.set_ignore_texture_size(true);
        picture.set_stretch_mode(engine::TextureStretch::KeepAspectCovered);
        // The picture and the shade cover the whole screen, so both leave the mouse alone.
        picture.set_mouse_filter(engine::MouseFilter::Ignore);
        backdrop_ = &picture;
    }
    auto& shade = add_child<engine::ColorRect>(page_.shade, "Shade");
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    shade.set_mouse_filter(engine::MouseFilter::Ignore);
    auto& margin = add_child<engine::MarginContainer>("Margin");
    margin.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The margins are stored as doubles but the theme constants are whole numbers, so any fraction
    // is dropped.
    margin.add_theme_constant_override("margin_left", static_cast<int>(page_.margin_side));
    margin.add_theme_constant_override("margin_right", static_cast<int>(page_.margin_side));
    margin.add_theme_constant_override("margin_top", static_cast<int>(page_.margin_top));
    margin.add_theme_constant_override("margin_bottom", static_cast<int>(page_.margin_bottom));
    auto& column = margin.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 20);
    title_ = &column.add_child<engine::Label>(page_.title, "Title");
    title_->set_horizontal_alignment(engine::HAlign::Center);
    if (!page_.subtitle.empty()) {
        auto& subtitle = column.add_child<engine::Label>(page_.subtitle, "Subtitle");
        subtitle.add_theme_font_size_override("font_size", 26);
        subtitle.add_theme_color_override("font_color", palette::CREAM);
        subtitle.set_horizontal_alignment(engine::HAlign::Center);
    }
    // Just one control scrolls in either layout. Here the body takes the full height of its text
    // and the area around it scrolls, up and down only. In the other branch the body fills the
    // height left in the column and scrolls its own text.
    if (page_.body_in_scroll_area) {
        auto& scroll = column.add_child<engine::ScrollContainer>("Scroll");
        scroll.set_horizontal_mode(engine::ScrollMode::Disabled);
        scroll.set_v_size_flags(engine::size_flags::EXPAND_FILL);
        body_ = &scroll.add_child<engine::RichText>("", "Body");
        body_->set_fit_content(true);
        body_->set_h_size_flags(engine::size_flags::EXPAND_FILL);
    } else {
        body_ = &column.add_child<engine::RichText>("", "Body");
        body_->set_v_size_flags(engine::size_flags::EXPAND_FILL);
        body_->set_selection_enabled(true);
        body_->set_scroll_active(true);
    }
    back_ = &column.add_child<engine::Button>("BACK", "BackButton");
    if (page_.plank_back)
        field_guide_style::plank_button(*back_, page_.back_font_size);
    else
        field_guide_style::button(*back_, page_.back_font_size);
    // With the shrink flag below, this size keeps BACK centred instead of stretched across the
    // column.
    back_->set_custom_minimum_size(page_.back_size);
    back_->set_h_size_flags(engine::size_flags::SHRINK_CENTER);
    back_->pressed.connect([this] { request_back(); }, this);
}

void TextPageScreen::on_ready() {
    // A picture that fails to load leaves the control without a texture, so the page still opens
    // with its shade.
    if (backdrop_)
        if (engine::TexturePtr picture = engine::ui_texture(*this, page_.backdrop))
            backdrop_->set_texture(std::string(page_.backdrop), picture->size());
    fantasy_ui::heading(*title_, 48);
    auto frame = field_guide_style::box(palette::PAGE_FILL, palette::BRONZE, 2, 5);
    // One positive value sets all four sides: a text margin of {24, 0} also sets the top and
    // bottom to 0. With both at 0 the box keeps the margins it came with.
    if (page_.text_margin.x > 0 || page_.text_margin.y > 0) {
        frame->set_content_margin(engine::Side::Left, page_.text_margin.x);
        frame->set_content_margin(engine::Side::Right, page_.text_margin.x);
        frame->set_content_margin(engine::Side::Top, page_.text_margin.y);
        frame->set_content_margin(engine::Side::Bottom, page_.text_margin.y);
    }
    // The frame is given away here, so its margins have to be set before this.
    body_->add_theme_stylebox_override("normal", std::move(frame));
    body_->add_theme_color_override("default_color", palette::CREAM);
    body_->add_theme_constant_override("line_separation", 7);
    body_->add_theme_font_size_override("normal_font_size", page_.normal_font_size);
    body_->add_theme_font_size_override("bold_font_size", page_.bold_font_size);
    add_child<EscapeBack>().back = [this] { request_back(); };
    // Passes this node so that the callback can reach the context. With no callback the body keeps
    // the empty text it was built with.
    if (page_.markup) body_->set_text(page_.markup(*this));
    body_->url_clicked.connect([this](const std::string& target) { open_link(target); }, this);
    back_->grab_focus();
}

void TextPageScreen::open_link(const std::string& target) {
    if (page_.open_link) page_.open_link(context(), target);
}

// The named screen is used only when the page is shown on its own. Shown beside another screen, it
// leaves the usual way even if back_to is set. On its own with a back_to but no switcher, nothing
// happens, as the return skips leave().
void TextPageScreen::on_back() {
    if (presentation() == Presentation::Full && !page_.back_to.empty()) {
        if (ScreenSwitcher* screens = context().screens.get()) screens->change_to_screen(page_.back_to);
        return;
    }
    leave();
}

}  // namespace game
