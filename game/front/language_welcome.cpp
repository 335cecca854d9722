/*
 * Fills the welcome with a backdrop and a panel of toggle buttons, one per language, or moves
 * straight on when the settings already hold a confirmed language. Picking a button switches the
 * locale at once and notes the code; CONTINUE stores that code and changes the screen. The buttons
 * draw their names as cells cut from one shared picture and fall back to written text without it.
 * Settings and screen switcher are looked up at each use and may be absent, in which case that
 * step is skipped.
 */
#include "game/front/language_welcome.h"

#include <cmath>
#include <memory>

#include "engine/core/runtime_context.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/translation_server.h"
#include "game/front/language_name_sheet.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"
#include "game/services/settings_translations.h"

namespace game {

namespace {
constexpr engine::Color BACKDROP = palette::WELCOME_GROUND;
constexpr engine::Color PANEL_FILL = palette::LEATHER_DARK;
constexpr engine::Color PANEL_RIM = palette::LEATHER_RIM;
constexpr engine::Color HINT_TEXT = palette::HINT_TEXT;
constexpr engine::Vec2 LANGUAGE_BUTTON = {460, 74};
constexpr engine::Vec2 CONTINUE_BUTTON = {460, 76};
constexpr double SCROLL_MIN_HEIGHT = 430;
}  // namespace

// With a sheet the button's own text stays empty, so the base class writes no name under the drawn
// one. The initialisers test the sheet before the body moves it away.
LanguageButton::LanguageButton(std::size_t index, engine::TexturePtr sheet)
    : engine::Button(sheet ? std::string() : std::string(settings_translations::NAMES[index]),
                     "Language_" + std::string(settings_translations::CODES[index])),
      index_(index) {
    // A written name too long for its button is cut; the tooltip still shows it whole.
    set_text_overrun(engine::Overrun::Ellipsis);
    namespace cells = language_name_sheet;
    // The cell is found from the index alone, so the sheet and the language tables must keep the
    // same order. Index 3 is column 1, row 1: its cell starts at x 448, y 56.
    if (sheet)
        picture_ = {std::move(sheet),
                    {double(cells::cell_x(index)), double(cells::cell_y(index)), cells::CELL_W, cells::CELL_H}};
}

std::string_view LanguageButton::native_name() const { return settings_translations::NAMES[index_]; }

engine::Vec2 LanguageButton::minimum_size() const {
    return picture_.valid() ? picture_.size() : engine::Button::minimum_size();
}

void LanguageButton::draw(engine::Canvas& canvas) {
    // The face goes down first, so the name lies on top of it.
    engine::Button::draw(canvas);
    if (!picture_.valid()) return;
    const engine::Vec2 cell = picture_.size();
    // Centres the cell and rounds down to whole pixels, so the baked letters are not smeared
    // between two. In a 460 x 74 button the 448 x 56 cell starts at 6, 9.
    const engine::Vec2 at{std::floor((size().x - cell.x) / 2), std::floor((size().y - cell.y) / 2)};
    // The sheet is white, so the font colour passed here becomes the colour of the name and
    // follows the button's state.
    canvas.draw_region(picture_, {at, cell}, current_font_color());
}

LanguageWelcome::LanguageWelcome(const ScreenContext& context)
    : engine::Control("LanguageWelcome"), Screen(*this, context) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
}

LanguageButton* LanguageWelcome::language_button(std::string_view code) const {
    // The prefix must match the node name given in the LanguageButton constructor.
    return find<LanguageButton>("Language_" + std::string(code));
}

void LanguageWelcome::on_ready() {
    engine::Control::on_ready();
    SettingsManager* settings = context().settings.get();
    // Without settings the list is still built, and "en" is preselected below.
    if (settings && settings->language_selected) {
        // Chosen on an earlier start: on to the title once this frame is over.
        call_deferred([this] {
            if (ScreenSwitcher* screens = context().screens.get()) screens->change_to_screen(screen_names::MAIN_MENU);
        });
        return;
    }
    // CONTINUE pressed without a pick confirms this starting value.
    selected_ = settings ? settings->language : std::string("en");
    build();
}

void LanguageWelcome::build() {
    built_ = true;
    add_child<engine::ColorRect>(BACKDROP, "Backdrop").set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // Built whole before it joins the screen, so the 50 buttons are laid out once, not once each.
    auto built = std::make_unique<engine::CenterContainer>("Center");
    auto& center = *built;
    center.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    auto& panel = center.add_child<engine::PanelContainer>("Panel");
    panel.add_theme_stylebox_override("panel", field_guide_style::box(PANEL_FILL, PANEL_RIM, 3, 16));
    // Leaves the height to the contents. The width holds two 460 buttons and the 16 gap, 936
    // together, with room for the frame and the scroll bar.
    panel.set_custom_minimum_size({PANEL_WIDTH, 0});

    auto& column = panel.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 18);
    auto& heading = column.add_child<engine::Label>(HEADING, "Heading");
    heading.set_horizontal_alignment(engine::HAlign::Center);
    fantasy_ui::heading(heading, 48);
    auto& hint = column.add_child<engine::Label>(HINT, "Hint");
    hint.set_horizontal_alignment(engine::HAlign::Center);
    hint.add_theme_font_size_override("font_size", 24);
    hint.add_theme_color_override("font_color", HINT_TEXT);

    auto& scroll = column.add_child<engine::ScrollContainer>("LanguageScroll");
    // Room for five whole rows: five buttons of 74 and four gaps of 10 make 410 of the 430. The
    // other rows are reached by scrolling.
    scroll.set_custom_minimum_size({0, SCROLL_MIN_HEIGHT});
    scroll.set_horizontal_mode(engine::ScrollMode::Disabled);
    // Moving the focus by keyboard or pad scrolls the focused button into view.
    scroll.set_follow_focus(true);
    scroll.set_v_size_flags(engine::size_flags::EXPAND_FILL);
    auto& grid = scroll.add_child<engine::GridContainer>("Languages");
    grid.set_columns(2);
    grid.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    // The list reads left to right whatever the language, also while Arabic or Urdu is on.
    grid.set_layout_direction(engine::LayoutDirection::Ltr);
    grid.add_theme_constant_override("h_separation", 16);
    grid.add_theme_constant_override("v_separation", 10);

    // The names come from one baked picture: written out, they would open a dozen script
    // fonts (half a second to two seconds) before the first frame.
    engine::TextureCache* pictures = engine::context_of(*this).textures;
    // A null sheet is passed on as it is; each button then writes its name as text.
    engine::TexturePtr sheet = pictures ? pictures->load(language_name_sheet::PICTURE) : nullptr;
    engine::Button* first = nullptr;
    for (std::size_t i = 0; i < settings_translations::LANGUAGE_COUNT; ++i) {
        const std::string code(settings_translations::CODES[i]);
        const std::string name(settings_translations::NAMES[i]);
        // Styled before it joins the grid: every look change of a placed button re-lays the grid.
        auto made = std::make_unique<LanguageButton>(i, sheet);
        engine::Button& button = *made;
        field_guide_style::button(button, 26);
        // A pick changes the locale while this screen is up; the names must stay in their own
        // scripts.
        button.set_auto_translate(engine::AutoTranslate::Disabled);
        button.set_toggle_mode(true);
        button.set_button_group(&group_);
        button.set_custom_minimum_size(LANGUAGE_BUTTON);
        button.set_h_size_flags(engine::size_flags::EXPAND_FILL);
        button.set_tooltip_text(name);
        // Done before pick() is connected, so marking the saved language cannot run it.
        if (code == selected_) button.set_pressed(true, false);
        button.pressed.connect([this, code] { pick(code); }, this);
        // Ownership passes to the grid but the button itself does not move, so the reference and
        // the pointer kept in first remain good.
        grid.add_child_node(std::move(made));
        if (!first) first = &button;
    }

    continue_ = &column.add_child<engine::Button>(CONTINUE, "ContinueButton");
    field_guide_style::plank_button(*continue_, 30);
    continue_->set_custom_minimum_size(CONTINUE_BUTTON);
    continue_->set_h_size_flags(engine::size_flags::SHRINK_CENTER);
    continue_->pressed.connect([this] { confirm(); }, this);

    // From here the finished panel belongs to the screen; the headings are polished and the focus
    // is set after that.
    add_child_node(std::move(built));
    fantasy_ui::polish_headings(*this);
    // Focus starts at the top of the list, whichever language is down.
    if (first) first->grab_focus();
}

void LanguageWelcome::pick(const std::string& code) {
    selected_ = code;
    // Only the locale changes now; nothing is stored before CONTINUE.
    if (SettingsManager* settings = context().settings.get()) settings->translations().set_locale(code);
}

void LanguageWelcome::confirm() {
    // Disabling the button before anything else makes a second press return here, so the language
    // is stored and the screen changed once.
    if (!continue_ || continue_->disabled()) return;
    continue_->set_disabled(true);
    if (SettingsManager* settings = context().settings.get()) settings->set_language(selected_);
    if (ScreenSwitcher* screens = context().screens.get()) screens->change_to_screen(screen_names::MAIN_MENU);
}

}  // namespace game
