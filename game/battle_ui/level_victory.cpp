/*
 * Builds the victory card in one pass, fades it in and then handles its buttons. show_result()
 * assembles shade, card and lines off the tree, adds them to the layer, gives the focus to one
 * button and starts the fade. The last stage gets thanks and a review button in place of the star
 * rules. The leave buttons share leave(), which locks them while a screen change is under way and
 * unlocks them if it is refused.
 */
#include "game/battle_ui/level_victory.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/tween.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/style_box.h"
#include "game/battle_ui/victory_star_meter.h"
#include "game/data/skill_table.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/more_levels_sign.h"
#include "game/services/level_manager.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/services/skill_manager.h"
#include "game/services/spendable_points.h"
#include "game/services/store_review.h"

namespace game {

namespace {

// Makes a new box on each call, so a caller may alter its copy, as show_result() does with the
// card's margin, without touching another control's face.
std::shared_ptr<engine::StyleBoxFlat> action_face(engine::Color fill, engine::Color rim) {
    auto box = std::make_shared<engine::StyleBoxFlat>();
    box->bg_color = fill;
    box->border_color = rim;
    box->set_border_width_all(2);
    box->set_corner_radius_all(20);
    box->set_content_margin_all(12);
    return box;
}

}  // namespace

LevelVictory::LevelVictory(std::unique_ptr<StoreReview> review)
    : engine::Node("VictoryScreen"), review_link_(std::move(review)) {
    // The card must keep processing while the battle beneath it is paused.
    set_process_mode(engine::ProcessMode::Always);
    layer_ = add_child<engine::CanvasLayer>(LAYER, "Layer");
}

LevelVictory::~LevelVictory() = default;

// Three or more reads as perfect and exactly two as strong; anything lower, zero included, gets
// the last line.
std::string LevelVictory::reason_text(int stars) {
    if (stars >= 3) return "Perfect defense. You lost no lives!";
    if (stars == 2) return "Strong defense. You lost fewer than half your starting lives.";
    return "You won, but lost at least half your starting lives.";
}

// The game:: qualifier is needed: the bare name would find this member first and call itself
// without end.
int LevelVictory::spendable_points(const SkillManager& manager) { return game::spendable_points(manager); }

// The explicit size and colour are set after the heading style, so they hold for large lines too.
engine::Label& LevelVictory::add_line(engine::VBoxContainer& column, const std::string& text, int size,
                                      engine::Color colour, std::string name) {
    auto& label = column.add_child<engine::Label>(text, std::move(name));
    label.set_horizontal_alignment(engine::HAlign::Center);
    if (size >= fantasy_ui::HEADING_MIN_SIZE) fantasy_ui::heading(label, size);
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", colour);
    return label;
}

void LevelVictory::show_result(int stage, int stars, int losses, int starting, int best, bool replay,
                               int stars_gained) {
    // Only the first call builds a card; a later one is ignored, even with different numbers.
    if (shown_) return;
    shown_ = true;
    // A won battle shows at least one star: 0 becomes 1 and 5 becomes 3. The meter, the reason and
    // the highlighted rule all use this clamped value; best is printed as given.
    stars = std::clamp(stars, 1, 3);
    const bool finale = stage == LevelManager::FINAL_LEVEL;

    // Built apart and added whole: laying out and measuring each label as it joins a card
    // already on screen would measure the whole card again for every line.
    auto owner = std::make_unique<engine::ColorRect>(engine::Color{0.025, 0.018, 0.014, 0.82}, "Shade");
    // The reference stays good after owner is moved into the layer below, because the move hands
    // over the pointer and not the object.
    engine::ColorRect& shade = *owner;
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // Starts fully transparent, and the card inside with it, until the fade at the end raises it.
    shade.set_modulate(engine::Color::white().with_alpha(0.0));
    shade_ = shade;
    auto& centre = shade.add_child<engine::CenterContainer>("Centre");
    centre.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    centre.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& card = centre.add_child<engine::PanelContainer>("Card");
    card.set_custom_minimum_size({920, 0});
    auto plate = action_face(palette::VICTORY_PLATE, palette::VICTORY_PLATE_RIM);
    // Replaces the margin of 12 that action_face() sets; the finale has more lines to fit, so its
    // margin and separation are tighter.
    plate->set_content_margin_all(finale ? 32 : 40);
    card.add_theme_stylebox_override("panel", plate);
    card_ = card;
    auto& column = card.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", finale ? 12 : 16);

    add_line(column, finale ? std::string("CAMPAIGN COMPLETE") : fmt::format("STAGE {:02d}  /  VICTORY", stage), 26,
             GOLD, "Heading");
    add_line(column, "Congratulations!", 58, CREAM, "Title");
    if (finale) {
        add_line(column, "You beat the game!", 40, GOLD, "FinaleLine");
        add_line(column, "Thank you for defending Tarnwick.\nPlease share your experience with a review!", 28, CREAM,
                 "ThanksLine");
        // Without a level manager the unlock can't be known, so the line is left out.
        if (levels && levels->is_rift_unlocked())
            add_line(column, "The Maelstrom has opened past the world's edge: endless waves, fought for Rift Shards.",
                     26, GOLD, "MaelstromLine")
                .set_autowrap(engine::Autowrap::Word);  // wider than the card
    }
    if (replay) add_line(column, "Replay  ·  your best rating is kept", 32, GOLD, "ReplayLine");
    column.add_child<VictoryStarMeter>(stars);
    add_line(column, fmt::format("{} / 3 STARS EARNED", stars), 32, GOLD, "StarsLabel");
    add_line(column, reason_text(stars), 26, CREAM, "ReasonLabel");
    add_line(column, fmt::format("Lives lost: {}   •   Starting lives: {}", losses, starting), 26, MUTED, "LivesLabel");
    column.add_child<engine::HSeparator>("Separator");

    if (finale) {
        auto& sign = column.add_child<MoreLevelsSign>();
        sign.set_h_size_flags(engine::size_flags::SHRINK_CENTER);
    } else {
        add_star_rules(column, stars);
    }
    add_line(column, fmt::format("Best for this stage: {} / 3 stars", best), 26, CREAM, "BestLabel");

    if (finale) {
        // A missing review link and an empty address are treated alike: the button is shown
        // disabled and the status line says why.
        const bool has_page = review_link_ && !review_link_->get_url().empty();
        // Kept so that open_review() can replace the text with the outcome.
        review_status_ =
            add_line(column, std::string(has_page ? REVIEW_READY : NO_REVIEW_PAGE), 24, MUTED, "ReviewStatus");
        auto& row = column.add_child<engine::HBoxContainer>("ReviewRow");
        row.add_theme_constant_override("separation", 16);
        auto& review = action_button(row, "Leave a review", "ReviewButton");
        review.set_disabled(!has_page);
        review.pressed.connect([this] { open_review(); }, this);
        review_ = review;
        auto& go_on = action_button(row, "Continue to map", "ContinueButton");
        go_on.pressed.connect([this] { leave_for_camp(); }, this);
        continue_ = go_on;
        // The focus goes to the way out, so confirming at once continues to the map instead of
        // opening the store.
        focus_ = go_on;
    } else {
        // Points are offered only when this win gained stars: with 0 gained, a player holding 5
        // unspent points still gets the plain continue button. A missing skill manager also counts
        // as 0.
        const SkillManager* points = skills.get();
        add_continue_buttons(column, stars_gained > 0 && points ? spendable_points(*points) : 0);
    }

    // The finished tree joins the layer before the focus is taken, since a control has to be in
    // the tree to hold it.
    layer_->add_child_node(std::move(owner));
    if (focus_) focus_->grab_focus();

    auto& fade = create_tween();
    // Lets the fade run while the tree is paused; otherwise the card could stay invisible.
    fade.set_pause_mode(engine::TweenPauseMode::Process);
    engine::ColorRect* faded = &shade;
    fade.tween_method<double>(
        faded, [faded](double a) { faded->set_modulate(engine::Color::white().with_alpha(a)); }, 0.0, 1.0, FADE_SEC);
}

// Only the rule for the exact rating is gold: with 2 stars, Rule2 is lit while Rule1 and Rule3
// stay muted.
void LevelVictory::add_star_rules(engine::VBoxContainer& column, int stars) {
    add_line(column, "HOW STARS ARE EARNED", 24, GOLD, "RulesHeading");
    const char* rules[3] = {"1 star   —   Beat the level",
                            "2 stars  —   Win with fewer than half your starting lives lost",
                            "3 stars  —   Win without losing any lives"};
    for (int i = 0; i < 3; ++i)
        add_line(column, rules[i], 26, i + 1 == stars ? GOLD : MUTED, fmt::format("Rule{}", i + 1));
    add_line(column, "Healing helps you survive; it doesn't erase lives lost.", 24, MUTED, "HealingNote");
}

// With points to spend there are two buttons side by side and the spending one takes the focus;
// with none, a single button fills the column. One point reads "Spend 1 skill point", three read
// "Spend 3 skill points".
void LevelVictory::add_continue_buttons(engine::VBoxContainer& column, int points) {
    if (points > 0) {
        auto& row = column.add_child<engine::HBoxContainer>("ContinueRow");
        row.add_theme_constant_override("separation", 16);
        auto& spend = action_button(row, fmt::format("Spend {} skill point{}", points, points == 1 ? "" : "s"),
                                    "SpendPointsButton");
        spend.pressed.connect([this] { leave_for_skills(); }, this);
        spend_ = spend;
        auto& go_on = action_button(row, "Stage map", "ContinueButton");
        // Undoes the expanding flag from action_button(), so this button keeps to its 260 width
        // and the spend button takes the rest of the row.
        go_on.set_h_size_flags(engine::size_flags::FILL);
        go_on.set_custom_minimum_size({260, 78});
        go_on.pressed.connect([this] { leave_for_camp(); }, this);
        continue_ = go_on;
        focus_ = spend;
        return;
    }
    auto& go_on = action_button(column, "Continue to stage map", "ContinueButton");
    go_on.pressed.connect([this] { leave_for_camp(); }, this);
    continue_ = go_on;
    focus_ = go_on;
}

engine::Button& LevelVictory::action_button(engine::Control& parent, const std::string& text, std::string name) {
    auto& b = parent.add_child<engine::Button>(text, std::move(name));
    b.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    // No minimum width: the expand flag lets the container decide it, while the height is fixed.
    b.set_custom_minimum_size({0, 78});
    b.set_focus_mode(engine::FocusMode::All);
    b.set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));
    b.add_theme_font_size_override("font_size", 30);
    b.add_theme_color_override("font_color", CREAM);
    b.add_theme_color_override("font_focus_color", CREAM);
    b.add_theme_color_override("font_hover_color", engine::Color::white());
    b.add_theme_color_override("font_pressed_color", engine::Color::white());
    b.add_theme_color_override("font_disabled_color", MUTED);
    b.add_theme_stylebox_override("normal", action_face(palette::CARD_ACTION, palette::CARD_ACTION_RIM));
    b.add_theme_stylebox_override("hover", action_face(palette::CARD_ACTION_HOVER, GOLD));
    b.add_theme_stylebox_override("pressed", action_face(palette::CARD_ACTION_PRESSED, GOLD));
    // The clear fill leaves the button's current face visible, so focus adds just a rim.
    b.add_theme_stylebox_override("focus", action_face(engine::Color::transparent(), CREAM));
    b.add_theme_stylebox_override("disabled",
                                  action_face(palette::CARD_ACTION_DISABLED, palette::CARD_ACTION_DISABLED_RIM));
    return b;
}

void LevelVictory::leave_for_camp() { leave(screen_names::HOME_BASE, "continue to the stage map"); }

// Passes the home base as the screen to return to, so the skills screen leads back to the stage
// map and not to the finished battle.
void LevelVictory::leave_for_skills() {
    leave(screen_names::SKILLS, "open the skills screen", screen_names::HOME_BASE);
}

// Either button may be absent: spend_ exists only when points were offered.
void LevelVictory::set_leave_buttons_disabled(bool disabled) {
    if (continue_) continue_->set_disabled(disabled);
    if (spend_) spend_->set_disabled(disabled);
}

// The continue button's disabled state doubles as the mark of a change in progress, so no separate
// flag is kept.
void LevelVictory::leave(std::string_view screen, std::string_view what, std::string_view return_to) {
    if (continue_ && continue_->disabled()) return;  // a change is already on its way
    // Locked before the switcher is asked, so a second press can't request another change
    // meanwhile.
    set_leave_buttons_disabled(true);
    ScreenSwitcher* switcher = screens.get();
    // Having no switcher is turned into an ordinary refusal, so it takes the same path of
    // unlocking and logging.
    const ScreenChange change = switcher ? switcher->open(screen, {.return_to = std::string(return_to)})
                                         : ScreenChange{ScreenRefusal::OutsideTree, "no screen switcher is running"};
    // Once accepted, the buttons stay disabled until the card goes away with its screen.
    if (change.accepted()) return;
    set_leave_buttons_disabled(false);
    spdlog::warn("VictoryCard: Unable to {}: {}", what, change.detail);
}

// The status line exists only on the finale card. A missing link counts as a failure, and the
// review button stays enabled either way, so the player can try again.
void LevelVictory::open_review() {
    if (!review_status_) return;
    const bool opened = review_link_ && review_link_->open_review() == ReviewOpenResult::Opened;
    review_status_->set_text(std::string(opened ? REVIEW_OPENED : REVIEW_FAILED));
}

}  // namespace game
