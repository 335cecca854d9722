// The Hall of Honors: the 205 achievements in eight families, each a track of tiers with the
// next one to reach, and the 41 diamond milestones paid for every five honours. It keeps nothing
// of its own: it reads AchievementManager and claims through ShopManager. It opens as a full
// screen (from the camp), as the catalogue (from the title: every honour, no profile read, no
// rewards) or over the paused battle. Everything sits in a 1920 x 1080 design space ("Content")
// scaled to fit the window.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/control.h"
#include "game/kit/screen.h"
#include "game/progression/honor_families.h"
#include "game/services/screen_names.h"

namespace engine {
class Button;
class GridContainer;
class Label;
class ProgressBar;
class ScrollContainer;
}  // namespace engine

namespace game {

class AchievementsScreen : public engine::Control, public Screen {
public:
    static constexpr std::string_view NAME = screen_names::ACHIEVEMENTS;
    static constexpr std::string_view BACKGROUND = "assets/backgrounds/achievement_hall";
    static constexpr std::string_view CREST = "assets/honors/hall_crest";
    static constexpr std::string_view CLAIM_TIP = "honors_claim";
    static constexpr std::string_view EMPTY_TEXT = "No honors here yet.\nYour next battle awaits.";

    // catalogue_only: the read-only listing the title's plaque opens, decided once, here.
    AchievementsScreen(const ScreenContext& context, bool catalogue_only = false);

    bool catalogue_only() const { return catalogue_only_; }
    honors::Filter filter() const { return filter_; }
    // The stat of the open family; empty when every family is closed.
    const std::string& open_family() const { return open_family_; }

    // Presses of the filter tabs and the tier toggles land here.
    void select_filter(honors::Filter filter);
    void toggle_family(const std::string& stat);

    engine::Control& content() const { return *content_; }
    engine::Button& back_button() const { return *back_; }
    engine::ScrollContainer& list() const { return *list_; }
    engine::GridContainer& grid() const { return *grid_; }
    // The card of a family, or null when it is not listed.
    engine::Control* family_card(std::string_view stat) const;
    // Null in the catalogue (the track, tabs and reward panels are not built there).
    engine::ScrollContainer* milestone_track() const { return track_; }
    engine::Button* milestone_button(int milestone) const;
    // What a milestone button reads ("5 HONORS\n+25 ◆\nCLAIM"), drawn by its label "Caption".
    std::string milestone_caption(int milestone) const;
    engine::Button* filter_tab(honors::Filter filter) const { return tabs_[static_cast<std::size_t>(filter)]; }
    engine::Label* summary_label() const { return summary_; }
    engine::Label* reward_label() const { return reward_label_; }
    engine::ProgressBar* reward_bar() const { return reward_bar_; }
    engine::ProgressBar* milestone_bar() const { return milestone_bar_; }
    engine::ProgressBar* collection_bar() const { return collection_bar_; }
    engine::Label* catalogue_label() const { return catalogue_label_; }
    engine::Label* empty_label() const { return empty_; }

    std::vector<std::string> pictures_shown_first() const override { return {std::string(BACKGROUND)}; }

protected:
    // Over the battle with a listener: tells the battle; otherwise back along the way back.
    void on_back() override;
    void on_ready() override;
    void process(double dt_sec) override;

private:
    void build();
    void build_header();
    void build_left_column();
    void build_track();
    void build_tabs();
    void build_list_area();
    void layout();
    // The list from scratch, with the summary and rewards.
    void build_rows();
    void refresh_rewards();
    void claim_milestone(int milestone);

    bool catalogue_only_ = false;
    honors::Filter filter_ = honors::Filter::All;
    std::string open_family_;
    // A family to scroll to the top once the rebuilt list is laid out.
    std::string scroll_to_family_;
    bool track_placed_ = false;
    bool rebuild_queued_ = false;

    engine::Control* content_ = nullptr;
    engine::Button* back_ = nullptr;
    engine::ScrollContainer* list_ = nullptr;
    engine::GridContainer* grid_ = nullptr;
    engine::ScrollContainer* track_ = nullptr;
    // The milestone strip until it joins the track.
    std::unique_ptr<engine::Control> track_column_;
    std::vector<engine::Button*> milestones_;
    // The state each button was last styled for (-1: not yet).
    std::vector<int> milestone_states_;
    std::array<engine::Button*, 3> tabs_{};
    engine::Label* summary_ = nullptr;
    engine::Label* reward_label_ = nullptr;
    engine::ProgressBar* reward_bar_ = nullptr;
    engine::ProgressBar* milestone_bar_ = nullptr;
    engine::ProgressBar* collection_bar_ = nullptr;
    engine::Label* catalogue_label_ = nullptr;
    engine::Label* empty_ = nullptr;
};

}  // namespace game
