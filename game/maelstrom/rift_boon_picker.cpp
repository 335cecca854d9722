/*
 * Shows a modal offer of boons for one wave, paid for with the battle's gold. Setup, and the relic
 * if there is one, must come before the node enters the tree, because entering takes the pause and
 * fixes the offer; becoming ready then builds the controls and fills them in. A card's index ties
 * together the offer, the taken flags, the card panels and the buy buttons, so these stay aligned
 * throughout. Purchases go into the battle's run modifiers, and prices, reroll rights and button
 * states are read back from there and from the purse after a change. Dismissing gives the pause
 * back, announces the close and frees the node.
 */
#include "game/maelstrom/rift_boon_picker.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "game/battle/battle.h"
#include "game/data/balance_rift.h"
#include "game/data/rift_boon_data.h"
#include "game/data/rift_tide.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/hud_chip.h"
#include "game/kit/palette.h"
#include "game/maelstrom/rift_boon_ledger.h"
#include "game/maelstrom/rift_screen.h"

namespace game {

namespace {

constexpr engine::Color SHADE{0.02, 0.03, 0.06, 0.78};
constexpr int COLUMN_GAP = 16;
constexpr int ROW_GAP = 22;

engine::Label& centred(engine::Node& parent, std::string name, std::string text, int size, engine::Color color) {
    engine::Label& label = readout_line(parent, std::move(name), std::move(text), size, color);
    label.set_horizontal_alignment(engine::HAlign::Center);
    return label;
}

// The order of the tests decides: a relic beats a curse, and a curse beats rarity, so a cursed
// epic boon gets the cursed colour and not gold. A rarity other than rare or epic falls through to
// the common colour.
engine::Color accent_of(const Boon& boon, const std::string& relic_accent) {
    if (boon.relic) return rift_tide::accent_color(relic_accent, palette::RIFT_GOLD);
    if (boon.cursed) return palette::RIFT_CURSED;
    if (boon.rarity == "rare") return palette::RIFT_RIM;
    if (boon.rarity == "epic") return palette::RIFT_GOLD;
    return palette::RIFT_COMMON;
}

// Tests relic and curse in the same order as accent_of, so a card's tag and its colour tell the
// same story.
std::string tag_of(const Boon& boon) {
    if (boon.relic) return std::string(rift_boon_data::RELIC_LABEL);
    if (boon.cursed) return "CURSED";
    return std::string(rift_boon_data::rarity_label(boon.rarity));
}

std::shared_ptr<engine::StyleBoxFlat> card_face(engine::Color fill, engine::Color accent) {
    auto face = field_guide_style::box(fill, accent, 2, 8);
    // The box starts with a 2-wide border on all sides; only the top is thickened, giving the card
    // a strip in its accent.
    face->border_width[static_cast<int>(engine::Side::Top)] = 5;
    face->set_content_margin(engine::Side::Left, 22);
    face->set_content_margin(engine::Side::Right, 22);
    face->set_content_margin(engine::Side::Top, 20);
    face->set_content_margin(engine::Side::Bottom, 20);
    return face;
}

// A buy button drawn in the card's accent: darkened at rest, brighter with the accent's rim
// under the pointer or held, grey when it cannot be bought, a cream ring in focus.
void buy_look(engine::Button& buy, engine::Color accent) {
    // A larger amount darkens more, so the resting fill is the deeper of the two and the button
    // lights up under the pointer.
    const engine::Color rest = accent.darkened(0.62);
    const engine::Color lit = accent.darkened(0.42);
    buy.add_theme_font_size_override("font_size", 24);
    buy.add_theme_stylebox_override("normal", field_guide_style::box(rest, accent.darkened(0.3), 2, 8));
    buy.add_theme_stylebox_override("hover", field_guide_style::box(lit, accent, 2, 8));
    buy.add_theme_stylebox_override("pressed", field_guide_style::box(lit, accent, 2, 8));
    buy.add_theme_stylebox_override("hover_pressed", field_guide_style::box(lit, accent, 2, 8));
    buy.add_theme_stylebox_override("disabled",
                                    field_guide_style::box(palette::RIFT_BUY_OFF, palette::RIFT_BUY_OFF_RIM, 2, 8));
    // The fill is fully transparent so that only the rim marks focus and the fill of the button's
    // current state can still show.
    buy.add_theme_stylebox_override("focus",
                                    field_guide_style::box(engine::Color(0, 0, 0, 0), palette::RIFT_BUY_FOCUS, 3, 8));
    for (const char* key :
         {"font_color", "font_focus_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color"})
        buy.add_theme_color_override(key, palette::RIFT_CARD_NAME);
    buy.add_theme_color_override("font_disabled_color", palette::RIFT_BUY_OFF_TEXT);
}

engine::Button& footer_button(engine::Node& parent, std::string name, std::string text, double width) {
    auto& button = parent.add_child<engine::Button>(std::move(text), std::move(name));
    field_guide_style::button(button, 28);
    button.set_custom_minimum_size({width, 82});
    return button;
}

}  // namespace

RiftBoonPicker::RiftBoonPicker() : engine::CanvasLayer(LAYER, std::string(NAME)) {
    // The picker itself pauses the tree, so it has to keep processing while paused; otherwise its
    // fade and its keys would stop with the battle.
    set_process_mode(engine::ProcessMode::Always);
}

RiftBoonPicker::~RiftBoonPicker() = default;

// Keeps the addresses of the screen and the generator, not copies, so both must outlive the
// picker: rerolls draw from the same generator later on.
void RiftBoonPicker::setup(RiftScreen& owner, int at_wave, engine::Random& rng) {
    level_ = &owner;
    wave_ = at_wave;
    rng_ = &rng;
}

// Works only before the picker enters the tree, since that is when the relic is added to the
// offer. The relic flag is forced on the copy, so colour and tag treat it as a relic whatever the
// record said. An empty accent leaves the current one in place.
void RiftBoonPicker::offer_relic(const Boon& relic, std::string accent) {
    relic_ = relic;
    relic_.relic = true;
    if (!accent.empty()) relic_accent_ = std::move(accent);
}

// False for an index outside the flags, including before the offer has been rolled.
bool RiftBoonPicker::taken(int index) const {
    return index >= 0 && index < static_cast<int>(taken_.size()) && taken_[static_cast<std::size_t>(index)];
}

// Null for an index outside the built cards, and callers also have to allow for null when the node
// behind the handle is gone.
engine::PanelContainer* RiftBoonPicker::card(int index) const {
    if (index < 0 || index >= static_cast<int>(cards_.size())) return nullptr;
    return cards_[static_cast<std::size_t>(index)].get();
}

engine::Button* RiftBoonPicker::buy_button(int index) const {
    if (index < 0 || index >= static_cast<int>(buys_.size())) return nullptr;
    return buys_[static_cast<std::size_t>(index)].get();
}

void RiftBoonPicker::on_enter_tree() {
    // Rolling happens once; a second entry would otherwise append another set of cards to the
    // offer.
    if (entered_) return;
    entered_ = true;
    engine::SceneTree* t = tree();
    // Opened without a descent or while something else holds the pause: nothing shows, nothing
    // is rolled, nothing closes.
    if (!t || t->paused() || !level_ || !rng_) {
        // Marking it closed here makes on_ready, buy, reroll and dismiss return early while the
        // node waits to be freed, so `closed` is not emitted for an offer that never opened.
        closing_ = true;
        queue_free();
        return;
    }
    // Taken only after the paused check above, which asks whether someone else holds the pause.
    hold_ = t->hold_pause();
    const RunModifiers* mods = level_->battle().run_mods();
    // The boons are copied, so a reroll can overwrite a slot of the offer without touching the
    // boon data.
    for (const Boon* boon : rift_boon_data::roll(mods, wave_, *rng_, balance::RIFT_BOON_CARDS)) offer_.push_back(*boon);
    if (!relic_.empty()) {
        // The relic goes last, and its index is the size before the push: after three rolled boons
        // it is index 3, shown as key [4].
        relic_index_ = static_cast<int>(offer_.size());
        offer_.push_back(relic_);
    }
    // One flag per card. The offer keeps this size from here on, as a reroll replaces boons in
    // place.
    taken_.assign(offer_.size(), false);
}

void RiftBoonPicker::on_ready() {
    if (closing_) return;
    build();
    // The amount the signal carries is ignored, because refresh reads the purse from the battle
    // itself.
    level_->battle().gold_changed.connect([this](int) { refresh(); }, this);
    refresh();
}

// Covers removal from the tree without a dismiss. After a dismiss this is a second release of the
// same hold.
void RiftBoonPicker::on_exit_tree() { hold_.release(); }

// Idle until build has set the panel, and again once the fade is done. Clamping the elapsed time
// makes the last step land on full opacity even after a long frame.
void RiftBoonPicker::process(double dt_sec) {
    engine::PanelContainer* panel = panel_.get();
    if (!panel || shown_sec_ >= FADE_IN_SEC) return;
    shown_sec_ = std::min(FADE_IN_SEC, shown_sec_ + dt_sec);
    panel->set_modulate(engine::Color(1, 1, 1, shown_sec_ / FADE_IN_SEC));
}

void RiftBoonPicker::build() {
    auto& surface = add_child<engine::Control>("Surface");
    surface.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    auto& shade = surface.add_child<engine::ColorRect>(SHADE, "Shade");
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The shade takes the mouse so clicks outside the card do not reach what lies beneath; the
    // centring container above it ignores the mouse so that those clicks get to the shade.
    shade.set_mouse_filter(engine::MouseFilter::Stop);
    auto& center = surface.add_child<engine::CenterContainer>("Center");
    center.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    center.set_mouse_filter(engine::MouseFilter::Ignore);
    auto& panel = center.add_child<engine::PanelContainer>("Card");
    auto face = field_guide_style::box(palette::RIFT_FACE, palette::RIFT_RIM, 3, 16);
    face->set_content_margin(engine::Side::Left, 44);
    face->set_content_margin(engine::Side::Right, 44);
    face->set_content_margin(engine::Side::Top, 30);
    face->set_content_margin(engine::Side::Bottom, 30);
    face->shadow_color = {0, 0, 0, 0.45};
    face->shadow_size = 24;
    panel.add_theme_stylebox_override("panel", face);
    panel.set_custom_minimum_size({1560, 0});
    // Starts invisible; process raises the opacity from here.
    panel.set_modulate(engine::Color(1, 1, 1, 0));
    panel_ = engine::NodeRef<engine::PanelContainer>(panel);

    auto& column = panel.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", COLUMN_GAP);
    centred(column, "Eyebrow", fmt::format("THE EYE OFFERS  \u00b7  WAVE {}", wave_), 22, palette::RIFT_RIM);
    engine::Label& title = centred(column, "Title", "Rift Boons", 56, palette::RIFT_TEXT);
    fantasy_ui::heading(title, 56);
    title.add_theme_color_override("font_color", palette::RIFT_TEXT);
    centred(column, "Hint", HINT, 22, palette::RIFT_GREY_BLUE).set_autowrap(engine::Autowrap::Word);

    auto& row = column.add_child<engine::HBoxContainer>("Cards");
    row.add_theme_constant_override("separation", ROW_GAP);
    row.set_alignment(engine::BoxAlignment::Center);
    row_ = engine::NodeRef<engine::Control>(row);

    auto& footer = column.add_child<engine::HBoxContainer>("Footer");
    footer.add_theme_constant_override("separation", ROW_GAP);
    footer.set_alignment(engine::BoxAlignment::Center);
    engine::Label& purse = readout_line(footer, "Purse", "", 26, palette::RIFT_PURSE);
    purse.set_custom_minimum_size({360, 0});
    purse.set_horizontal_alignment(engine::HAlign::Center);
    purse.set_vertical_alignment(engine::VAlign::Center);
    purse_ = engine::NodeRef<engine::Label>(purse);
    engine::Button& ledger = footer_button(footer, "YourBoons", "Your Boons", 260);
    ledger.set_tooltip_text("Every boon held and what they add up to (B)");
    ledger.pressed.connect([this] { open_ledger(); }, this);
    your_boons_ = engine::NodeRef<engine::Button>(ledger);
    engine::Button& again = footer_button(footer, "Reroll", "", 340);
    again.pressed.connect([this] { reroll(); }, this);
    reroll_ = engine::NodeRef<engine::Button>(again);
    engine::Button& go = footer_button(footer, "Continue", "Continue the Descent", 380);
    go.add_theme_stylebox_override("normal", field_guide_style::box(palette::RIFT_TEAL_FACE, palette::RIFT_TEAL, 2));
    go.pressed.connect([this] { dismiss(); }, this);
    continue_ = engine::NodeRef<engine::Button>(go);

    // Comes last because build_cards may hand the focus to the Continue button, which must exist
    // by then. The row was added before the footer, so the cards still sit above it.
    build_cards();
}

// Rebuilds the row from the offer, both at first and after a reroll. The buy buttons come out
// blank and enabled and taken cards look untaken, so a refresh must follow.
void RiftBoonPicker::build_cards() {
    engine::Control* row = row_.get();
    if (!row) return;
    cards_.clear();
    buys_.clear();
    while (!row->children().empty()) row->remove_child(*row->children().back());
    // The panel's side margins leave 1560 - 88 = 1472 for the row. Three cards need 3 * 470 + 2 *
    // 22 = 1454 and four narrow ones 4 * 340 + 3 * 22 = 1426, so both fit.
    const double width = offer_.size() <= 3 ? 470 : 340;
    const RunModifiers* mods = level_->battle().run_mods();
    for (std::size_t i = 0; i < offer_.size(); ++i) {
        const Boon& boon = offer_[i];
        const engine::Color accent = accent_of(boon, relic_accent_);
        // The button's handler captures this index by value, so it still names its own card after
        // the loop has moved on.
        const int index = static_cast<int>(i);
        auto& card = row->add_child<engine::PanelContainer>(index == relic_index_ ? std::string("Relic")
                                                                                  : fmt::format("Boon{}", i + 1));
        card.add_theme_stylebox_override(
            "panel", card_face(boon.cursed ? palette::RIFT_CARD_CURSED : palette::RIFT_CARD, accent));
        card.set_custom_minimum_size({width, 400});
        card.set_h_size_flags(engine::size_flags::EXPAND_FILL);
        auto& column = card.add_child<engine::VBoxContainer>("Column");
        column.add_theme_constant_override("separation", 6);
        auto& head = column.add_child<engine::HBoxContainer>("Head");
        engine::Label& tag = readout_line(head, "Tag", tag_of(boon), 18, accent);
        tag.set_h_size_flags(engine::size_flags::EXPAND_FILL);
        // The hint counts from one, matching the digit keys that unhandled_input maps back to an
        // index.
        readout_line(head, "Key", fmt::format("[{}]", i + 1), 18, palette::RIFT_KEY_HINT)
            .set_horizontal_alignment(engine::HAlign::Right);
        readout_line(column, "Name", boon.name, 32, palette::RIFT_CARD_NAME).set_autowrap(engine::Autowrap::Word);
        engine::Label& text = readout_line(column, "Description", boon.description, 22, palette::RIFT_COMMON);
        text.set_autowrap(engine::Autowrap::Word);
        text.set_custom_minimum_size({0, 96});
        readout_line(column, "Stacks", rift_boon_data::stack_text(boon, mods), 19, palette::RIFT_STACKS);
        auto& space = column.add_child<engine::Control>("Space");
        space.set_v_size_flags(engine::size_flags::EXPAND_FILL);
        auto& button = column.add_child<engine::Button>("", "Buy");
        buy_look(button, accent);
        button.set_custom_minimum_size({0, 76});
        button.pressed.connect([this, index] { buy(index); }, this);
        cards_.emplace_back(card);
        buys_.emplace_back(button);
    }
    // With an empty offer there is no first card, so Continue gets the focus and the keyboard
    // still has somewhere to start.
    if (engine::Button* first = buy_button(0))
        first->grab_focus();
    else if (engine::Button* go = continue_.get())
        go->grab_focus();
}

// Does not check the index; callers pass one inside the offer. The price is worked out afresh from
// the current modifiers, so a boon bought a moment ago can affect it.
int RiftBoonPicker::price_of(int index) const {
    return rift_boon_data::price(offer_[static_cast<std::size_t>(index)], wave_, level_->battle().run_mods());
}

// Read from the modifiers on each call, so a boon from this very offer that sets the flag bars
// rerolls straight away.
bool RiftBoonPicker::rerolls_barred() const {
    const RunModifiers* mods = level_ ? level_->battle().run_mods() : nullptr;
    return mods && mods->flag("economy.no_reroll");
}

// Brings the purse, the cards and the reroll button in line with the current state without
// rebuilding them, so it can be called after a change of any size.
void RiftBoonPicker::refresh() {
    if (closing_ || !level_) return;
    const int purse = level_->battle().gold();
    if (engine::Label* line = purse_.get()) line->set_text(fmt::format("Rift Shards:  {}", purse));
    bool all_taken = true;
    for (int i = 0; i < static_cast<int>(offer_.size()); ++i) {
        engine::PanelContainer* shown = card(i);
        engine::Button* button = buy_button(i);
        if (!shown || !button) continue;
        const Boon& boon = offer_[static_cast<std::size_t>(i)];
        if (taken(i)) {
            button->set_text("TAKEN");
            button->set_disabled(true);
            button->set_tooltip_text("");
            shown->set_modulate(engine::Color(0.7, 0.7, 0.7, 0.85));
            shown->add_theme_stylebox_override("panel",
                                               card_face(palette::RIFT_CARD_TAKEN, accent_of(boon, relic_accent_)));
            continue;
        }
        // The relic does not count, since a reroll never replaces it. With all rolled boons taken
        // and only the relic left, rerolling would change nothing and its button is disabled.
        if (i != relic_index_) all_taken = false;
        const int price = price_of(i);
        button->set_text(fmt::format("Buy  \u00b7  {} shards", price));
        // A purse equal to the price is enough. With 90 shards and a price of 120 the button is
        // disabled and its tooltip asks for 30 more.
        button->set_disabled(purse < price);
        button->set_tooltip_text(purse < price ? fmt::format("Need {} more shards", price - purse) : "");
    }
    if (engine::Button* again = reroll_.get()) {
        const int price = balance::rift_reroll_price(wave_, rerolls_);
        const bool barred = rerolls_barred();
        again->set_text(barred ? std::string("No Rerolls") : fmt::format("Reroll  \u00b7  {} shards", price));
        again->set_disabled(barred || purse < price || all_taken);
    }
}

// Searches in offer order, so the relic comes up only after the rolled boons; Continue takes the
// focus once everything is taken.
engine::Button* RiftBoonPicker::focus_after_buy() const {
    for (int i = 0; i < static_cast<int>(offer_.size()); ++i)
        if (!taken(i)) return buy_button(i);
    return continue_.get();
}

void RiftBoonPicker::buy(int index) {
    if (closing_ || !level_ || index < 0 || index >= static_cast<int>(offer_.size()) || taken(index)) return;
    Battle& battle = level_->battle();
    // Payment comes first and can fail, in which case nothing is marked or applied and only the
    // display is brought up to date.
    if (!battle.spend_gold(price_of(index))) {
        refresh();
        return;
    }
    taken_[static_cast<std::size_t>(index)] = true;
    if (RunModifiers* mods = battle.run_mods()) mods->apply_boon(offer_[static_cast<std::size_t>(index)].record());
    // Needed even if the payment already caused a refresh through gold_changed: the taken flag and
    // the modifiers changed after the payment.
    refresh();
    if (engine::Button* next = focus_after_buy()) next->grab_focus();
}

void RiftBoonPicker::reroll() {
    if (closing_ || !level_ || !rng_ || rerolls_barred()) return;
    Battle& battle = level_->battle();
    if (!battle.spend_gold(balance::rift_reroll_price(wave_, rerolls_))) {
        refresh();
        return;
    }
    // Counted only after payment, so the first reroll is priced with 0 earlier ones and the second
    // with 1.
    ++rerolls_;
    int slots = 0;
    std::vector<std::string> exclude;
    for (int i = 0; i < static_cast<int>(offer_.size()); ++i) {
        if (i == relic_index_) continue;
        // Taken cards are counted here too, so the roll may return more boons than there are open
        // slots; the surplus is not used.
        ++slots;
        if (taken(i)) exclude.push_back(offer_[static_cast<std::size_t>(i)].id);
    }
    const std::vector<const Boon*> fresh = rift_boon_data::roll(battle.run_mods(), wave_, *rng_, slots, exclude);
    std::size_t next = 0;
    // Fills only the open slots, in order. With A, B, C and a relic, B taken and X, Y rolled, the
    // offer becomes X, B, Y and the relic. If the roll runs short, the remaining slots keep their
    // old boons.
    for (int i = 0; i < static_cast<int>(offer_.size()) && next < fresh.size(); ++i)
        if (i != relic_index_ && !taken(i)) offer_[static_cast<std::size_t>(i)] = *fresh[next++];
    build_cards();
    refresh();
}

void RiftBoonPicker::open_ledger() {
    if (closing_ || !level_) return;
    // Passes the button that opens the ledger, as the control for the focus to return to.
    level_->open_boon_ledger(your_boons_.get());
}

void RiftBoonPicker::unhandled_input(engine::InputEvent& ev) {
    const auto* key = ev.as<engine::KeyEvent>();
    if (!key || !key->pressed || key->echo || closing_ || !level_) return;
    const std::int32_t code = key->keycode;
    const bool ours = code == SDLK_b || (code >= SDLK_1 && code <= SDLK_5) || code == SDLK_r || code == SDLK_RETURN ||
                      code == SDLK_KP_ENTER || code == SDLK_ESCAPE;
    // While the ledger is open the keys are left unhandled here, so Escape does not also dismiss
    // the offer beneath it.
    if (!ours || level_->boon_ledger()) return;
    // Marked handled before acting, so one of these keys goes no further even when it does
    // nothing, such as 5 with three cards.
    ev.set_handled();
    if (code == SDLK_b) {
        open_ledger();
    } else if (code >= SDLK_1 && code <= SDLK_5) {
        // The digit codes are consecutive, so key 3 gives index 2, the card marked [3].
        const int index = static_cast<int>(code - SDLK_1);
        if (engine::Button* button = buy_button(index); button && !button->disabled()) buy(index);
    } else if (code == SDLK_r) {
        if (engine::Button* again = reroll_.get(); again && !again->disabled()) reroll();
    } else {
        dismiss();
    }
}

void RiftBoonPicker::dismiss() {
    if (closing_) return;
    // Set before the signal goes out, so a listener that calls back into dismiss finds it already
    // closing. The pause is also released first, so listeners run without this picker's hold.
    closing_ = true;
    hold_.release();
    closed.emit();
    queue_free();
}

}  // namespace game
