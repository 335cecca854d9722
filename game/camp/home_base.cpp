/*
 * Runs the camp map: it shows the campaign's progress on a scrolling strip of zone panels and
 * opens the stages and the other screens from there. The constructor builds the strip, on_ready()
 * dresses it once through open(), and the first process() does what needs finished layout, namely
 * the arrow or sign and the scroll. From then on process() lets the music and the dock follow the
 * scroll position. Panels and buttons are found by group, node name or place in the tree, so
 * renaming or regrouping nodes changes what the code finds. The scroll position lives in
 * LevelManager between visits, where a negative value means none is remembered.
 */
#include "game/camp/home_base.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/input/input_events.h"
#include "engine/render/sprite.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_draw.h"
#include "game/battle_ui/gold_purse.h"
#include "game/camp/ambience_director.h"
#include "game/camp/camp_art.h"
#include "game/camp/camp_dock.h"
#include "game/camp/camp_map_layout.h"
#include "game/camp/camp_map_strip.h"
#include "game/camp/camp_stage_button.h"
#include "game/camp/camp_tips.h"
#include "game/camp/campfire_button.h"
#include "game/camp/campfire_guests.h"
#include "game/camp/next_stage_arrow.h"
#include "game/camp/stage_clear_mark.h"
#include "game/camp/stage_star_meter.h"
#include "game/camp/zone_navigation.h"
#include "game/data/favour_table.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/kit/more_levels_sign.h"
#include "game/kit/palette.h"
#include "game/kit/tutorial_manager.h"
#include "game/kit/ui_settings.h"
#include "game/services/level_manager.h"
#include "game/services/music_manager.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/services/shop_manager.h"

namespace game {

namespace {

// Searches the whole tree depth first, so the result follows tree order and not stage order. The
// pointers are borrowed and last only as long as the nodes. Names are not checked here, so callers
// must still parse them.
std::vector<engine::Button*> numbered_stage_buttons(const engine::Node& screen) {
    std::vector<engine::Button*> out;
    const std::function<void(const engine::Node&)> walk = [&](const engine::Node& node) {
        for (const auto& child : node.children()) {
            if (auto* button = dynamic_cast<engine::Button*>(child.get());
                button && button->is_in_group(std::string(CampStageButton::GROUP)))
                out.push_back(button);
            walk(*child);
        }
    };
    walk(screen);
    return out;
}

// A stage number from a name, quietly: nullopt for anything that is not "StageButton<digits>".
std::optional<long long> raw_stage_number(std::string_view name) {
    if (!name.starts_with(CampStageButton::NAME_PREFIX)) return std::nullopt;
    const std::string_view rest = name.substr(CampStageButton::NAME_PREFIX.size());
    if (rest.empty()) return std::nullopt;
    const char* first = rest.data();
    const char* last = rest.data() + rest.size();
    if (*first == '+') return std::nullopt;
    long long value = 0;
    // from_chars accepts a leading minus, so "StageButton-3" yields -3 here and is turned away by
    // the callers' range checks.
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole remainder must be used up: "12b" stops at the b and gives nullopt. An overflowing
    // number passes this test, because from_chars still moves past all its digits.
    if (end != last) return std::nullopt;
    // A number too large to hold is still a number, and still out of range.
    if (error == std::errc::result_out_of_range) return *first == '-' ? -1 : camp_layout::STAGES + 1;
    if (error != std::errc()) return std::nullopt;
    return value;
}

}  // namespace

HomeBase::HomeBase(const ScreenContext& context, RiftZoneMaker rift_zone)
    : engine::Node(std::string(NAME)), Screen(*this, context), rift_zone_(std::move(rift_zone)) {
    build_map_strip(*this);
}

HomeBase::~HomeBase() = default;

// The reporting counterpart of raw_stage_number(): a number out of range is logged, a name of
// another form is passed over in silence. Only apply_stage_states() calls it here, so that a
// misnamed button is not logged again by the other searches. The range check also makes the cast
// to int lossless.
std::optional<int> HomeBase::stage_number_of(std::string_view button_name) {
    const std::optional<long long> n = raw_stage_number(button_name);
    if (!n) return std::nullopt;
    if (*n < 1 || *n > LevelManager::FINAL_LEVEL) {
        spdlog::warn("home_base: stage button '{}' names stage {}, outside 1 to {}; ignored", button_name, *n,
                     LevelManager::FINAL_LEVEL);
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

engine::ScrollContainer* HomeBase::map_scroller() const { return find<engine::ScrollContainer>("SCROLLER", false); }

// The row is the scroller's first child that is a Container; children of other types are skipped.
// The result is null without a scroller or such a child, and callers have to allow for that.
engine::Control* HomeBase::zone_row() const {
    engine::ScrollContainer* view = map_scroller();
    if (!view) return nullptr;
    for (const auto& child : view->children())
        if (auto* row = dynamic_cast<engine::Container*>(child.get())) return row;
    return nullptr;
}

engine::HBoxContainer* HomeBase::menu_buttons() const { return menu_buttons_.get(); }
ZoneNavigation* HomeBase::zone_navigation() const { return zone_nav_.get(); }

// Walks the whole tree on each call. If two buttons carry the same number, the first in tree order
// wins; names that do not parse match nothing.
engine::Button* HomeBase::stage_button(int stage_number) const {
    for (engine::Button* button : numbered_stage_buttons(*this))
        if (raw_stage_number(button->name()) == stage_number) return button;
    return nullptr;
}

bool HomeBase::dock_shown() const {
    const engine::HBoxContainer* row = menu_buttons_.get();
    return row && row->visible();
}

void HomeBase::on_ready() {
    engine::Node::on_ready();
    // Once the strip has entered with it, so its parts can be moved and looked up.
    if (!opened_) open();
}

// Must run only once, because it connects signals and adds children; opened_ sees to that if
// on_ready() comes again. Without levels_ the map still opens, with its zones shown and its stage
// buttons disabled. ui_settings_ is made early because build_dock() passes it on.
void HomeBase::open() {
    opened_ = true;
    levels_ = context().levels;
    settings_ = context().settings;
    screens_ = context().screens;
    if (settings_) ui_settings_ = std::make_unique<SettingsUi>(*settings_);

    // Zone visibility: zones show once their first stage is open; a panel without stage buttons always shows.
    if (engine::Control* row = zone_row()) {
        for (const auto& child : row->children()) {
            auto* panel = dynamic_cast<engine::Control*>(child.get());
            if (!panel) continue;
            // A panel holding stages 7, 5 and 6 gets 5 here, whatever their order, and shows once
            // stage 5 is unlocked. Only the panel's direct children count, so a button nested
            // deeper would not limit it.
            std::optional<int> lowest;
            for (const auto& inner : panel->children()) {
                if (!inner->is_in_group(std::string(CampStageButton::GROUP))) continue;
                const std::optional<long long> n = raw_stage_number(inner->name());
                if (n && *n >= 1 && *n <= LevelManager::FINAL_LEVEL)
                    lowest = std::min(lowest.value_or(static_cast<int>(*n)), static_cast<int>(*n));
            }
            panel->set_visible(!lowest || !levels_ || levels_->is_level_unlocked(*lowest));
        }
    } else {
        spdlog::warn("home_base: no zone row under SCROLLER; zone visibility not limited.");
    }
    // Stage buttons: locked, open or cleared, with their stars.
    apply_stage_states();
    // The cleared stages' stamps.
    stamp_cleared_stages();
    // The diamond banner and the campfire, on the map's HUD layer.
    auto& hud = add_child<engine::CanvasLayer>(HUD_LAYER, "HudLayer");
    hang_diamond_banner(hud);
    hang_campfire(hud);
    tell_spent_favour(hud);
    // The dock.
    build_dock();
    // Zone navigation over the scrolling strip.
    engine::ScrollContainer* view = map_scroller();
    engine::Control* row = zone_row();
    if (view && row) zone_nav_ = add_child<ZoneNavigation>(*view, *row);
    // The dock's toggle: the dock starts shown on every visit.
    if (engine::Button* toggle = toggle_.get()) toggle->pressed.connect([this] { on_menu_toggle_pressed(); }, this);
    set_toggle_icon(true);
    // Ambience: the zones' ambience dresses the panels present now, so the Maelstrom's stays bare.
    if (view && row) AmbienceDirector::install(*this, *view);
    // The Maelstrom's panel closes the strip, shown once the campaign is won.
    if (row && rift_zone_) {
        // The maker may return null, in which case the strip simply ends with the last campaign
        // zone.
        if (std::unique_ptr<engine::Control> made = rift_zone_(context())) {
            // fit_dock_to_zone() finds the panel by this name.
            made->set_name(std::string(RIFT_ZONE_NAME));
            // Visibility is decided here because the zone loop above has already run. That loop
            // would show a panel without stage buttons whatever the progress.
            made->set_visible(levels_ && levels_->is_rift_unlocked());
            row->add_child_node(std::move(made));
        }
    }
    // The arrow or the more-levels sign and the remembered scroll wait for the strip's layout,
    // one frame.
    layout_pending_ = true;
    // The desktop hotkeys and the camp's first-time tips.
    if (ui_settings_) add_child<DesktopHotkeys>(*ui_settings_);
    auto tips = std::make_unique<CampTips>();
    tips->setup(*this);
    add_child_node(std::move(tips));
}

// Each call connects pressed once more, so a second call would make one press open the stage
// twice.
void HomeBase::apply_stage_states() {
    for (engine::Button* button : numbered_stage_buttons(*this)) {
        const std::optional<int> n = stage_number_of(button->name());
        if (!n) continue;
        // Without progress data the buttons stay disabled, so no stage can be opened on a guess.
        button->set_disabled(!levels_ || !levels_->is_level_unlocked(*n));
        const int stage = *n;
        // The number is captured by value, so each button keeps its own stage after the loop has
        // moved on.
        button->pressed.connect([this, stage] { on_stage_button_pressed(stage); }, this);
    }
}

// Reads the names through the quiet parser, since apply_stage_states() has already logged those
// out of range.
void HomeBase::stamp_cleared_stages() {
    if (!levels_) return;
    std::vector<std::pair<int, engine::Button*>> cleared;
    for (engine::Button* button : numbered_stage_buttons(*this)) {
        const std::optional<long long> n = raw_stage_number(button->name());
        if (n && *n >= 1 && *n <= LevelManager::FINAL_LEVEL && levels_->is_level_completed(static_cast<int>(*n)))
            cleared.emplace_back(static_cast<int>(*n), button);
    }
    // Buttons arrive in tree order; sorting makes the stamps land in stage order.
    std::sort(cleared.begin(), cleared.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < cleared.size(); ++i) {
        // The delay counts cleared stages, not stage numbers. With 1, 2 and 4 cleared they wait 0,
        // 1 and 2 steps after MARK_DELAY_SEC, so the gap at 3 causes no pause.
        const double delay = MARK_DELAY_SEC + MARK_STEP_SEC * static_cast<double>(i);
        auto& [stage, button] = cleared[i];
        if (auto* marker = dynamic_cast<CampStageButton*>(button)) marker->show_cleared();
        StageClearMark::stamp_over(*button, stage, delay);
        StageStarMeter::hang_under(*button, stage, levels_->get_stars(stage), delay + METER_AFTER_MARK_SEC);
    }
}

void HomeBase::hang_diamond_banner(engine::CanvasLayer& hud) {
    auto& row = hud.add_child<engine::HBoxContainer>("Currencies");
    row.set_mouse_filter(engine::MouseFilter::Ignore);
    row.add_theme_constant_override("separation", 6);
    row.set_anchor(engine::Side::Left, 1, true);
    row.set_anchor(engine::Side::Right, 1, true);
    row.set_offset(engine::Side::Left, -10);
    row.set_offset(engine::Side::Right, -10);
    row.set_offset(engine::Side::Top, -2);
    row.set_offset(engine::Side::Bottom, -2);
    // Both side anchors sit on the right edge with the same offset of -10, so they give the row no
    // width. Growing towards the beginning lets its content extend leftwards instead of off the
    // screen.
    row.set_h_grow(engine::GrowDirection::Begin);
    auto purse = std::make_unique<battle_ui::GoldPurse>("DiamondPurse");
    purse->show_diamonds = true;
    purse->shop = context().shop;
    purse->banner = true;
    purse->on_pressed = [this] { on_diamond_purse_pressed(); };
    purse->press_hint = "Get diamonds";
    row.add_child_node(std::move(purse));
    row.set_scale({HOME_PURSE_SCALE, HOME_PURSE_SCALE});
    // Scaled about its top-right corner, wherever that is after a resize.
    const auto pin = [&row] { row.set_pivot_offset({row.size().x, 0}); };
    // Called once for the present width and again on each resize. A row 200 wide gets its pivot at
    // (200, 0), so scaling moves its left edge and leaves the right one in place.
    pin();
    row.resized.connect(pin, &row);
}

void HomeBase::hang_campfire(engine::CanvasLayer& hud) {
    // Accepts only the layer that open() names "HudLayer"; the name there and here must change
    // together.
    if (hud.name() != "HudLayer") {
        spdlog::warn("home_base: no HudLayer; campfire button not hung.");
        return;
    }
    auto& campfire = hud.add_child<CampfireButton>();
    campfire.set_focus_mode(engine::FocusMode::All);
    campfire.pressed.connect([this] { on_campfire_pressed(); }, this);
    campfire.set_position({26, 14});
}

void HomeBase::tell_spent_favour(engine::CanvasLayer& hud) {
    LevelManager* levels = levels_.get();
    if (!levels) return;
    const campfire_data::Favour* favour = campfire_data::favour_by_id(levels->take_spent_favour());
    // An id the favour table does not know ends the matter here, with no note on the map.
    if (!favour) return;
    const campfire::Guest* guest = campfire::guest_by_art(favour->guest);
    // The fallback is worded to open the second sentence: "Its giver rests for 2 more battles."
    // With no rest left that sentence is dropped and the name goes unused.
    const std::string giver = guest ? std::string(guest->name) : std::string("Its giver");
    const int rest = levels->rest_left(favour->guest);
    std::string text = fmt::format("{} was used up on your last march, won or lost.", favour->name);
    if (rest > 0) text += fmt::format(" {} rests for {} more {}.", giver, rest, rest == 1 ? "battle" : "battles");
    auto& note = hud.add_child<engine::Label>(text, std::string(FAVOUR_NOTE));
    note.set_auto_translate(engine::AutoTranslate::Disabled);
    note.set_autowrap(engine::Autowrap::Word);
    note.add_theme_font_size_override("font_size", 24);
    note.add_theme_color_override("font_color", palette::CREAM);
    note.add_theme_color_override("font_outline_color", palette::INK);
    note.add_theme_constant_override("outline_size", 6);
    note.set_mouse_filter(engine::MouseFilter::Ignore);
    note.set_position({30, 150});
    note.set_size({620, 0});
    // It stays long enough to be read, then fades on real time.
    auto& fade = note.create_tween();
    fade.set_ignore_time_scale(true);
    fade.tween_interval(FAVOUR_NOTE_SEC);
    fade.tween_method<double>(
        &note, [&note](double a) { note.set_modulate(note.modulate().with_alpha(a)); }, 1.0, 0.0, 0.6);
    // The steps run in turn: the wait, 0.6 seconds from full to no opacity, then removal. The
    // tween belongs to the note it removes, so the note is queued for deletion and not destroyed
    // in the middle of its own callback.
    fade.tween_callback([&note] { note.queue_free(); }, &note);
}

void HomeBase::build_dock() {
    auto* toggle = find<engine::Button>("MenuToggleButton", false);
    // A missing toggle is allowed: toggle_ stays empty, and the later steps that connect it or
    // change its icon do nothing.
    if (toggle) toggle_ = *toggle;
    menu_buttons_ = build_camp_dock(*this, toggle, ui_settings_.get());
}

// The flag describes the dock, not the button. While the dock is shown, the button carries the
// picture and the tooltip for hiding it.
void HomeBase::set_toggle_icon(bool shown) {
    engine::Button* toggle = toggle_.get();
    if (!toggle) return;
    toggle->set_tooltip_text(shown ? "Fold the dock away" : "Bring the dock back");
    if (auto* icon = toggle->find<engine::Sprite>("Icon", false))
        icon->set_texture(engine::ui_texture(*this, shown ? camp_art::TOGGLE_HIDE.path : camp_art::TOGGLE_SHOW.path));
}

void HomeBase::process(double) {
    // Sizes and positions are usable only after the strip's layout. The arrow or sign step scrolls
    // only if no position is remembered and restore_scroll() only if one is, so they never
    // compete. Music starts to follow after both, so it does not pick a zone from a scroll
    // position about to change.
    if (layout_pending_) {
        layout_pending_ = false;
        place_arrow_or_sign();
        restore_scroll();
        music_follows_map_ = zone_row() != nullptr;
    }
    if (music_follows_map_) follow_music();
    fit_dock_to_zone();
}

void HomeBase::scroll_to_panel(const engine::Control& panel) {
    // Only the horizontal position moves; the vertical scroll is handed back as it was.
    if (engine::ScrollContainer* view = map_scroller()) view->set_scroll({panel.position().x, view->scroll().y});
}

void HomeBase::place_arrow_or_sign() {
    if (!levels_) return;
    const bool remembered = levels_->campaign_scroll_position >= 0.0;
    if (!levels_->is_rift_unlocked()) {
        // If the highest unlocked level has no button, nothing is placed and the scroll stays
        // where it is.
        engine::Button* button = stage_button(levels_->highest_unlocked_level);
        auto* panel = button ? dynamic_cast<engine::Control*>(button->parent()) : nullptr;
        if (!panel) return;
        // The arrow becomes a child of the button's own panel, so it shares the button's
        // coordinates and scrolls with it.
        auto& arrow = panel->add_child<NextStageArrow>();
        arrow.set_z_index(10);
        // The arrow is centred on the button's scaled size. For a button at (100, 200), 80 wide at
        // scale 0.5, and an arrow 20 by 30, x is 100 + 20 - 10 = 110 and y is 200 - 30 - 8 = 162.
        const engine::Vec2 scaled{button->size().x * button->scale().x, button->size().y * button->scale().y};
        arrow.set_position(
            {button->position().x + scaled.x / 2 - arrow.size().x / 2, button->position().y - arrow.size().y - 8});
        if (!remembered) scroll_to_panel(*panel);
        return;
    }
    engine::Button* last = stage_button(LevelManager::FINAL_LEVEL);
    auto* panel = last ? dynamic_cast<engine::Control*>(last->parent()) : nullptr;
    if (!panel) return;
    if (!remembered) scroll_to_panel(*panel);
    // The sign gets a layer of its own, so it does not scroll with the strip. It is given the last
    // stage's panel and the scroller as plain pointers.
    auto& layer = add_child<engine::CanvasLayer>(COMPLETE_LAYER, "CampaignComplete");
    auto sign = std::make_unique<MoreLevelsSign>();
    sign->caption = std::string(SIGN_CAPTION);
    sign->map_zone = panel;
    sign->map_scroller = map_scroller();
    auto& placed = dynamic_cast<MoreLevelsSign&>(layer.add_child_node(std::move(sign)));
    // Anchored to the middle with offsets of -340 and 340, the sign is 680 wide and centred; 28 to
    // 148 makes it 120 high.
    placed.set_anchor(engine::Side::Left, 0.5, true);
    placed.set_anchor(engine::Side::Right, 0.5, true);
    placed.set_offset(engine::Side::Left, -340);
    placed.set_offset(engine::Side::Right, 340);
    placed.set_offset(engine::Side::Top, 28);
    placed.set_offset(engine::Side::Bottom, 148);
}

// Predicts from progress alone which zone pictures the map opens on, without looking at the node
// tree. It therefore has to agree with place_arrow_or_sign() and restore_scroll(): a change to
// where the map first scrolls must be repeated here.
std::vector<std::string> HomeBase::pictures_shown_first() const {
    namespace layout = camp_layout;
    const LevelManager* levels = context().levels.get();
    if (!levels) return {};
    // The shown zones are the unlocked ones, from the first on, side by side.
    const int shown = std::clamp((levels->highest_unlocked_level - 1) / layout::STAGES_PER_ZONE + 1, 1, layout::ZONES);
    // In the sum above, a highest level equal to STAGES_PER_ZONE still gives zone 1, and one level
    // more gives zone 2. The clamp keeps the result a valid zone for odd progress values.
    std::vector<int> zones;
    if (levels->campaign_scroll_position >= 0.0) {
        // A scroll of 2.25 panel widths has zone 3 at the left edge and part of zone 4 beside it,
        // so both are listed. At exactly 2.0 only zone 3 is.
        const double panels = levels->campaign_scroll_position / layout::PANEL_WIDTH;
        const int left = static_cast<int>(std::floor(panels)) + 1;
        zones.push_back(left);
        if (panels > std::floor(panels)) zones.push_back(left + 1);
    } else {
        // Nothing is remembered, so this follows the first scroll: the last campaign zone once the
        // rift is open, otherwise the zone of the highest unlocked level.
        zones.push_back(levels->is_rift_unlocked() ? layout::ZONES : shown);
    }
    std::vector<std::string> pictures;
    // Drops zones that are not shown, which also keeps the table index in range. With three zones
    // shown, a scroll of 2.25 panels lists 3 and 4, and only 3 remains.
    for (int zone : zones)
        if (zone >= 1 && zone <= shown)
            pictures.emplace_back(layout::ZONE_TABLE[static_cast<std::size_t>(zone - 1)].art);
    return pictures;
}

void HomeBase::restore_scroll() {
    engine::ScrollContainer* view = map_scroller();
    if (!levels_ || !view || levels_->campaign_scroll_position < 0.0) return;
    view->set_scroll({levels_->campaign_scroll_position, view->scroll().y});
}

// Returns the place of the panel under the middle of the view, counted from 1, or 0 if there is
// none. With panels 1000 wide side by side, a scroll of 900 in a view 1000 wide puts the centre at
// 1400, in zone 2.
int HomeBase::zone_under_view_centre() const {
    const engine::ScrollContainer* view = map_scroller();
    const engine::Control* row = zone_row();
    if (!view || !row) return 0;
    const double centre = view->scroll().x + view->size().x / 2;
    int index = 0;
    for (const auto& child : row->children()) {
        // Counted before the visibility test, so a hidden panel still takes up its number and the
        // zones after it keep theirs.
        ++index;
        const auto* panel = dynamic_cast<const engine::Control*>(child.get());
        if (!panel || !panel->visible()) continue;
        // The left edge belongs to the panel and the right edge does not, so a centre exactly on a
        // border matches only the panel to its right.
        if (centre >= panel->position().x && centre < panel->position().x + panel->size().x) return index;
    }
    return 0;
}

void HomeBase::follow_music() {
    const int zone = zone_under_view_centre();
    // With no panel under the centre, the music is left as it is. While the map rests, play_zone()
    // is called with the same number frame after frame.
    if (zone <= 0) return;
    if (MusicManager* music = context().music.get()) music->play_zone(zone);
}

void HomeBase::on_exit_tree() {
    // Stored while the scroller can still be looked up. A position of 0 counts as remembered, so a
    // player who left at the far left returns there.
    if (levels_)
        if (engine::ScrollContainer* view = map_scroller()) levels_->campaign_scroll_position = view->scroll().x;
    engine::Node::on_exit_tree();
}

void HomeBase::change_to_named(std::string_view screen, bool set_return_path) {
    if (screens_) screens_->open(screen, {.return_to = set_return_path ? std::string(NAME) : std::string()});
}

void HomeBase::on_back() {
    // A tip that was open uses up the back press; only the next one leaves the map.
    if (TutorialManager* tips = context().tutorials.get(); tips && tips->dismiss_active()) return;
    back_to_title();
}

std::vector<Shortcut> HomeBase::shortcuts() {
    // The actions capture this screen, so the list must not be used after the screen is gone.
    return {
        {'1', "1", "Shop", [this] { on_shop_pressed(); }},
        {'2', "2", "Skills", [this] { on_skills_pressed(); }},
        {'3', "3", "Encyclopedia", [this] { on_encyclopedia_pressed(); }},
        {'4', "4", "Settings", [this] { on_settings_pressed(); }},
        {'5', "5", "Achievements", [this] { on_achievements_pressed(); }},
        {'6', "6", "Back to main menu", [this] { back_to_title(); }},
        {'m', "M", "Show / hide bottom menu", [this] { on_menu_toggle_pressed(); }},
        // The keyboard layer closes an open tip before it runs this one.
        {SDLK_ESCAPE, "Esc", "Close a tip first; otherwise back to main menu", [this] { back_to_title(); }},
    };
}

void HomeBase::back_to_title() { change_to_named(screen_names::MAIN_MENU, false); }

void HomeBase::on_menu_toggle_pressed() {
    // The player's own choice stands, also over the Maelstrom's panel.
    dock_folded_for_rift_ = false;
    set_dock_shown(!dock_shown());
}

void HomeBase::set_dock_shown(bool shown) {
    engine::HBoxContainer* row = menu_buttons_.get();
    // With no dock the icon is left alone too, so the two cannot disagree.
    if (!row) return;
    row->set_visible(shown);
    set_toggle_icon(shown);
}

void HomeBase::fit_dock_to_zone() {
    const engine::Control* row = zone_row();
    const auto* panel = row ? row->find<engine::Control>(RIFT_ZONE_NAME, false) : nullptr;
    const engine::ScrollContainer* view = map_scroller();
    bool on_rift = false;
    if (panel && view && panel->visible()) {
        const double centre = view->scroll().x + view->size().x / 2;
        on_rift = centre >= panel->position().x && centre < panel->position().x + panel->size().x;
    }
    // Acts only when the centre crosses the panel's border. Between crossings the player can
    // toggle the dock without the next frame undoing it.
    if (on_rift == on_rift_zone_) return;
    on_rift_zone_ = on_rift;
    // A dock the player had already folded does not set the flag, so leaving the panel does not
    // open it.
    if (on_rift && dock_shown()) {
        set_dock_shown(false);
        dock_folded_for_rift_ = true;
    } else if (!on_rift && dock_folded_for_rift_) {
        set_dock_shown(true);
        dock_folded_for_rift_ = false;
    }
}

void HomeBase::on_shop_pressed() { change_to_named(screen_names::SHOP, true); }
void HomeBase::on_skills_pressed() { change_to_named(screen_names::SKILLS, true); }
void HomeBase::on_encyclopedia_pressed() { change_to_named(screen_names::ENCYCLOPEDIA, true); }
void HomeBase::on_settings_pressed() { change_to_named(screen_names::SETTINGS, true); }
void HomeBase::on_achievements_pressed() { change_to_named(screen_names::ACHIEVEMENTS, true); }
void HomeBase::on_leaderboards_pressed() { change_to_named(screen_names::LEADERBOARDS, true); }
void HomeBase::on_campfire_pressed() { change_to_named(screen_names::CAMPFIRE, true); }

void HomeBase::on_diamond_purse_pressed() {
    // Set before the change of screen, so the request already stands when the shop opens. The
    // dock's own shop action does not set it.
    if (ShopManager* shop = context().shop.get()) shop->open_on_diamond_tab = true;
    change_to_named(screen_names::SHOP, true);
}

// Stage 3 asks for "scenes/levels/stage_3". The number is not checked again here, because only
// buttons that passed stage_number_of() are connected.
void HomeBase::on_stage_button_pressed(int stage_number) {
    if (!screens_) return;
    const ScreenChange change = screens_->change_to_scene("scenes/levels/stage_" + std::to_string(stage_number));
    // The map stays as it is; a second press while the first change waits says nothing.
    if (!change.accepted() && change.refusal != ScreenRefusal::ChangePending)
        spdlog::warn("home_base: stage {} could not be opened; the map stays — {}", stage_number, change.detail);
}

}  // namespace game
