#include "game/front/terms_of_use.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/runtime_context.h"
#include "engine/io/content.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/rich_text_markup.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/ui_draw.h"
#include "game/front/open_beside.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/support_details.h"
#include "game/services/ui_sound_manager.h"

namespace game {

namespace {

constexpr engine::Color WARM_TEXT = palette::CREAM;
constexpr engine::Color PAPER_DARK = palette::PAGE_FILL;
constexpr engine::Color BRONZE = palette::BRONZE;

}  // namespace

TermsOfUse::TermsOfUse() : engine::Control("TermsOfUse") {
    set_process_mode(engine::ProcessMode::Always);
    set_auto_translate(engine::AutoTranslate::Disabled);
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
}

std::string TermsOfUse::terms_markup(const std::optional<std::string>& text) {
    if (!text) {
        return engine::escape_rich_text(
            fmt::format("The terms could not be loaded. Please contact {}.", support_details::SUPPORT_EMAIL));
    }
    std::string out;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with("# ")) continue;
        if (line.starts_with("## "))
            out += "[b]" + engine::escape_rich_text(line.substr(3)) + "[/b]";
        else
            out += engine::escape_rich_text(line);
        out += '\n';
    }
    return out;
}

void TermsOfUse::on_ready() {
    auto& backdrop = add_child<engine::TextureRect>("Backdrop");
    backdrop.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    backdrop.set_ignore_texture_size(true);
    backdrop.set_stretch_mode(engine::TextureStretch::KeepAspectCovered);
    backdrop.set_mouse_filter(engine::MouseFilter::Ignore);
    if (engine::TexturePtr picture = engine::ui_texture(*this, BACKDROP))
        backdrop.set_texture(std::string(BACKDROP), picture->size());
    auto& shade = add_child<engine::ColorRect>(engine::Color{0.03, 0.02, 0.02, 0.6}, "Shade");
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    shade.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& margin = add_child<engine::MarginContainer>("Margin");
    margin.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    margin.add_theme_constant_override("margin_left", 160);
    margin.add_theme_constant_override("margin_right", 160);
    margin.add_theme_constant_override("margin_top", 80);
    margin.add_theme_constant_override("margin_bottom", 80);
    auto& layout = margin.add_child<engine::VBoxContainer>("Layout");
    layout.add_theme_constant_override("separation", 20);

    auto& title = layout.add_child<engine::Label>(std::string(TITLE), "Title");
    fantasy_ui::heading(title, 48);
    title.set_horizontal_alignment(engine::HAlign::Center);
    auto& subtitle = layout.add_child<engine::Label>(std::string(SUBTITLE), "Subtitle");
    subtitle.add_theme_font_size_override("font_size", 26);
    subtitle.add_theme_color_override("font_color", WARM_TEXT);
    subtitle.set_horizontal_alignment(engine::HAlign::Center);

    body_ = &layout.add_child<engine::RichText>("", "Body");
    body_->set_v_size_flags(engine::size_flags::EXPAND_FILL);
    body_->set_selection_enabled(true);
    body_->set_scroll_active(true);
    body_->add_theme_font_size_override("normal_font_size", 28);
    body_->add_theme_font_size_override("bold_font_size", 32);
    body_->add_theme_color_override("default_color", WARM_TEXT);
    body_->add_theme_constant_override("line_separation", 7);
    body_->add_theme_stylebox_override("normal", field_guide_style::box(PAPER_DARK, BRONZE, 2, 5));

    const engine::Content* content = engine::context_of(*this).content;
    std::optional<std::string> text = content && content->exists(TERMS_PATH) ? content->read(TERMS_PATH) : std::nullopt;
    if (!text) spdlog::warn("TermsOfUse: no bundled terms at {}", TERMS_PATH);
    body_->set_text(terms_markup(text));

    back_ = &layout.add_child<engine::Button>("BACK", "BackButton");
    field_guide_style::button(*back_, 26);
    back_->set_custom_minimum_size({260, 64});
    back_->set_h_size_flags(engine::size_flags::SHRINK_CENTER);
    back_->pressed.connect([this] { on_back_pressed(); }, this);
    add_child<EscapeBack>().back = [this] { on_back_pressed(); };
    back_->grab_focus();
}

void TermsOfUse::on_back_pressed() {
    if (back_requested.connection_count() > 0) {
        back_requested.emit();
        return;
    }
    if (auto* screens = find_service<ScreenSwitcher>(*this)) screens->go_back_from(screen_names::TERMS_OF_USE);
}

std::unique_ptr<engine::Button> TermsOfUse::make_button(engine::Control& caller, std::string caption) {
    auto button = std::make_unique<engine::Button>(std::move(caption), "TermsButton");
    button->set_auto_translate(engine::AutoTranslate::Disabled);
    button->set_meta(std::string(UISoundManager::META_KEY), "parchment");
    field_guide_style::button(*button, 24);
    button->set_custom_minimum_size({250, 60});
    engine::NodeRef<engine::Control> caller_ref(&caller);
    engine::Button* raw = button.get();
    button->pressed.connect(
        [caller_ref, raw] {
            if (caller_ref) open_for(*caller_ref, raw);
        },
        raw);
    return button;
}

TermsOfUse* TermsOfUse::open_for(engine::Control& caller, engine::Control* return_focus) {
    engine::Control& opener = return_focus ? *return_focus : caller;
    return open_beside(std::make_unique<TermsOfUse>(), opener, &caller);
}

}  // namespace game
