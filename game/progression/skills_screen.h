// The skills screen: campaign stars spent as talent points on the four tower trees and the
// five player abilities. A tab per tower, then Player Abilities; the shown tab's tree (or the
// ability loadout) fills the scrolling grid. Nothing is kept here: every rank, point and the
// loadout belong to SkillManager, and the grid is rebuilt on its skills_changed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/kit/screen.h"
#include "game/services/screen_names.h"

namespace engine {
class GridContainer;
class Label;
class ScrollContainer;
}  // namespace engine

namespace game {

class ScreenSwitcher;
class SkillManager;

class SkillsScreen : public engine::Control, public Screen {
public:
    static constexpr std::string_view NAME = screen_names::SKILLS;
    static constexpr std::string_view PLAYER_TAB = "player";
    static constexpr std::string_view COMING_SOON = "New skills coming soon.";
    static constexpr std::string_view TOWER_HINT = "Choose 30 of 45 ranks. One star buys one rank.";
    static constexpr std::string_view PLAYER_HINT =
        "Three sheaths on the belt. Rest on an ability to see it in action.";
    static constexpr std::string_view ABILITIES_TIP =
        "Abilities live in the three sheaths. Train one and it equips itself if a sheath is free.";

    explicit SkillsScreen(const ScreenContext& context);
    ~SkillsScreen() override;

    // The header's text for a number of available points.
    static std::string points_text(int points);

    const std::string& selected_tower() const { return selected_tower_; }
    // Shows a tab as its press does: nothing when it is shown already.
    void select_tab(const std::string& id);

    engine::Label& points_label() const { return *points_label_; }
    engine::Label& tower_label() const { return *tower_label_; }
    engine::Label& hint() const { return *hint_; }
    engine::Button& reset_button() const { return *reset_; }
    engine::Button& back_button() const { return *back_; }
    engine::ScrollContainer& scroll() const { return *scroll_; }
    engine::GridContainer& grid() const { return *grid_; }
    engine::Button* tab(std::string_view id) const;
    // How many times the grid was built (for the tests of a press on the shown tab).
    int builds() const { return builds_; }

protected:
    void on_ready() override;
    void process(double dt_sec) override;

private:
    void build();
    void build_tabs();
    void refresh();
    void build_rows();
    void refund();
    SkillManager* skills() const;

    engine::Label* points_label_ = nullptr;
    engine::Label* tower_label_ = nullptr;
    engine::Label* hint_ = nullptr;
    engine::Button* reset_ = nullptr;
    engine::Button* back_ = nullptr;
    engine::Control* tabs_ = nullptr;
    engine::ScrollContainer* scroll_ = nullptr;
    engine::GridContainer* grid_ = nullptr;
    engine::Control* discard_ = nullptr;
    engine::ButtonGroup tab_group_;
    std::vector<std::pair<std::string, engine::Button*>> tab_buttons_;
    std::string selected_tower_;
    int abilities_tip_in_frames_ = -1;
    int builds_ = 0;
    bool built_ = false;
};

// Adds the skills screen to the switcher; registered after the stand-ins, it takes the place
// of the skills stand-in.
void register_skills_screen(ScreenSwitcher& screens);

}  // namespace game
