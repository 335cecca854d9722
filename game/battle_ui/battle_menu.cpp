/*
 * Runs the pause menu as one panel with two alternating pages: the list of actions and the return
 * question. The constructor makes the canvas layer, and setup builds the controls once, hidden.
 * Opening clears the field panels, swaps the menu button for the surface and takes a pause hold;
 * closing reverses the swap and releases the hold. Visibility of the surface and the question is
 * the only record of the menu's state, so the code that changes pages must keep exactly one of
 * them shown. Side screens are requested through the hooks.
 */
#include "game/battle_ui/battle_menu.h"

#include <SDL.h>

#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/gui_event.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "game/battle/battle.h"
#include "game/battle_ui/codex_screen.h"
#include "game/kit/battle_hud_style.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/palette.h"

namespace game {

namespace {

constexpr engine::Color SECTION = palette::PAUSE_SECTION;

// The first descendant of node with the name, depth first.
engine::Control* find_descendant(engine::Node& node, std::string_view name) {
    for (const auto& child : node.children()) {
        if (child->name() == name)
            if (auto* c = dynamic_cast<engine::Control*>(child.get())) return c;
        if (auto* found = find_descendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

BattleMenu::BattleMenu(engine::NodeRef<engine::InputRouter> input)
    : engine::Node("BattleMenu"), input_(std::move(input)) {
    // The menu pauses the tree itself, so it must keep processing during a pause or it could not
    // be used to resume.
    set_process_mode(engine::ProcessMode::Always);
    layer_ = add_child<engine::CanvasLayer>(LAYER, "Layer");
}

BattleMenu::~BattleMenu() = default;

void BattleMenu::setup(Battle& battle, BattleMenuHooks hooks) {
    // A repeated call is ignored, so the controls are never built twice, and without a HUD there
    // is nowhere to put the button.
    if (battle_ || !hooks.hud) return;
    battle_ = &battle;
    // The hooks must be stored before build, which reads the HUD, the title and the optional
    // callbacks from them.
    hooks_ = std::move(hooks);
    set_name("BattleMenu");
    build();
}

void BattleMenu::on_enter_tree() {
    // The flag keeps a node that leaves and re-enters the tree from registering its handler a
    // second time. It stays unset when there is no router, so a later entry tries again.
    if (early_input_) return;
    if (engine::InputRouter* router = input_.get()) {
        early_input_ = true;
        router->add_early_handler(*this, LAYER, [this](engine::InputEvent& ev) { return handle_input(ev); });
    }
}

void BattleMenu::on_exit_tree() {
    // A battle replaced while its menu is open must not leave the game paused.
    hold_.release();
}

void BattleMenu::build() {
    auto& button = hooks_.hud->add_child<engine::Button>("☰  Menu", "MenuButton");
    battle_hud_style::button(button, 28);
    button.set_position({24, 20});
    button.set_custom_minimum_size({200, 72});
    button.set_focus_mode(engine::FocusMode::All);
    button.pressed.connect([this] { open(); }, this);
    menu_button_ = button;

    // Built apart and added whole, so the panel is measured once rather than row by row.
    auto owner = std::make_unique<engine::Control>("Surface");
    engine::Control& surface = *owner;
    surface.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    surface.set_mouse_filter(engine::MouseFilter::Ignore);
    surface_ = surface;
    auto& shade = surface.add_child<engine::ColorRect>(SHADE, "Shade");
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    shade.gui_event_received.connect(
        [this](const engine::GuiEvent& ev) {
            if (ev.kind == engine::GuiEventKind::MouseButton && ev.button == engine::GuiMouseButton::Left && ev.pressed)
                call_deferred([this] { dismiss(); });
        },
        this);
    shade_ = shade;

    auto& panel = surface.add_child<engine::PanelContainer>("Panel");
    panel.add_theme_stylebox_override("panel", battle_hud_style::panel());
    panel.set_position({24, 20});
    panel.set_custom_minimum_size({400, 0});
    panel_ = panel;
    // The list comes first because it sets the column that rows are added to. Both pages share the
    // panel, and the question hides itself once built.
    build_list();
    build_question();
    surface.hide();
    layer_->add_child_node(std::move(owner));
}

engine::Label& BattleMenu::add_section(const std::string& caption) {
    // The caption is also part of the node's name: "GAME" gives "SectionGAME".
    auto& label = column_->add_child<engine::Label>(caption, "Section" + caption);
    label.add_theme_font_size_override("font_size", 20);
    label.add_theme_color_override("font_color", SECTION);
    return label;
}

engine::Button& BattleMenu::add_action(const std::string& caption, std::string name) {
    auto& b = column_->add_child<engine::Button>(caption, std::move(name));
    battle_hud_style::button(b, 26);
    b.set_custom_minimum_size({360, 58});
    b.set_h_size_flags(engine::size_flags::FILL);
    b.set_focus_mode(engine::FocusMode::All);
    return b;
}

// Moves one of the screen's own buttons from the HUD into the list and restyles it as a row. It
// remains the same node, so its existing signal connections are kept. If the HUD has no such
// button, the row is simply absent.
void BattleMenu::adopt(std::string_view name) {
    auto* button = hooks_.hud->find<engine::Button>(name, false);
    if (!button) return;
    button->reparent(*column_, false);
    button->set_anchors_preset(engine::LayoutPreset::TopLeft);
    battle_hud_style::button(*button, 26);
    button->set_custom_minimum_size({360, 58});
    button->set_h_size_flags(engine::size_flags::FILL);
    button->set_focus_mode(engine::FocusMode::All);
    button->show();
}

DesktopHotkeys* BattleMenu::hotkeys() const {
    return parent() ? parent()->find<DesktopHotkeys>("DesktopHotkeys", false) : nullptr;
}

void BattleMenu::build_list() {
    auto& column = panel_->add_child<engine::VBoxContainer>("Actions");
    column.add_theme_constant_override("separation", 8);
    column_ = column;

    auto& heading = column.add_child<engine::Label>("BATTLE PAUSED", "Heading");
    fantasy_ui::heading(heading, 28);
    std::string title = hooks_.map_title;
    if (title.empty()) title = std::string(DEFAULT_TITLE);
    auto& title_line = column.add_child<engine::Label>(title, "TitleLine");
    title_line.add_theme_font_size_override("font_size", 24);
    title_line.set_custom_minimum_size({360, 0});
    title_line.set_autowrap(engine::Autowrap::Word);

    add_action("Resume battle", "ResumeButton").pressed.connect([this] { close(); }, this);

    add_section("BATTLE");
    const int stage = battle_->settings().level_number;
    // Offered for stages 1 to 5 when the rules and the hook allow it: stage 5 gets the row, stage
    // 6 and stage 0 do not.
    if (battle_->rules().offers_briefing() && hooks_.show_briefing && stage >= 1 && stage <= LAST_ADVICE_STAGE)
        add_action("Rowan's advice", "RowanAdviceButton")
            .pressed.connect(
                [this] {
                    // Closing comes first because close ends by focusing the menu button; run
                    // afterwards, it would take the focus from whatever the briefing had opened.
                    close();
                    hooks_.show_briefing();
                },
                this);
    if (DesktopHotkeys::enabled(*this))
        add_action("Field Guide  ·  H", "GuideButton")
            .pressed.connect(
                [this] {
                    close();
                    if (auto* keys = hotkeys()) keys->toggle_help();
                },
                this);
    if (hooks_.open_boon_ledger)
        add_action("Your boons", "BoonsButton")
            .pressed.connect(
                [this] {
                    close();
                    hooks_.open_boon_ledger();
                },
                this);

    add_section("CODEX");
    add_action("Bestiary", "BestiaryButton").pressed.connect([this] { open_codex(); }, this);
    add_action("Achievements", "AchievementsButton")
        .pressed.connect([this] { open_screen("achievements", "AchievementsButton"); }, this);
    add_action("Rankings", "RankingsButton")
        .pressed.connect([this] { open_screen("rankings", "RankingsButton"); }, this);

    add_section("GAME");
    adopt("SettingsButton");
    add_action("Feedback", "FeedbackButton").pressed.connect([this] { open_feedback(); }, this);
    column.add_child<engine::HSeparator>("Separator");
    adopt("BackToMapButton");
}

void BattleMenu::build_question() {
    auto& question = panel_->add_child<engine::VBoxContainer>("ReturnConfirmation");
    question.add_theme_constant_override("separation", 16);
    confirmation_ = question;
    auto& heading = question.add_child<engine::Label>("RETURN TO MAP?", "Heading");
    fantasy_ui::heading(heading, 28);
    auto& detail = question.add_child<engine::Label>(std::string(DEFAULT_DETAIL), "Detail");
    detail.add_theme_font_size_override("font_size", 24);
    detail.set_custom_minimum_size({360, 0});
    detail.set_autowrap(engine::Autowrap::Word);
    detail_ = detail;
    for (const auto& [caption, name] :
         {std::pair{"Keep fighting", "StayButton"}, {"Yes, back to map", "LeaveButton"}}) {
        auto& b = question.add_child<engine::Button>(caption, name);
        battle_hud_style::button(b, 28);
        b.set_custom_minimum_size({360, 72});
        b.set_focus_mode(engine::FocusMode::All);
    }
    // Staying closes the whole menu and resumes the battle, unlike Esc or a click on the shade,
    // which go back to the list.
    question.find<engine::Button>("StayButton", false)->pressed.connect([this] { close(); }, this);
    question.find<engine::Button>("LeaveButton", false)->pressed.connect([this] { battle_->leave(); }, this);
    question.hide();
}

// False before setup too, when there is no surface yet, so the methods that test it first can be
// called early.
bool BattleMenu::is_open() const { return surface_ && surface_->visible(); }

bool BattleMenu::question_shown() const { return is_open() && confirmation_ && confirmation_->visible(); }

void BattleMenu::open() {
    if (!battle_ || is_open()) return;
    if (battle_->state().level_over || battle_->state().nuclear_pending) return;
    // A pause already in force belongs to something else, since the menu's own case was ruled out
    // by the is_open test above.
    if (tree() && tree()->paused()) return;
    if (hooks_.close_field_panels) hooks_.close_field_panels();
    if (auto* keys = hotkeys(); keys && keys->help_panel()) keys->help_panel()->hide();
    menu_button_->hide();
    surface_->show();
    // The page is chosen afresh on each opening, so the menu starts at the list even if it was
    // last left on the question.
    confirmation_->hide();
    column_->show();
    // The hold is kept in a member so the pause lasts until close or leaving the tree releases it.
    if (tree()) hold_ = tree()->hold_pause();
    if (auto* resume = column_->find<engine::Button>("ResumeButton", false)) resume->grab_focus();
}

void BattleMenu::close() {
    if (!is_open()) return;
    surface_->hide();
    confirmation_->hide();
    column_->show();
    hold_.release();
    // The button was hidden by open, so it is shown again before it is given the focus.
    menu_button_->show();
    menu_button_->grab_focus();
}

void BattleMenu::confirm_return() {
    if (!is_open()) open();
    // open may refuse, for instance when the level is over, so the state is tested again before
    // the question is shown.
    if (!is_open()) return;
    // A missing hook and a hook that returns no value both lead to the default detail. The text is
    // set each time, so an earlier warning does not linger.
    std::optional<std::string> warning = hooks_.leave_warning ? hooks_.leave_warning() : std::nullopt;
    detail_->set_text(warning.value_or(std::string(DEFAULT_DETAIL)));
    column_->hide();
    confirmation_->show();
    if (auto* stay = confirmation_->find<engine::Button>("StayButton", false)) stay->grab_focus();
}

// With the question up, only the page changes and the battle stays paused; from the list, the menu
// closes and the hold goes.
void BattleMenu::dismiss() {
    if (!question_shown()) {
        close();
        return;
    }
    confirmation_->hide();
    column_->show();
    // Hiding the question also hides its focused button, so keyboard focus is handed to a row that
    // is visible.
    if (auto* back = column_->find<engine::Button>("BackToMapButton", false)) back->grab_focus();
}

engine::Node* BattleMenu::open_screen(std::string_view screen, std::string_view button) {
    // Null means either no hook or a refused request; callers treat both the same and leave the
    // focus alone.
    return hooks_.open_screen ? hooks_.open_screen(screen, button) : nullptr;
}

void BattleMenu::open_codex() {
    engine::Node* screen = open_screen("encyclopedia", "BestiaryButton");
    if (!screen) return;
    // The chapter and stage are set only if the screen really is a CodexScreen; the focus step
    // below works for other screens as well.
    if (auto* codex = dynamic_cast<CodexScreen*>(screen)) {
        codex->open_chapter("Bestiary");
        codex->select_stage(battle_->settings().level_number);
    }
    if (auto* back = find_descendant(*screen, "BackButton")) back->grab_focus();
}

void BattleMenu::open_feedback() {
    engine::Node* screen = open_screen("feedback", "FeedbackButton");
    if (!screen) return;
    if (auto* back = screen->find<engine::Control>("BackButton", false)) back->grab_focus();
}

bool BattleMenu::handle_input(engine::InputEvent& ev) {
    // The early handler is registered whether or not the menu is open, so a closed menu must pass
    // events on untouched.
    if (!is_open()) return false;
    const auto* key = ev.as<engine::KeyEvent>();
    if (!key || !key->pressed || key->keycode != SDLK_ESCAPE) return false;
    // Only a pressed Esc is consumed. Returning true reports it as handled; other keys and the Esc
    // release return false.
    dismiss();
    return true;
}

}  // namespace game
