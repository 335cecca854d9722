/*
 * Lays out the achievements page and keeps it in step with the honours and the shop. The
 * constructor builds the fixed parts once; after that build_rows replaces the whole card grid,
 * while refresh_rewards updates the reward texts and milestone buttons in place. Handlers change
 * the filter, the open family or a claim and then call the matching one. Scrolling that needs a
 * finished layout, to a card or to the first unclaimed milestone, is left to process. With
 * catalogue_only_ set, the track, tabs and reward parts are not made and their pointers stay null.
 */
#include "game/progression/achievements_screen.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/range.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"
#include "game/kit/escape_back.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/tip_callout.h"
#include "game/kit/tutorial_manager.h"
#include "game/progression/hall_page.h"
#include "game/progression/honor_cards.h"
#include "game/services/achievement_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/shop_manager.h"

namespace game {

namespace {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using honors::Filter;
namespace sf = engine::size_flags;

// Coordinates on content_, which layout() hands to hall_page::fit. The right column runs from 850
// to 1830 and is stacked without overlap: the track ends at 236 + 146 = 382, the divider is at
// 391, the tabs run from 408 to 470 and the list from 490 to 940. When one moves, its neighbours
// have to be checked.
constexpr double RIGHT_X = 850;
constexpr double RIGHT_WIDTH = 980;
constexpr double LEFT_X = 145;
constexpr double LEFT_WIDTH = 545;
constexpr Vec2 MILESTONE_SIZE{156, 104};
constexpr int MILESTONE_GAP = 12;
constexpr int GRID_GAP = 18;
constexpr Rect2 TRACK_RECT{RIGHT_X, 236, RIGHT_WIDTH, 146};
constexpr double DIVIDER_Y = 391;
constexpr double CATALOGUE_DIVIDER_Y = 250;
constexpr Rect2 LIST_RECT{RIGHT_X, 490, RIGHT_WIDTH, 450};
constexpr Rect2 CATALOGUE_LIST_RECT{RIGHT_X, 280, RIGHT_WIDTH, 660};
// A height of 0 leaves the panel as tall as its content needs; only its place and width are fixed.
// The summary starts at 596, so the rewards panel has 296 px before the two would meet.
constexpr Rect2 REWARDS_RECT{LEFT_X, 300, LEFT_WIDTH, 0};
constexpr Rect2 SUMMARY_RECT{LEFT_X, 596, LEFT_WIDTH, 0};
constexpr Rect2 CREST_RECT{LEFT_X + (LEFT_WIDTH - 232) / 2, 44, 232, 232};
constexpr Rect2 BACK_RECT{LEFT_X, 964, 250, 68};

// The milestone faces: lit ice blue, claimed green-grey, unreached dark.
constexpr Color MILESTONE_FACE = Color::hex(0x143144);
constexpr Color MILESTONE_RIM = Color::hex(0x73ccec);
constexpr Color CLAIMED_TEXT = Color::hex(0x8fbda8);
constexpr Color CLAIMED_FACE = Color::hex(0x14231f);
constexpr Color CLAIMED_RIM = Color::hex(0x547765);
constexpr Color LOCKED_FACE = Color::hex(0x171512);
constexpr Color LOCKED_RIM = Color::hex(0x493d30);

std::shared_ptr<engine::StyleBoxFlat> face(Color fill, Color rim, double width = 2) {
    auto b = field_guide_style::box(fill, rim, width, 10);
    b->set_content_margin_all(6);
    return b;
}

// The faces of a milestone button; the disabled face tells a claimed one from an unreached one.
// Made once and shared by the 41 buttons.
void milestone_look(engine::Button& b, honors::MilestoneState state) {
    // Static locals are made on the first call and kept until the program ends. Since the buttons
    // share these objects, changing one in place would restyle every button that uses it.
    static const auto normal = face(MILESTONE_FACE, MILESTONE_RIM);
    static const auto hover = face(MILESTONE_FACE.lightened(0.12), MILESTONE_RIM.lightened(0.3));
    static const auto pressed = face(MILESTONE_FACE.darkened(0.2), MILESTONE_RIM);
    static const auto claimed_face = face(CLAIMED_FACE, CLAIMED_RIM, 1);
    static const auto locked_face = face(LOCKED_FACE, LOCKED_RIM, 1);
    static const auto ring = field_guide_style::focus_ring();
    b.add_theme_font_size_override("font_size", 22);
    b.add_theme_stylebox_override("normal", normal);
    b.add_theme_stylebox_override("hover", hover);
    b.add_theme_stylebox_override("pressed", pressed);
    b.add_theme_stylebox_override("hover_pressed", pressed);
    b.add_theme_stylebox_override("focus", ring);
    const bool claimed = state == honors::MilestoneState::Claimed;
    b.add_theme_stylebox_override("disabled", claimed ? claimed_face : locked_face);
    // A button draws one line of text; its three lines are its caption label's.
    if (auto* caption = b.find<engine::Label>("Caption", false))
        caption->add_theme_color_override("font_color", state == honors::MilestoneState::Claimable ? honors::ICE
                                                        : claimed                                  ? CLAIMED_TEXT
                                                                  : honors::MUTED.darkened(0.2));
}

engine::PanelContainer& add_panel(engine::Control& parent, const std::string& name, Rect2 at) {
    auto& panel = parent.add_child<engine::PanelContainer>(name);
    auto box = field_guide_style::box(honors::PANEL_FILL, honors::CARD_RIM, 1, 14);
    box->set_content_margin(engine::Side::Left, 30);
    box->set_content_margin(engine::Side::Right, 30);
    box->set_content_margin(engine::Side::Top, 22);
    box->set_content_margin(engine::Side::Bottom, 24);
    box->shadow_color = Color::hex(0x00000080, true);
    box->shadow_size = 10;
    panel.add_theme_stylebox_override("panel", box);
    panel.set_position(at.position);
    panel.set_custom_minimum_size({at.size.x, at.size.y});
    panel.set_size({at.size.x, at.size.y});
    return panel;
}

// A thin gold rule with a diamond at its middle.
void add_divider(engine::Control& parent, double y) {
    // Both colours are the same gold, FADED with an alpha of 0. The two halves, 490 px each, run
    // in opposite directions, so the rule is brightest where they meet at x = 1340, behind the
    // gem.
    constexpr Color FADED = Color::hex(0xd9b57700, true), LIT = Color::hex(0xd9b577b0, true);
    auto& line = parent.add_child<engine::GradientRect>(false, FADED, LIT, "Divider");
    line.set_rect({{RIGHT_X, y}, {RIGHT_WIDTH / 2, 2}});
    auto& right = parent.add_child<engine::GradientRect>(false, LIT, FADED, "DividerRight");
    right.set_rect({{RIGHT_X + RIGHT_WIDTH / 2, y}, {RIGHT_WIDTH / 2, 2}});
    auto& gem = honors::add_label(parent, "DividerGem", "◆", 20, honors::GOLD);
    gem.set_horizontal_alignment(engine::HAlign::Center);
    gem.set_rect({{RIGHT_X + RIGHT_WIDTH / 2 - 20, y - 15}, {40, 30}});
}

}  // namespace

AchievementsScreen::AchievementsScreen(const ScreenContext& context, bool catalogue_only)
    : engine::Control(std::string(NAME)), Screen(*this, context), catalogue_only_(catalogue_only) {
    set_anchors_preset(engine::LayoutPreset::FullRect);
    build();
}

// The order matters. build_rows writes to the summary, the bars, the tabs and the list, so those
// are made before it. It also runs refresh_rewards, which styles the milestone buttons while their
// strip is still detached; only then does the strip join the track. The signals are connected
// after that, when the parts their handlers touch exist.
void AchievementsScreen::build() {
    add_child<EscapeBack>().back = [this] { request_back(); };

    content_ = &hall_page::build(*this, BACKGROUND);

    build_header();
    build_left_column();
    if (!catalogue_only_) build_track();
    add_divider(*content_, catalogue_only_ ? CATALOGUE_DIVIDER_Y : DIVIDER_Y);
    if (!catalogue_only_) build_tabs();
    build_list_area();
    build_rows();
    if (track_column_) track_->add_child_node(std::move(track_column_));

    if (!catalogue_only_) {
        // A change in the diamond balance touches only the reward parts; the cards are not built
        // from it.
        if (ShopManager* shop = context().shop.get())
            shop->diamonds_changed.connect([this](long long) { refresh_rewards(); }, this);
        if (AchievementManager* honours = context().achievements.get())
            honours->achievement_unlocked.connect(
                [this](const std::string&) {
                    // One rebuild after the frame's work, however many honours it unlocked.
                    if (rebuild_queued_) return;
                    rebuild_queued_ = true;
                    call_deferred([this] {
                        // Cleared before the rebuild, so an honour unlocked while it runs queues
                        // another one.
                        rebuild_queued_ = false;
                        build_rows();
                    });
                },
                this);
    }
    resized.connect([this] { layout(); }, this);
    layout();
}

void AchievementsScreen::build_header() {
    auto& kicker = honors::add_label(*content_, "Kicker", "THE HALL OF HONORS", 23, honors::GOLD);
    kicker.add_theme_constant_override("letter_spacing", 4);
    kicker.set_position({RIGHT_X, 54});
    auto& title = honors::add_label(*content_, "Title", "Achievements", 64, honors::TITLE, true);
    title.set_position({RIGHT_X - 3, 92});
    auto& subtitle = honors::add_label(*content_, "Subtitle",
                                       catalogue_only_ ? "Every honor in Gloamride. Earn them on your own march."
                                                       : "Paths of honor. Every tier tells your story.",
                                       27, honors::MUTED);
    subtitle.set_position({RIGHT_X, 182});

    auto& caption = honors::add_label(*content_, "Caption", "DEEDS OF THE DEFENDER", 21, honors::MUTED);
    caption.add_theme_constant_override("letter_spacing", 6);
    caption.set_horizontal_alignment(engine::HAlign::Center);
    caption.set_rect({{RIGHT_X, 972}, {RIGHT_WIDTH, 40}});

    back_ = &content_->add_child<engine::Button>("‹   BACK", "BackButton");
    field_guide_style::plank_button(*back_, 24);
    back_->set_rect(BACK_RECT);
    back_->set_focus_mode(engine::FocusMode::All);
    back_->pressed.connect([this] { request_back(); }, this);
}

void AchievementsScreen::build_left_column() {
    auto& crest = content_->add_child<engine::TextureRect>("Crest");
    crest.set_texture(std::string(CREST), CREST_RECT.size);
    crest.set_stretch_mode(engine::TextureStretch::KeepAspectCentered);
    crest.set_ignore_texture_size(true);
    crest.set_rect(CREST_RECT);
    crest.set_mouse_filter(engine::MouseFilter::Ignore);

    const int total = static_cast<int>(AchievementManager::ACHIEVEMENTS().size());
    // The catalogue shows totals from the table alone and returns here. reward_label_, summary_
    // and the bars stay null, which is why build_rows and refresh_rewards test catalogue_only_
    // before they use them.
    if (catalogue_only_) {
        auto& panel = add_panel(*content_, "SummaryPanel", SUMMARY_RECT);
        catalogue_label_ = &honors::add_label(panel, "CatalogueLabel",
                                              fmt::format("{} HONORS  ·  {} PATHS", total, honors::FAMILIES.size()), 30,
                                              honors::GOLD, true);
        catalogue_label_->set_horizontal_alignment(engine::HAlign::Center);
        return;
    }

    auto& rewards = add_panel(*content_, "RewardsPanel", REWARDS_RECT);
    auto& column = rewards.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 12);
    honors::add_label(column, "Heading", "DIAMOND REWARDS", 26, honors::REWARD_HEADING, true);
    honors::add_label(
        column, "Rate",
        fmt::format("{} diamonds for every {} honors", honors::DIAMONDS_PER_MILESTONE, honors::REWARD_INTERVAL), 26,
        honors::CREAM);
    reward_label_ = &honors::add_label(column, "RewardLabel", "", 24, honors::MUTED, false, true);
    reward_label_->set_custom_minimum_size({0, 64});
    reward_bar_ = &honors::add_bar(column, "RewardBar", honors::REWARD_INTERVAL, 0, honors::BLUE);

    auto& summary = add_panel(*content_, "SummaryPanel", SUMMARY_RECT);
    auto& lines = summary.add_child<engine::VBoxContainer>("Column");
    lines.add_theme_constant_override("separation", 14);
    summary_ = &honors::add_label(lines, "SummaryLabel", "", 37, honors::GOLD, true);
    summary_->set_horizontal_alignment(engine::HAlign::Center);
    collection_bar_ = &honors::add_bar(lines, "CollectionBar", total, 0);
}

void AchievementsScreen::build_track() {
    track_ = &content_->add_child<engine::ScrollContainer>("MilestoneTrack");
    track_->set_rect(TRACK_RECT);
    track_->set_vertical_mode(engine::ScrollMode::Disabled);
    track_->set_follow_focus(true);
    track_->set_wheel_step(84);
    // The strip joins the track after its first refresh (see build()): restyling 41 buttons
    // in a laid-out row measures the whole row at every change.
    auto strip = std::make_unique<engine::VBoxContainer>("TrackColumn");
    // A reference to the strip itself, because the unique_ptr is moved into track_column_ at the
    // end. The move changes the owner and not the address, so the button and bar pointers stored
    // here still hold after the strip joins the track.
    engine::VBoxContainer& column = *strip;
    column.add_theme_constant_override("separation", 12);
    const int count = honors::milestone_count(AchievementManager::ACHIEVEMENTS().size());
    milestone_bar_ = &honors::add_bar(column, "MilestoneBar",
                                      static_cast<double>(AchievementManager::ACHIEVEMENTS().size()), 0, honors::BLUE);
    auto& row = column.add_child<engine::HBoxContainer>("Milestones");
    row.add_theme_constant_override("separation", MILESTONE_GAP);
    row.set_mouse_filter(engine::MouseFilter::Pass);
    // Milestones count from 1 in names, handlers and calls to the shop. The two vectors count from
    // 0, so milestone m is at m - 1.
    for (int m = 1; m <= count; ++m) {
        auto& b = row.add_child<engine::Button>("", fmt::format("Milestone{}", m));
        b.set_custom_minimum_size(MILESTONE_SIZE);
        b.set_focus_mode(engine::FocusMode::All);
        b.set_meta("sfx", "crystal");
        b.set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));
        b.pressed.connect([this, m] { claim_milestone(m); }, this);
        // The name matters: milestone_look, refresh_rewards and milestone_caption find this label
        // as "Caption".
        auto& caption = honors::add_label(b, "Caption", "", 22, honors::ICE);
        caption.set_rect({{0, 0}, MILESTONE_SIZE});
        caption.set_horizontal_alignment(engine::HAlign::Center);
        caption.set_vertical_alignment(engine::VAlign::Center);
        caption.add_theme_constant_override("line_spacing", -4);
        caption.add_theme_color_override("font_outline_color", Color::hex(0x06121a));
        caption.add_theme_constant_override("outline_size", 3);
        milestones_.push_back(&b);
        // -1 marks a button that has not been styled yet, so the first refresh_rewards sees a
        // change and gives it its look, caption and enabled state.
        milestone_states_.push_back(-1);
    }
    track_column_ = std::move(strip);
}

void AchievementsScreen::build_tabs() {
    auto& row = content_->add_child<engine::HBoxContainer>("FilterTabs");
    row.set_position({RIGHT_X, 408});
    row.add_theme_constant_override("separation", 16);
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        auto& tab = row.add_child<engine::Button>(std::string(honors::FILTER_CAPTIONS[i]), fmt::format("Tab{}", i));
        field_guide_style::plank_button(tab, 24, true);
        tab.set_toggle_mode(true);
        tab.set_custom_minimum_size({250, 62});
        tab.set_focus_mode(engine::FocusMode::All);
        // The index is taken as the Filter value, here and in build_rows, so the captions and the
        // enum must keep the same order.
        const auto filter = static_cast<Filter>(i);
        tab.pressed.connect([this, filter] { select_filter(filter); }, this);
        tabs_[i] = &tab;
    }
}

void AchievementsScreen::build_list_area() {
    const Rect2 at = catalogue_only_ ? CATALOGUE_LIST_RECT : LIST_RECT;
    list_ = &content_->add_child<engine::ScrollContainer>("HonorsList");
    list_->set_rect(at);
    list_->set_horizontal_mode(engine::ScrollMode::Disabled);
    list_->set_follow_focus(true);
    list_->set_wheel_step(90);
    // Beside the scroll area, which holds only the grid.
    empty_ = &honors::add_label(*content_, "EmptyLabel", std::string(EMPTY_TEXT), 28, honors::MUTED);
    empty_->set_custom_minimum_size({450, 180});
    empty_->set_horizontal_alignment(engine::HAlign::Center);
    empty_->set_vertical_alignment(engine::VAlign::Center);
    empty_->set_rect({{at.position.x + (at.size.x - 450) / 2, at.position.y + 60}, {450, 180}});
    empty_->set_visible(false);
}

void AchievementsScreen::layout() { hall_page::fit(*this, *content_); }

// The back button takes the first focus, so the page can be left from the keyboard at once.
void AchievementsScreen::on_ready() { back_->grab_focus(); }

void AchievementsScreen::process(double) {
    // Runs once, on the first frame on which the track has a size and something to scroll; before
    // that there is no range to place it in. track_placed_ then stays set, so the player's own
    // scrolling is not overridden.
    if (track_ && !track_placed_ && track_->size().x > 0 && track_->max_scroll().x > 0) {
        track_placed_ = true;
        // Ends on the lowest milestone not yet claimed: with 1, 2 and 3 claimed it is 4. With all
        // of them claimed it stops at the last, and without a shop it stays at 1.
        int first = 1;
        const int count = static_cast<int>(milestones_.size());
        const ShopManager* shop = context().shop.get();
        while (first < count && shop && shop->is_achievement_reward_claimed(first)) ++first;
        track_->set_scroll({honors::milestone_scroll(first), 0});
    }
    // The request is cleared whether or not the card is found, so a family missing from the grid
    // is not searched for again on every frame.
    if (!scroll_to_family_.empty()) {
        if (engine::Control* card = family_card(scroll_to_family_)) list_->set_scroll({0, card->position().y});
        scroll_to_family_.clear();
    }
}

engine::Control* AchievementsScreen::family_card(std::string_view stat) const {
    // Gives null when the present grid has no card for that family, for example because the filter
    // leaves it out.
    return grid_->find<engine::Control>("Family_" + std::string(stat), false);
}

engine::Button* AchievementsScreen::milestone_button(int milestone) const {
    // Anything outside 1 to the number of buttons gives null, which milestone_caption turns into
    // an empty text.
    if (milestone < 1 || milestone > static_cast<int>(milestones_.size())) return nullptr;
    return milestones_[static_cast<std::size_t>(milestone - 1)];
}

std::string AchievementsScreen::milestone_caption(int milestone) const {
    const engine::Button* b = milestone_button(milestone);
    const auto* caption = b ? b->find<engine::Label>("Caption", false) : nullptr;
    return caption ? caption->text() : std::string();
}

void AchievementsScreen::select_filter(Filter filter) {
    filter_ = filter;
    open_family_.clear();
    // A pending scroll belongs to the old list. Left in place, it would run in the next process
    // call and could undo the return to the top below.
    scroll_to_family_.clear();
    build_rows();
    list_->set_scroll({0, 0});
}

void AchievementsScreen::toggle_family(const std::string& stat) {
    const bool was_open = open_family_ == stat;
    // At most one family is open: opening a second replaces the first, and pressing the open one
    // leaves none.
    open_family_ = was_open ? std::string() : stat;
    build_rows();
    // Only noted here, because the new card gets its position from a later layout; process does
    // the scrolling. stat can refer to the string held by the pressed card's handler, and it can
    // still be read at this point because build_rows only queues the old grid for freeing.
    if (!was_open) scroll_to_family_ = stat;
}

void AchievementsScreen::build_rows() {
    // A new grid, filled before it joins the list: one layout for the whole list, where a grid in
    // place would be laid out again for every card. The old one leaves the list now (a toggle
    // pressed inside it is still in its handler) and is freed at the end of the frame.
    if (grid_) {
        // remove_child hands back ownership, and dropping that would destroy the grid at once,
        // under the running handler. It is therefore parked in content_ until the frame ends, and
        // hidden first so that it does not show on the page from there.
        grid_->set_visible(false);
        content_->add_child_node(list_->remove_child(*grid_)).queue_free();
    }
    auto grid = std::make_unique<engine::GridContainer>("AchievementGrid");
    grid->add_theme_constant_override("h_separation", GRID_GAP);
    grid->add_theme_constant_override("v_separation", GRID_GAP);
    grid->set_h_size_flags(sf::EXPAND_FILL);
    grid->set_mouse_filter(engine::MouseFilter::Pass);
    // While a family is open the grid has a single column, so that its card gets the full width.
    grid->set_columns(open_family_.empty() ? 2 : 1);

    // Null in the catalogue even when the service exists, so every tier counts as unearned there
    // and every progress reads 0 of 0.
    const AchievementManager* honours = catalogue_only_ ? nullptr : context().achievements.get();
    const auto& table = AchievementManager::ACHIEVEMENTS();
    if (!catalogue_only_) {
        const int unlocked = honours ? honours->unlocked_count() : 0;
        summary_->set_text(fmt::format("{:02d} / {:02d}  honors earned", unlocked, table.size()));
        collection_bar_->set_value(unlocked);
        refresh_rewards();
        // Set for every tab on each rebuild, because a toggle button flips its own state when
        // pressed: pressing the chosen tab again would otherwise leave it unlit.
        for (std::size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->set_pressed(static_cast<Filter>(i) == filter_, false);
    }

    int added = 0;
    for (const honors::Family& family : honors::FAMILIES) {
        honors::CardFacts facts;
        facts.family = family;
        facts.tiers = honors::tiers_of(table, family.stat);
        for (const auto* tier : facts.tiers) facts.earned.push_back(honours && honours->is_unlocked(tier->id));
        const int earned = static_cast<int>(std::count(facts.earned.begin(), facts.earned.end(), true));
        // The filter decides from two counts, such as 2 earned of 5 tiers. The catalogue skips
        // this test and lists every family.
        if (!catalogue_only_ && !honors::listed(filter_, earned, static_cast<int>(facts.tiers.size()))) continue;
        facts.catalogue = catalogue_only_;
        facts.filter = filter_;
        facts.open = open_family_ == family.stat;
        facts.progress = [honours](const std::string& id) {
            return honours ? honours->get_progress(id) : std::pair<std::int64_t, std::int64_t>{0, 0};
        };
        const std::string stat(family.stat);
        honors::add_family_card(*grid, facts, [this, stat] { toggle_family(stat); });
        ++added;
    }
    // The plain pointer is taken before the move, after which grid is null.
    grid_ = grid.get();
    list_->add_child_node(std::move(grid));
    empty_->set_visible(added == 0);
}

void AchievementsScreen::refresh_rewards() {
    if (catalogue_only_ || !reward_label_) return;
    const AchievementManager* honours = context().achievements.get();
    const ShopManager* shop = context().shop.get();
    const int total = static_cast<int>(AchievementManager::ACHIEVEMENTS().size());
    const int unlocked = honours ? honours->unlocked_count() : 0;
    const int available = shop ? shop->available_achievement_rewards() : 0;

    reward_bar_->set_value(honors::reward_bar_value(unlocked, total));
    reward_label_->set_text(honors::reward_text(unlocked, available, total));
    engine::Button* first_lit = nullptr;
    for (int m = 1; m <= static_cast<int>(milestones_.size()); ++m) {
        engine::Button& b = *milestones_[static_cast<std::size_t>(m - 1)];
        const auto state = honors::milestone_state(m, unlocked, shop && shop->is_achievement_reward_claimed(m));
        int& shown = milestone_states_[static_cast<std::size_t>(m - 1)];
        if (shown != static_cast<int>(state)) {
            // Restyled only on a change: every override measures the whole track again.
            shown = static_cast<int>(state);
            milestone_look(b, state);
            if (auto* caption = b.find<engine::Label>("Caption", false))
                caption->set_text(honors::milestone_text(m, state));
            b.set_disabled(state != honors::MilestoneState::Claimable);
        }
        // Set on every refresh, unlike the caption, because the tooltip also depends on the
        // unlocked count, which can change while the state does not.
        b.set_tooltip_text(honors::milestone_tooltip(m, unlocked, state));
        if (!first_lit && state == honors::MilestoneState::Claimable) first_lit = &b;
    }
    milestone_bar_->set_value(unlocked);
    // The loop goes up from 1, so first_lit is the claimable button with the lowest number, and
    // the tip points at that one.
    if (first_lit)
        if (TutorialManager* tips = context().tutorials.get())
            tips->tip_later(std::string(CLAIM_TIP), TipTarget::control(*first_lit), "Claim your diamonds here.");
}

void AchievementsScreen::claim_milestone(int milestone) {
    ShopManager* shop = context().shop.get();
    if (!shop) return;
    const int credited = shop->claim_achievement_reward(milestone);
    // Has to come before the claim's message: refresh_rewards writes the standing text into
    // reward_label_ and would wipe the message if it ran afterwards. The message lasts until the
    // next refresh.
    refresh_rewards();
    const std::string said =
        honors::claim_text(credited, shop->diamonds(), !shop->is_achievement_reward_claimed(milestone));
    if (!said.empty()) reward_label_->set_text(said);
    if (credited <= 0) spdlog::warn("Achievements: milestone {} was not paid", milestone);
}

// Tries the ways out in order and stops at the first that is there: leave() when the screen lies
// over a battle and something listens, then the switcher. Over a battle without a listener the
// switcher is used too, since leave() would have nobody to close the layer. With neither, the
// screen stays and a warning is logged.
void AchievementsScreen::on_back() {
    // A listener is the battle waiting to close its layer; without one the way back is the switcher's.
    if (presentation() == Presentation::OverBattle && back_requested.connection_count() > 0) {
        leave();
        return;
    }
    if (ScreenSwitcher* screens = context().screens.get()) {
        screens->go_back_from(screen_name());
        return;
    }
    spdlog::warn("Achievements: no screen switcher to go back with");
}

}  // namespace game
