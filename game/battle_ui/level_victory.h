// The victory card laid over a won battle: the stars and why, the lives lost, the stage's
// best, the rules of the stars, and the way back to camp (or on to the skills screen when
// the points can be spent at once). At the last stage it is the campaign's finale.
// It records nothing: the battle has written the result before the card shows.
#pragma once

#include <memory>
#include <string>

#include "engine/core/canvas_item.h"
#include "engine/core/node.h"
#include "game/kit/palette.h"
#include "game/services/store_review.h"

namespace engine {
class Button;
class Control;
class Label;
class VBoxContainer;
}  // namespace engine

namespace game {

class LevelManager;
class ScreenSwitcher;
class SkillManager;
class StoreReview;

class LevelVictory : public engine::Node {
public:
    static constexpr int LAYER = 90;
    static constexpr double FADE_SEC = 0.3;
    static constexpr engine::Color GOLD = palette::STAR_GOLD;
    static constexpr engine::Color CREAM = palette::VICTORY_CREAM;
    static constexpr engine::Color MUTED = palette::VICTORY_MUTED;

    static constexpr std::string_view NO_REVIEW_PAGE = "Store reviews will be available when the game launches.";
    static constexpr std::string_view REVIEW_READY = "Opens the store so you can write your review.";
    static constexpr std::string_view REVIEW_OPENED = "Review page opened. You can continue whenever you're ready.";
    static constexpr std::string_view REVIEW_FAILED = "Couldn't open the store. Please try again.";

    // review: the store-review link used at the finale; null reads as no review page.
    explicit LevelVictory(std::unique_ptr<StoreReview> review = nullptr);
    ~LevelVictory() override;

    // Set by the battle that shows the card: the switcher its buttons go through (none: each
    // refused with a warning), the stages (the finale's replay line) and the skills (the
    // points offered to spend).
    engine::NodeRef<ScreenSwitcher> screens;
    engine::NodeRef<LevelManager> levels;
    engine::NodeRef<SkillManager> skills;

    // Builds and shows the card; called once, right after the card joined the battle.
    void show_result(int stage, int stars, int losses, int starting, int best, bool replay, int stars_gained);
    // The card's own drawing layer (LAYER).
    engine::CanvasLayer& layer() const { return *layer_; }

    // The line under the stars that says why the battle got its rating.
    static std::string reason_text(int stars);
    // Unspent skill points, offered only when at least one skill can be bought with them.
    static int spendable_points(const SkillManager& skills);

    engine::Control* card() const { return card_.get(); }
    engine::Control* shade() const { return shade_.get(); }
    engine::Button* continue_button() const { return continue_.get(); }
    engine::Button* spend_button() const { return spend_.get(); }
    engine::Button* review_button() const { return review_.get(); }
    engine::Label* review_status() const { return review_status_.get(); }

private:
    engine::Label& add_line(engine::VBoxContainer& column, const std::string& text, int size, engine::Color colour,
                            std::string name = "Label");
    void add_star_rules(engine::VBoxContainer& column, int stars);
    void add_continue_buttons(engine::VBoxContainer& column, int points);
    engine::Button& action_button(engine::Control& parent, const std::string& text, std::string name);
    void leave_for_camp();
    void leave_for_skills();
    // Disables every leave button; a refused change enables them again and logs why.
    void leave(std::string_view screen, std::string_view what, std::string_view return_to = {});
    void set_leave_buttons_disabled(bool disabled);
    void open_review();

    std::unique_ptr<StoreReview> review_link_;
    engine::NodeRef<engine::CanvasLayer> layer_;
    engine::NodeRef<engine::Control> shade_;
    engine::NodeRef<engine::Control> card_;
    engine::NodeRef<engine::Button> continue_;
    engine::NodeRef<engine::Button> spend_;
    engine::NodeRef<engine::Button> review_;
    engine::NodeRef<engine::Label> review_status_;
    // The button that takes the focus once the card is on screen.
    engine::NodeRef<engine::Button> focus_;
    bool shown_ = false;
};

}  // namespace game
