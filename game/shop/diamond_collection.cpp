/*
 * Turns the shop's pack list into a column of selectable entries and a showcase that follows the
 * selection. build must run first: it copies the packs into entries_, decides the royal id and the
 * compact layout, and only then creates the controls, whose texts and pictures depend on both. A
 * selection goes through select_pack, which rewrites the showcase, starts the fade, resets the
 * royal timer and ends in refresh_purchase. process runs the fade, and a purchase press goes to
 * the host.
 */
#include "game/shop/diamond_collection.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_draw.h"
#include "game/kit/field_guide_style.h"
#include "game/services/payment_provider.h"
#include "game/services/settings_manager.h"
#include "game/services/shop_manager.h"
#include "game/shop/diamond_store_host.h"
#include "game/shop/royal_offer_frame.h"

namespace game {

using engine::Color;
using Host = DiamondStoreHost;

// ---- one pack's picture ------------------------------------------------------------

DiamondPackArt::DiamondPackArt(std::string name, double phase) : engine::Control(std::move(name)), phase_(phase) {
    // In a selector the picture is a child of the button, so the pointer has to pass through it
    // for the button to be hovered and pressed.
    set_mouse_filter(engine::MouseFilter::Ignore);
}

void DiamondPackArt::on_enter_tree() {
    engine::Control::on_enter_tree();
    // The material exists only from here on. A show call made earlier has stored its values in the
    // members, and the push below delivers them.
    material_ = engine::material_for(*this, Host::DIAMOND_FX);
    push_params();
}

void DiamondPackArt::show(std::string art, bool is_tv, double abundance) {
    art_ = std::move(art);
    is_tv_ = is_tv;
    abundance_ = abundance;
    push_params();
    queue_redraw();
}

void DiamondPackArt::push_params() {
    if (!material_) return;
    material_->set("transparent_matte", true);
    material_->set("art_zoom", 1.0);
    material_->set("abundance", abundance_);
    material_->set("is_tv", is_tv_);
    material_->set("phase", phase_);
}

// Scales by the smaller of the two ratios, so the whole picture stays inside. A 600x600 texture in
// a 300x200 control gives ratios 0.5 and 0.333, is shown at 200x200 and lands at (50, 0). A
// texture without width or height yields an empty rectangle instead of a division by zero.
engine::Rect2 DiamondPackArt::fitted(engine::Vec2 texture_size) const {
    if (texture_size.x <= 0 || texture_size.y <= 0) return {};
    const double k = std::min(size().x / texture_size.x, size().y / texture_size.y);
    const engine::Vec2 shown = texture_size * std::max(0.0, k);
    return {(size() - shown) * 0.5, shown};
}

void DiamondPackArt::draw(engine::Canvas& canvas) {
    const engine::TexturePtr picture = engine::ui_texture(*this, art_);
    if (!picture) return;
    if (!picture->mipmaps()) picture->set_mipmaps(true);
    canvas.set_material(material_);
    canvas.draw_texture_rect(picture, fitted(picture->size()));
    canvas.set_material(nullptr);
}

// ---- the browser -----------------------------------------------------------------

DiamondCollection::DiamondCollection() : engine::Control("DiamondCollection") {
    set_h_size_flags(engine::size_flags::EXPAND_FILL);
    set_v_size_flags(engine::size_flags::EXPAND_FILL);
    set_custom_minimum_size({0, 620});
    set_processing(true);
}

int DiamondCollection::row_of(std::string_view id) {
    for (std::size_t i = 0; i < TITLES.size(); ++i)
        if (TITLES[i].id == id) return static_cast<int>(i);
    return -1;
}

// The pointer leads into entries_, which only build fills, so it stays valid once build has filled
// the list. An unknown id gives null.
const DiamondCollection::Entry* DiamondCollection::entry(std::string_view id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

std::string DiamondCollection::title_of(const Entry& e) const {
    // The royal test comes before the table because the Steam royal pack is diamonds_14000, whose
    // own row reads DIAMOND VAULT. An id without a row shows as itself.
    if (e.id == royal_) return std::string(ROYAL_TITLE);
    const int row = row_of(e.id);
    return row < 0 ? e.id : std::string(TITLES[static_cast<std::size_t>(row)].title);
}

std::string DiamondCollection::price_text(const Entry& e) {
    return e.id == REWARDED_AD ? std::string("Watch a rewarded ad") : fmt::format("${} USD", e.price_usd);
}

std::string DiamondCollection::quantity_line(const Entry& e) const {
    std::string line = Host::group_digits(e.diamonds) + " DIAMONDS";
    // The compact layout hides the separate price label, so the price joins this line: 6000
    // diamonds at a price of 50 read 6,000 DIAMONDS · $50. The ad is left out because its stored
    // price is 0.
    if (compact_ && e.id != REWARDED_AD) line += fmt::format("  ·  ${}", e.price_usd);
    return line;
}

// The royal pack borrows ROYAL_ART whatever its own id, so diamonds_14000 on Steam shows the
// diamonds_90000 picture.
std::string DiamondCollection::art_of(std::string_view id) const {
    return Host::diamond_art(id == royal_ ? ROYAL_ART : id);
}

double DiamondCollection::abundance_of(std::string_view id) const { return id == royal_ ? ROYAL_ABUNDANCE : ABUNDANCE; }

engine::Button* DiamondCollection::selector(std::string_view id) const {
    const auto it = selectors_.find(id);
    return it == selectors_.end() ? nullptr : it->second.button;
}
DiamondPackArt* DiamondCollection::selector_art(std::string_view id) const {
    const auto it = selectors_.find(id);
    return it == selectors_.end() ? nullptr : it->second.art;
}
engine::Label* DiamondCollection::selector_quantity(std::string_view id) const {
    const auto it = selectors_.find(id);
    return it == selectors_.end() ? nullptr : it->second.quantity;
}
engine::Label* DiamondCollection::selector_price(std::string_view id) const {
    const auto it = selectors_.find(id);
    return it == selectors_.end() ? nullptr : it->second.price;
}

void DiamondCollection::build(DiamondStoreHost& host) {
    if (host_) return;
    host_ = &host;
    const ShopManager* shop = host.store();
    const bool steam = shop && shop->uses_steam_shop();
    // Set before any control is made, because titles, pictures, abundance and the selector handed
    // to the host all compare against royal_.
    royal_ = std::string(steam ? STEAM_ROYAL : ROYAL);
    selected_ = royal_;
    if (shop && shop->uses_mobile_shop()) entries_.push_back({std::string(REWARDED_AD), REWARDED_AD_DIAMONDS, 0});
    // Without a shop the catalogue still fills, from the non-Steam pack list, since steam is false
    // when shop is null.
    for (const shop::DiamondPack* pack : shop ? shop->offered_packs() : ShopManager::packs_for(steam))
        entries_.push_back({std::string(pack->id), pack->diamonds, pack->price_usd});
    // Counts the ad too: the ad and four packs make five entries, which is more than
    // COMPACT_AFTER. It must be known before the builders run, as heights, font sizes and the
    // royal frame depend on it.
    compact_ = entries_.size() > COMPACT_AFTER;

    build_choices();
    build_showcase();
    build_restore_toggle();
    // Emptied so that select_pack sees a change and also runs its fade and royal timer steps for
    // the first selection.
    selected_.clear();
    select_pack(royal_);
}

void DiamondCollection::build_choices() {
    auto& choices = add_child<engine::VBoxContainer>("Choices");
    Host::place(choices, 0.0, 0.015, 0.39, 0.985);
    choices.add_theme_constant_override("separation", compact_ ? 8 : 14);
    const auto face = [](Color fill, Color border) {
        auto b = Host::box(fill, border, 12);
        return b;
    };
    for (const Entry& e : entries_) {
        auto& button = choices.add_child<engine::Button>("", "Select_" + e.id);
        button.set_toggle_mode(true);
        button.set_button_group(&group_);
        button.set_v_size_flags(engine::size_flags::EXPAND_FILL);
        button.set_custom_minimum_size({0, compact_ ? COMPACT_HEIGHT : TALL_HEIGHT});
        button.set_tooltip_text(
            fmt::format("{} — {} diamonds — {}", title_of(e), Host::group_digits(e.diamonds), price_text(e)));
        button.add_theme_stylebox_override("normal", face(Color{0.025, 0.036, 0.041, 0.91}, Color::hex(0x756247)));
        button.add_theme_stylebox_override("hover", face(Color{0.085, 0.1, 0.105, 0.96}, Color::hex(0xd4b77e)));
        button.add_theme_stylebox_override("pressed", face(Color{0.13, 0.1, 0.055, 0.94}, Color::hex(0xedc773)));
        button.add_theme_stylebox_override("hover_pressed", face(Color{0.17, 0.13, 0.07, 0.97}, Color::hex(0xffe0a0)));
        button.add_theme_stylebox_override("focus", face(Color{0, 0, 0, 0}, Color::hex(0xfff1c9)));
        button.pressed.connect([this, id = e.id] { select_pack(id); }, this);

        Selector made;
        made.button = &button;
        // The phase follows the title row: diamonds_6000 is row 3 and gets 3 x 1.37 = 4.11. An id
        // without a row gets 0 rather than a negative phase.
        made.art = &button.add_child<DiamondPackArt>("Picture", PHASE_STEP * std::max(0, row_of(e.id)));
        Host::place(*made.art, 0.015, 0.07, 0.365, 0.93);
        made.art->show(art_of(e.id), e.id == REWARDED_AD, abundance_of(e.id));

        auto& text = button.add_child<engine::VBoxContainer>("Text");
        Host::place(text, 0.39, 0.05, 0.98, 0.95);
        text.add_theme_constant_override("separation", 4);
        text.set_alignment(engine::BoxAlignment::Center);
        text.set_mouse_filter(engine::MouseFilter::Ignore);
        auto& title = Host::label(text, "Title", title_of(e), 21, Color::hex(0xd1b57a));
        made.quantity = &Host::label(text, "Quantity", quantity_line(e), compact_ ? 24 : 30, Color::hex(0xa8e8ef));
        made.price = &Host::label(text, "Price", price_text(e), 27, Color::hex(0xf2dfb9));
        made.price->set_visible(!compact_);
        for (engine::Label* l : {&title, made.quantity, made.price}) {
            l->set_horizontal_alignment(engine::HAlign::Center);
            l->set_mouse_filter(engine::MouseFilter::Ignore);
        }
        if (e.id == royal_) host_->set_royal_offer(&button);
        selectors_[e.id] = made;
    }
}

void DiamondCollection::build_showcase() {
    auto& showcase = add_child<engine::Control>("Showcase");
    Host::place(showcase, 0.42, 0.0, 1.0, 1.0);
    showcase.set_mouse_filter(engine::MouseFilter::Ignore);
    title_ = &Host::label(showcase, "Title", "", 52, Color::hex(0xffe4ad));
    Host::place(*title_, 0.01, 0.01, 0.99, 0.1);
    title_->set_horizontal_alignment(engine::HAlign::Center);
    title_->set_vertical_alignment(engine::VAlign::Center);
    auto& rule = showcase.add_child<engine::ColorRect>(Color::hex(0xb5955e), "Rule");
    Host::place(rule, 0.3, 0.115, 0.7, 0.125);
    rule.set_mouse_filter(engine::MouseFilter::Ignore);

    const Entry* royal = entry(royal_);
    artwork_ = &showcase.add_child<DiamondPackArt>("Artwork", PHASE_STEP * std::max(0, row_of(royal ? royal->id : "")));
    Host::place(*artwork_, 0.0, 0.14, 1.0, 0.75);
    if (compact_) {
        frame_ = &showcase.add_child<RoyalOfferFrame>();
        Host::place(*frame_, 0.0, 0.14, 1.0, 0.75);
    }
    amount_ = &Host::label(showcase, "Amount", "", 40, Color::hex(0xffe7b7));
    Host::place(*amount_, 0.0, 0.755, 1.0, 0.83);
    amount_->add_theme_color_override("font_shadow_color", Color::black());
    price_ = &Host::label(showcase, "Price", "", 28, Color::hex(0xf2dfb9));
    Host::place(*price_, 0.0, 0.83, 1.0, 0.885);
    for (engine::Label* l : {amount_, price_}) {
        l->set_horizontal_alignment(engine::HAlign::Center);
        l->set_vertical_alignment(engine::VAlign::Center);
    }
    purchase_ = &showcase.add_child<engine::Button>("", "PurchaseSelected");
    field_guide_style::art_button(*purchase_, "royal_plate", 30);
    Host::place(*purchase_, 0.22, 0.9, 0.78, 1.0);
    purchase_->pressed.connect([this] { on_purchase(); }, this);
}

void DiamondCollection::build_restore_toggle() {
    engine::Control* footer = host_->footer();
    if (!footer) return;
    restore_toggle_ = &footer->add_child<engine::Button>(std::string(RESTORE_CAPTION), "RestorePurchaseToggle");
    field_guide_style::art_button(*restore_toggle_, "ledger", 26);
    // child_count already includes the new toggle. With two older children it is 3 and the toggle
    // moves to index 1; in an otherwise empty footer it is 1 and the index becomes 0.
    footer->move_child(*restore_toggle_, std::min<int>(1, static_cast<int>(footer->child_count()) - 1));
    restore_toggle_->pressed.connect(
        [this] {
            restore_expanded_ = !restore_expanded_;
            // The flag flips before the redraw so the host can read the new state, and the focus
            // comes after it so that the order bar is up to date when its field takes the focus.
            host_->refresh_store();
            if (restore_expanded_)
                if (engine::LineEdit* field = host_->order_code_field()) field->grab_focus();
        },
        this);
}

void DiamondCollection::select_pack(const std::string& id) {
    const Entry* e = entry(id);
    if (!e || !selector(id)) return;
    // Compared before selected_ is overwritten. Choosing the current pack again refreshes the
    // texts but neither restarts the fade nor touches the royal timer and voice.
    const bool changed = selected_ != id;
    selected_ = id;
    for (auto& [key, s] : selectors_) s.button->set_pressed(key == id, false);
    title_->set_text(title_of(*e));
    amount_->set_text(Host::group_digits(e->diamonds) + " DIAMONDS");
    price_->set_text(price_text(*e));
    artwork_->show(art_of(id), id == REWARDED_AD, abundance_of(id));
    if (frame_) frame_->set_visible(id == royal_);
    if (changed && host_) {
        const bool motion = SettingsManager::effects_in(*this).motion;
        fade_left_ = motion ? FADE_SEC : 0.0;
        // With motion off the picture goes straight to full opacity, which also ends a fade that
        // was still under way.
        artwork_->set_modulate(Color{1, 1, 1, motion ? FADE_FROM : 1.0});
        host_->stop_royal_timer();
        host_->stop_royal_voice();
        // The timer was stopped just above whatever was chosen; it starts again only for the royal
        // pack and only while the diamond tab shows.
        if (id == royal_ && host_->showing_diamonds()) host_->start_royal_timer();
    }
    refresh_purchase();
}

void DiamondCollection::process(double dt_sec) {
    if (fade_left_ <= 0 || !artwork_) return;
    fade_left_ = std::max(0.0, fade_left_ - dt_sec);
    // Opacity rises linearly from FADE_FROM to 1. With 0.09 seconds left, done is 0.5 and the
    // opacity is 0.35 + 0.65 x 0.5 = 0.675. The clamp above makes the last step end at 1 however
    // long the frame was.
    const double done = 1.0 - fade_left_ / FADE_SEC;
    artwork_->set_modulate(Color{1, 1, 1, FADE_FROM + (1.0 - FADE_FROM) * done});
}

DiamondCollection::Wording DiamondCollection::wording(std::string_view selected, bool order_open, bool can_sell,
                                                      int price_usd, std::string_view checkout_hint) {
    // The ad comes first because no payment state can make it purchasable. An open order outranks
    // a missing seller, so the player is told to finish it. Only the last case enables the button.
    if (selected == REWARDED_AD) return {false, std::string(AD_CAPTION), std::string(AD_TOOLTIP)};
    if (order_open) return {false, std::string(OPEN_CAPTION), std::string(OPEN_TOOLTIP)};
    if (!can_sell) return {false, std::string(NO_SELLER_CAPTION), std::string(NO_SELLER_TOOLTIP)};
    return {true, fmt::format("BUY FOR ${} USD", price_usd), std::string(checkout_hint)};
}

void DiamondCollection::refresh_purchase() {
    if (!purchase_ || !host_) return;
    const ShopManager* shop = host_->store();
    const Entry* e = entry(selected_);
    const bool can_sell = shop && shop->can_buy_packs();
    const PaymentProvider* provider = shop ? shop->payment_provider() : nullptr;
    const Wording w = wording(selected_, shop && shop->has_pending_purchase(), can_sell, e ? e->price_usd : 0,
                              can_sell && provider ? provider->checkout_hint() : std::string());
    purchase_->set_text(w.caption);
    purchase_->set_tooltip_text(w.tooltip);
    purchase_->set_disabled(!w.enabled);
}

void DiamondCollection::on_purchase() {
    if (!host_ || selected_ == REWARDED_AD || !entry(selected_)) return;
    host_->pack_pressed(selected_);
}

}  // namespace game
