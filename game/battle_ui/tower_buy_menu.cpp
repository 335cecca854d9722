/*
 * Lays out a ring of tower cards around a plot, animates its opening and reports the player's
 * choice by signals. setup() builds the cards once; show_for() then stores the anchor, sizes the
 * panel and starts the clock that process() advances. lay_out() turns the opening amount into card
 * positions and reads the scale and position that place() sets, so place() has to come first.
 * cards_ and options_ share one index, which refresh() relies on and purchase_requested carries.
 */
#include "game/battle_ui/tower_buy_menu.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/easing.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/style_box.h"
#include "game/battle/basic_tower.h"
#include "game/battle_ui/build_card.h"
#include "game/battle_ui/hud_paint.h"
#include "game/kit/palette.h"
#include "game/services/ui_sound_manager.h"

namespace game::battle_ui {

using engine::Color;
using engine::Vec2;

namespace {

// Art-specific: the painted ring the cards stand on, its two edges and the light in its studs.
constexpr Color RING = Color::hex(0x35281f);
constexpr Color RING_EDGE = Color::hex(0x9b7448);
constexpr Color STUD_LIGHT = Color::hex(0xf4dbab);

std::shared_ptr<engine::StyleBoxFlat> card_box(Color fill, Color rim, bool shadow = true) {
    auto box = std::make_shared<engine::StyleBoxFlat>();
    box->bg_color = fill;
    box->border_color = rim;
    box->set_border_width_all(3);
    box->set_corner_radius_all(12);
    box->corner_detail = 1;
    box->shadow_color = {0, 0, 0, shadow ? 0.45 : 0.0};
    box->shadow_size = shadow ? 6 : 0;
    box->shadow_offset = {0, shadow ? 5.0 : 0.0};
    return box;
}

void menu_look(engine::Button& b) {
    b.add_theme_stylebox_override("normal", card_box(palette::BUILD_CARD, palette::BUILD_CARD_RIM));
    b.add_theme_stylebox_override("hover", card_box(palette::BUILD_CARD_HOVER, TowerBuyMenu::GOLD));
    b.add_theme_stylebox_override("pressed", card_box(palette::BUILD_CARD_PRESSED, TowerBuyMenu::GOLD));
    b.add_theme_stylebox_override("hover_pressed", card_box(palette::BUILD_CARD_PRESSED, TowerBuyMenu::GOLD));
    b.add_theme_stylebox_override("disabled", card_box(palette::BUILD_CARD_DISABLED, palette::BUILD_CARD_DISABLED_RIM));
    // The focus box is only a rim: clear fill, no centre and no shadow, so it covers nothing of
    // the face it is drawn with.
    auto focus = card_box({0, 0, 0, 0}, TowerBuyMenu::TEXT, false);
    focus->draw_center = false;
    b.add_theme_stylebox_override("focus", focus);
    for (const char* c : {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color",
                          "font_focus_color", "font_disabled_color"})
        b.add_theme_color_override(c, TowerBuyMenu::TEXT);
}

}  // namespace

TowerBuyMenu::TowerBuyMenu() : engine::Control("TowerMenu") {
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_size(PANEL_SIZE);
}

bool TowerBuyMenu::shards() const { return battle && battle->rules().currency() == BattleCurrency::RiftShards; }
int TowerBuyMenu::coins() const { return battle ? battle->gold() : 0; }

void TowerBuyMenu::on_enter_tree() {
    engine::Control::on_enter_tree();
    // Entering the tree again must not connect to the purse a second time or hide a menu that is
    // open.
    if (entered_) return;
    entered_ = true;
    hide();
    set_size(PANEL_SIZE);
    if (battle) battle->gold_changed.connect([this](int c) { refresh(c); }, this);
    watched_area_ = parent_area_size();
}

std::string TowerBuyMenu::price_for(int cost, bool shards) {
    return fmt::format("{} {}", cost, shards ? "shards" : "gold");
}

// A purse equal to the cost counts as enough, matching the test in refresh(). With a cost of 50
// and 30 coins the last line reads "Need 20 more gold". The role goes by place in the list, so
// reordering the options changes which text each one gets.
std::string TowerBuyMenu::tooltip_for(const TowerOption& option, std::size_t index, int coins, bool shards) {
    const std::string_view unit = shards ? "Rift Shards" : "gold";
    const std::string ask = coins >= option.cost ? fmt::format("Build for {} {}", option.cost, unit)
                                                 : fmt::format("Need {} more {}", option.cost - coins, unit);
    return fmt::format("{} \u00b7 {}\n{}", option.name, ROLES[index % 4], ask);
}

void TowerBuyMenu::setup(const std::vector<TowerOption>& options) {
    if (close_) return;  // the cards are built once per battle
    options_ = options;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        const TowerOption& o = options_[i];
        engine::TextureRegion portrait;
        if (portrait_reader) portrait = portrait_reader(o.scene);
        auto& card = add_child<BuildCard>(fmt::format("Build{}", i + 1), o.name, ACCENTS[i % 4], std::move(portrait));
        menu_look(card);
        // The cards fly out from under the pointer that opened the ring: a second press of that
        // click buys nothing.
        card.set_press_guard(engine::PressGuard::Swallow);
        const std::string cue = BasicTower::select_sound_family(std::filesystem::path(o.scene).stem().string());
        if (!cue.empty()) card.set_meta(std::string(UISoundManager::META_KEY), cue);
        card.set_price(price_for(o.cost, shards()));
        const int index = static_cast<int>(i);
        card.pressed.connect([this, index] { purchase_requested.emit(index); }, this);
        cards_.push_back(&card);
    }
    // The close button sits above the cards, just below the plot marker.
    auto& close = add_child<engine::Button>("\u00d7", "Close");
    menu_look(close);
    close.add_theme_font_size_override("font_size", 28);
    close.set_custom_minimum_size(CLOSE_SIZE);
    close.set_size(CLOSE_SIZE);
    close.set_position(CENTER + CLOSE_OFFSET);
    close.set_tooltip_text("Close (Esc)");
    close.set_meta(std::string(UISoundManager::META_KEY), "cloth");
    close.pressed.connect([this] { dismissed.emit(); }, this);
    close_ = &close;
    refresh(coins());
    lay_out(1.0);
}

void TowerBuyMenu::refresh(int coins) {
    const bool s = shards();
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        BuildCard& card = *cards_[i];
        const TowerOption& o = options_[i];
        card.set_disabled(coins < o.cost);
        card.set_price(price_for(o.cost, s));
        card.set_tooltip_text(tooltip_for(o, i, coins, s));
    }
    queue_redraw();
}

Vec2 TowerBuyMenu::usable_area() const {
    const Vec2 area = parent_area_size();
    return {area.x, std::max(0.0, area.y - BOTTOM_BAR_HEIGHT)};
}

// place() lays the cards out at the last opening amount, and the closing lay_out(0.0) overrides
// that so the ring starts drawn in. A call on a menu that is already open replays the opening at
// the new anchor.
void TowerBuyMenu::show_for(Vec2 screen_position) {
    anchor_ = screen_position;
    place();
    refresh(coins());
    show();
    open_clock_ = 0.0;
    lay_out(0.0);
}

void TowerBuyMenu::place() {
    const Vec2 area = usable_area();
    // In a parent 1280 by 600 the usable height is 450, so the fit is (450 - 32) / 490, about
    // 0.85. A roomier area stops at 1.0.
    const double fit =
        std::min({1.0, (area.x - 2 * EDGE_MARGIN) / PANEL_SIZE.x, (area.y - 2 * EDGE_MARGIN) / PANEL_SIZE.y});
    // A tiny area can make the fit zero or negative; the floor keeps the scale positive, since
    // lay_out() and draw() divide by it.
    const double k = std::max(fit, 0.1);
    set_scale({k, k});
    // CENTER is half of PANEL_SIZE, so taking away half the scaled panel puts the ring's centre on
    // the anchor. The panel may hang outside the area; lay_out() moves only the cards and the
    // close button back in.
    set_position(anchor_ - PANEL_SIZE * k / 2.0);
    lay_out(opening_);
}

namespace {

// How far a span [start, end) must move to lie inside [low, high]; a span longer than the room
// keeps its start at low.
double shift_into(double start, double end, double low, double high) {
    if (start < low) return low - start;
    // In a room from 0 to 500, a span from 400 to 560 moves by -60. One from 10 to 610 cannot fit,
    // so it moves by -10 to start at 0, and not by -110.
    if (end > high) return std::max(high - end, low - start);
    return 0.0;
}

}  // namespace

void TowerBuyMenu::lay_out(double amount) {
    opening_ = amount;
    set_modulate({1, 1, 1, 0.2 + 0.8 * amount});
    const double k = std::max(scale().x, 1e-9);
    const Vec2 area = usable_area();
    const Vec2 margin{EDGE_MARGIN, EDGE_MARGIN};
    // The cards and the close button as the ring lays them out, around its centre.
    std::vector<Vec2> at(cards_.size());
    // Starting from the close button gives a real block even with no cards, and makes the button
    // count when the set is pushed in from an edge.
    engine::Rect2 block(CENTER + CLOSE_OFFSET, CLOSE_SIZE);
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        // At amount 0 a card stands at 28% of its offset, so an x of -150 counts as -42; at 1 it
        // has the full -150. Half the card's size comes off because positions are top-left
        // corners.
        at[i] = CENTER + OFFSETS[i % 4] * (0.28 + 0.72 * amount) - BuildCard::SIZE / 2.0;
        block = block.merge(engine::Rect2(at[i], BuildCard::SIZE));
    }
    // Near an edge the whole set gives way, in the menu's own coordinates, so the cards stay
    // apart and inside the usable area; the ring stays centred on the plot.
    const Vec2 low = (margin - position()) / k;
    // Turns the area's limit from the parent's coordinates into the menu's own. With an area 1280
    // wide, a position of 900 and scale 1, it is 1280 - 16 - 900 = 364.
    const Vec2 high = (area - margin - position()) / k;
    const Vec2 shift{shift_into(block.position.x, block.end().x, low.x, high.x),
                     shift_into(block.position.y, block.end().y, low.y, high.y)};
    for (std::size_t i = 0; i < cards_.size(); ++i) cards_[i]->set_position(at[i] + shift);
    if (close_) close_->set_position(CENTER + CLOSE_OFFSET + shift);
    queue_redraw();
}

void TowerBuyMenu::process(double dt_sec) {
    const Vec2 area = parent_area_size();
    // Tested before the clock, so a menu that has finished opening still follows a resize. A
    // hidden one can wait, because show_for() places it afresh.
    if (area != watched_area_) {
        watched_area_ = area;
        if (visible()) place();
    }
    if (open_clock_ < 0.0) return;
    open_clock_ += dt_sec;
    const double t = std::min(open_clock_ / OPEN_SECONDS, 1.0);
    lay_out(engine::ease(t, engine::Trans::Cubic, engine::Ease::Out));
    if (t >= 1.0) open_clock_ = -1.0;
}

// Returns true only when it emits dismissed. A hidden menu lets Esc pass, and the repeats of a
// held key do not count as new requests.
bool TowerBuyMenu::shortcut_input(const engine::GuiEvent& ev) {
    if (!is_visible_in_tree() || !ev.is_key_down(SDLK_ESCAPE) || ev.echo) return false;
    dismissed.emit();
    return true;
}

void TowerBuyMenu::draw(engine::Canvas& canvas) {
    const double radius = 55.0 + (174.0 - 55.0) * opening_;
    canvas.draw_circle(CENTER + Vec2{0, 5}, radius, {0, 0, 0, 0.5}, false, 16.0, 96);
    canvas.draw_circle(CENTER, radius, RING, false, 14.0, 96);
    canvas.draw_circle(CENTER, radius + 7, RING_EDGE, false, 2.0, 96);
    canvas.draw_circle(CENTER, radius - 7, RING_EDGE, false, 2.0, 96);
    const Color stud = hud_paint::darkened(GOLD, 0.25);
    for (Vec2 dir : {Vec2{1, 0}, Vec2{0, 1}, Vec2{-1, 0}, Vec2{0, -1}}) {
        const Vec2 c = CENTER + dir * radius;
        const Vec2 diamond[] = {c + Vec2{0, -11}, c + Vec2{11, 0}, c + Vec2{0, 11}, c + Vec2{-11, 0}};
        canvas.draw_colored_polygon(diamond, stud);
        canvas.draw_circle(c, 3, STUD_LIGHT);
    }
    const double k = std::max(scale().x, 1e-9);
    // Brings the anchor back into the menu's own coordinates; right after place() that is CENTER.
    // The radius ignores opening_, so the plot's mark keeps its size while the ring grows.
    canvas.draw_circle((anchor_ - position()) / k, 33, GOLD, false, 2.0, 64);
}

}  // namespace game::battle_ui
