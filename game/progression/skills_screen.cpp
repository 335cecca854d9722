/*
 * Lays out the skills page once, then swaps the contents of its grid whenever the tab or the skill
 * data changes. build() makes the fixed frame, connects the signals and calls build_tabs(), which
 * picks the first tab; refresh() then fills in the points and the grid. From there a tab press
 * reaches build_rows() through select_tab(), and a change in SkillManager reaches it through
 * refresh(). build_rows() works from selected_tower_ and the manager alone, so it needs build() to
 * have run first. process() adds only the countdown to the abilities tip.
 */
#include "game/progression/skills_screen.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/runtime_context.h"
#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/tutorial_manager.h"
#include "game/progression/ability_loadout_panel.h"
#include "game/progression/skills_look.h"
#include "game/progression/talent_tree.h"
#include "game/services/screen_switcher.h"
#include "game/services/skill_manager.h"

namespace game {

namespace {

using engine::Color;
namespace look = skills_look;

constexpr const char* INTRO_TIP =
    "One point per star. {} points per tower, a new row every six. Refunds cost nothing, so experiment.";
constexpr int TIP_DELAY_FRAMES = 2;

// Cuts a closing " Tower" from a tab's caption: "Frost Tower" gives "Frost", and a name without
// that ending stays whole. build_tabs() keeps the full name for the tooltip.
std::string caption_of(std::string_view name) {
    constexpr std::string_view TOWER = " Tower";
    if (name.ends_with(TOWER)) name.remove_suffix(TOWER.size());
    return std::string(name);
}

}  // namespace

SkillsScreen::SkillsScreen(const ScreenContext& context) : engine::Control(std::string(NAME)), Screen(*this, context) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
}

SkillsScreen::~SkillsScreen() = default;

// Null when the context holds no SkillManager; the screen then still builds, with 0 points, no
// tree and the coming-soon text.
SkillManager* SkillsScreen::skills() const { return context().skills.get(); }

std::string SkillsScreen::points_text(int points) {
    // Only exactly 1 takes the singular: 1 gives "1  SKILL POINT", while 0 and 2 give "SKILL
    // POINTS".
    return fmt::format("{}  SKILL POINT{}\nEarn a star. Gain a point.", points, points == 1 ? "" : "S");
}

engine::Button* SkillsScreen::tab(std::string_view id) const {
    for (const auto& [tab_id, button] : tab_buttons_)
        if (tab_id == id) return button;
    return nullptr;
}

void SkillsScreen::on_ready() {
    // A repeated on_ready keeps the controls already made; a second build() would add them and
    // their signal connections again.
    if (!built_) build();
}

void SkillsScreen::build() {
    built_ = true;
    auto& ground = add_child<engine::GradientRect>(true, look::GROUND_TOP, look::GROUND_FOOT, "Backdrop");
    ground.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    ground.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& layout = add_child<engine::MarginContainer>("Layout");
    layout.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    for (const auto& [side, px] :
         {std::pair{"margin_left", 40}, {"margin_right", 40}, {"margin_top", 24}, {"margin_bottom", 24}})
        layout.add_theme_constant_override(side, px);
    auto& content = layout.add_child<engine::VBoxContainer>("Content");
    content.add_theme_constant_override("separation", 12);

    auto& header = content.add_child<engine::HBoxContainer>("Header");
    header.set_custom_minimum_size({0, 72});
    auto& title = header.add_child<engine::Label>("Skills", "Title");
    fantasy_ui::heading(title, 56);
    title.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    title.set_vertical_alignment(engine::VAlign::Center);
    points_label_ = &header.add_child<engine::Label>("", "PointsLabel");
    look::text_look(*points_label_, 24, look::CREAM);
    points_label_->set_horizontal_alignment(engine::HAlign::Right);
    points_label_->set_vertical_alignment(engine::VAlign::Center);
    points_label_->set_auto_translate(engine::AutoTranslate::Disabled);

    auto& tabs = content.add_child<engine::HBoxContainer>("TowerTabs");
    tabs.add_theme_constant_override("separation", 10);
    tabs_ = &tabs;

    tower_label_ = &content.add_child<engine::Label>("", "TowerLabel");
    look::text_look(*tower_label_, 22, look::GOLD);
    tower_label_->set_auto_translate(engine::AutoTranslate::Disabled);

    scroll_ = &content.add_child<engine::ScrollContainer>("Scroll");
    scroll_->set_v_size_flags(engine::size_flags::EXPAND_FILL);
    scroll_->set_horizontal_mode(engine::ScrollMode::Disabled);
    scroll_->set_follow_focus(true);
    grid_ = &scroll_->add_child<engine::GridContainer>("SkillGrid");
    grid_->set_columns(1);
    grid_->set_h_size_flags(engine::size_flags::EXPAND_FILL);

    auto& footer = content.add_child<engine::HBoxContainer>("Footer");
    footer.add_theme_constant_override("separation", 24);
    reset_ = &footer.add_child<engine::Button>("Refund this tree", "ResetButton");
    hint_ = &footer.add_child<engine::Label>("", "Hint");
    look::text_look(*hint_, 20, look::MUTED);
    hint_->set_h_size_flags(engine::size_flags::EXPAND_FILL);
    hint_->set_horizontal_alignment(engine::HAlign::Center);
    hint_->set_vertical_alignment(engine::VAlign::Center);
    back_ = &footer.add_child<engine::Button>("Back", "BackButton");

    // Old grids wait here, hidden, for the frame's end: a press may rebuild the grid it sits in.
    discard_ = &add_child<engine::Control>("Discarded");
    discard_->set_visible(false);

    add_child<EscapeBack>().back = [this] { request_back(); };
    for (engine::Button* b : {reset_, back_}) {
        field_guide_style::plank_button(*b, 24);
        b->set_custom_minimum_size({300, 64});
    }
    reset_->pressed.connect([this] { refund(); }, this);
    back_->pressed.connect([this] { request_back(); }, this);

    if (SkillManager* manager = skills()) manager->skills_changed.connect([this] { refresh(); }, this);
    // The tabs come first because build_tabs() sets selected_tower_, by which refresh() chooses
    // the tree. refresh() also needs the labels, grid_, reset_ and discard_ made above.
    build_tabs();
    refresh();
    fantasy_ui::polish_headings(*this);

    if (tab_buttons_.empty()) back_->grab_focus();
    if (TutorialManager* tips = context().tutorials.get())
        tips->tip_later("skills_intro", TipTarget::control(*points_label_),
                        fmt::format(INTRO_TIP, SkillManager::TOWER_POINT_CAP));
}

void SkillsScreen::build_tabs() {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const skills::TowerTree& tower : skills::TOWERS) entries.emplace_back(tower.id, tower.name);
    entries.emplace_back(PLAYER_TAB, skills::PLAYER_TREE_NAME);
    for (const auto& [id, name] : entries) {
        auto& button = tabs_->add_child<engine::Button>(caption_of(name), "Tab_" + id);
        field_guide_style::plank_button(button, 26, true);
        button.set_toggle_mode(true);
        button.set_button_group(&tab_group_);
        button.set_tooltip_text(name);
        button.set_custom_minimum_size({0, 88});
        button.set_h_size_flags(engine::size_flags::EXPAND_FILL);
        // The button keeps its own copy of the id, because entries ends with this call and a
        // reference into it would dangle at the first press.
        button.pressed.connect([this, id = id] { select_tab(id); }, this);
        tab_buttons_.emplace_back(id, &button);
    }
    if (!tab_buttons_.empty()) {
        // The first tab is set directly rather than through select_tab(), which would build the
        // grid here just before build() does so through refresh().
        selected_tower_ = tab_buttons_.front().first;
        tab_buttons_.front().second->set_pressed(true, false);
        tab_buttons_.front().second->grab_focus();
    }
}

void SkillsScreen::select_tab(const std::string& id) {
    // Set before the early return, so a second press on the shown tab leaves its button down
    // without rebuilding the grid.
    if (engine::Button* button = tab(id)) button->set_pressed(true, false);
    if (id == selected_tower_) return;
    selected_tower_ = id;
    // Only a change of tab goes back to the top; refresh() sets no scroll of its own when a rank
    // changes.
    scroll_->set_scroll({0, 0});
    build_rows();
    if (id == PLAYER_TAB) abilities_tip_in_frames_ = TIP_DELAY_FRAMES;
}

void SkillsScreen::refresh() {
    const SkillManager* manager = skills();
    points_label_->set_text(points_text(manager ? manager->available_points() : 0));
    build_rows();
}

// Replaces the whole grid for selected_tower_: notes the focus, moves the old contents out, writes
// the summary, hint and refund button, adds the new tree or loadout, and gives the focus back.
void SkillsScreen::build_rows() {
    ++builds_;
    // The focused control is remembered by name, since the control itself is about to be
    // discarded. A talent's new button carries the same name, "Upgrade_" and the talent's id.
    std::string focused;
    if (const engine::Gui* ui = gui())
        if (const engine::Control* owner = ui->focus_owner(); owner && grid_->is_ancestor_of(*owner))
            focused = owner->name();

    // reparent() takes nodes out of the grid's children, so the moving loop runs over a copy of
    // the pointers.
    std::vector<engine::Node*> old;
    for (const auto& child : grid_->children()) old.push_back(child.get());
    for (engine::Node* node : old) {
        // Moving the nodes out now, not just queueing them, leaves only new controls in grid_, so
        // the search by name at the end cannot return a button about to be freed.
        node->reparent(*discard_, false);
        node->queue_free();
    }

    SkillManager* manager = skills();
    const bool player = selected_tower_ == PLAYER_TAB;
    const Color accent = player ? look::GOLD : look::tower_color(selected_tower_);
    const int spent = manager ? manager->tower_points(selected_tower_) : 0;
    // With nothing spent on this tree, or no manager, there is nothing to refund.
    reset_->set_disabled(spent == 0);
    const std::string tree_name = manager ? look::capitals(manager->tower_name(selected_tower_)) : std::string();
    const std::size_t count = manager ? manager->skills_for_tower(selected_tower_).size() : 0;
    if (player) {
        const std::size_t equipped = manager ? manager->equipped_abilities.size() : 0;
        tower_label_->set_text(fmt::format("{}  /  {} SKILLS", tree_name, count) +
                               fmt::format("  /  {} OF 3 EQUIPPED — Unequip one to swap", equipped));
        hint_->set_text(std::string(PLAYER_HINT));
    } else {
        tower_label_->set_text(fmt::format(
            "{} · {} / 30 POINTS   |   Rows unlock every 6 points · Arrows need 2 ranks above", tree_name, spent));
        hint_->set_text(std::string(TOWER_HINT));
    }
    tower_label_->add_theme_color_override("font_color", accent);

    // The talent tree also receives tower_label_, where it writes the reason when a talent cannot
    // be trained.
    if (manager) {
        if (player)
            grid_->add_child<AbilityLoadoutPanel>(*manager, engine::context_of(*this).content, look::GOLD);
        else
            grid_->add_child<TalentTree>(selected_tower_, accent, *manager, tower_label_);
    }
    // Covers both a tree without skills and an absent manager, so the grid is not left blank.
    if (count == 0) {
        auto& soon = grid_->add_child<engine::Label>(std::string(COMING_SOON), "ComingSoon");
        look::text_look(soon, 28, look::MUTED);
        soon.set_autowrap(engine::Autowrap::Word);
        soon.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    }

    // The name is empty unless the focus was inside the grid, so focus on a tab or in the footer
    // stays put. When the control has no enabled successor, the shown tab takes the focus and
    // keyboard play keeps its place.
    if (!focused.empty()) {
        auto* again = dynamic_cast<engine::BaseButton*>(grid_->find_node(focused));
        if (again && !again->disabled())
            again->grab_focus();
        else if (engine::Button* shown = tab(selected_tower_))
            shown->grab_focus();
    }
}

// Rebuilds nothing itself; the new points and grid arrive through skills_changed and refresh().
void SkillsScreen::refund() {
    if (SkillManager* manager = skills()) manager->reset_tower(selected_tower_);
}

void SkillsScreen::process(double dt_sec) {
    engine::Control::process(dt_sec);
    // A negative count is idle. After select_tab() sets 2, two calls return while it falls to 0;
    // the third passes and leaves -1, so each opening of the tab asks for the tip once.
    if (abilities_tip_in_frames_ < 0 || abilities_tip_in_frames_-- > 0) return;
    // The player may have moved to a tower's tab during the countdown, and its grid has no sheath
    // to point at.
    if (selected_tower_ != PLAYER_TAB) return;
    TutorialManager* tips = context().tutorials.get();
    auto* sheath = dynamic_cast<engine::Control*>(grid_->find_node("Sheath_1"));
    if (tips && sheath) tips->tip("skills_abilities", TipTarget::control(*sheath), std::string(ABILITIES_TIP));
}

void register_skills_screen(ScreenSwitcher& screens) {
    // The maker holds a reference to the switcher and reads its context when it runs, so the
    // switcher must outlive it.
    screens.add_screen(std::string(SkillsScreen::NAME),
                       [&screens] { return std::make_unique<SkillsScreen>(screens.context()); });
}

}  // namespace game
