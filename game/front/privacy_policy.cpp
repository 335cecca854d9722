#include "game/front/privacy_policy.h"

#include <spdlog/spdlog.h>

#include "engine/io/os_services.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"
#include "game/front/front_platform.h"
#include "game/front/privacy_policy_text.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/support_details.h"

namespace game {

PrivacyPolicy::PrivacyPolicy() : engine::Control("PrivacyPolicy") {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_auto_translate(engine::AutoTranslate::Disabled);
    // The layout: a heading, the body in a scroll area, and the back button.
    auto& shade = add_child<engine::ColorRect>(engine::Color::hex(0x15100c), "Background");
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    shade.set_mouse_filter(engine::MouseFilter::Ignore);
    auto& margin = add_child<engine::MarginContainer>("Margin");
    margin.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    margin.add_theme_constant_override("margin_left", 220);
    margin.add_theme_constant_override("margin_right", 220);
    margin.add_theme_constant_override("margin_top", 60);
    margin.add_theme_constant_override("margin_bottom", 50);
    auto& column = margin.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 20);
    title_ = &column.add_child<engine::Label>("PRIVACY POLICY", "Title");
    title_->set_horizontal_alignment(engine::HAlign::Center);
    auto& scroll = column.add_child<engine::ScrollContainer>("Scroll");
    scroll.set_horizontal_mode(engine::ScrollMode::Disabled);
    scroll.set_v_size_flags(engine::size_flags::EXPAND_FILL);
    body_ = &scroll.add_child<engine::RichText>("", "Body");
    body_->set_fit_content(true);
    body_->set_h_size_flags(engine::size_flags::EXPAND_FILL);
    back_ = &column.add_child<engine::Button>("BACK", "BackButton");
    field_guide_style::plank_button(*back_, 28);
    back_->set_custom_minimum_size({320, 64});
    back_->set_h_size_flags(engine::size_flags::SHRINK_CENTER);
    back_->pressed.connect([this] { on_back_pressed(); }, this);
}

void PrivacyPolicy::on_ready() {
    fantasy_ui::heading(*title_, 48);
    // The text keeps clear of the page's rim on every side.
    auto page = field_guide_style::box(palette::PAGE_FILL, palette::BRONZE, 2, 5);
    page->set_content_margin(engine::Side::Left, 36);
    page->set_content_margin(engine::Side::Right, 36);
    page->set_content_margin(engine::Side::Top, 24);
    page->set_content_margin(engine::Side::Bottom, 24);
    body_->add_theme_stylebox_override("normal", std::move(page));
    body_->add_theme_color_override("default_color", palette::CREAM);
    body_->add_theme_constant_override("line_separation", 7);
    body_->add_theme_font_size_override("normal_font_size", 24);
    body_->add_theme_font_size_override("bold_font_size", 26);
    add_child<EscapeBack>().back = [this] { on_back_pressed(); };

    const bool contact_known =
        support_details::has_contact() && support_details::is_usable_address(support_details::CONTACT_EMAIL);
    const std::string contact = privacy_policy_text::contact_line(contact_known, support_details::CONTACT_EMAIL);
    body_->set_text(privacy_policy_text::markup(support_details::DEVELOPER_NAME, contact));
    body_->url_clicked.connect([this](const std::string& target) { open_link(target); }, this);
    back_->grab_focus();
}

void PrivacyPolicy::open_link(const std::string& target) {
    if (!privacy_policy_text::is_privacy_link(target)) return;
    auto* platform = find_service<FrontPlatform>(*this);
    if (!platform || !platform->os().open_url(target))
        spdlog::warn("PrivacyPolicy: could not open the link {}", target);
}

void PrivacyPolicy::on_back_pressed() {
    if (auto* screens = find_service<ScreenSwitcher>(*this)) screens->change_to_screen(ScreenSwitcher::MAIN_MENU);
}

}  // namespace game
