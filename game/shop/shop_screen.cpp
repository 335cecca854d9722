/*
 * Builds and runs the shop screen: a counter where supplies are bought with diamonds, a diamond
 * store with its order bar, and the voices and music that go with them. The node tree is made
 * once, on ready; after that the current tab, the selected item and the shop manager's state are
 * the shared facts, and the refresh functions derive texts, visibility and disabled states from
 * them. Button presses and the manager's signals change that state and then refresh. The music
 * deck belongs to the music manager, so its state is recorded before the shop's track replaces it
 * and put back when the screen leaves the tree.
 */
#include "game/shop/shop_screen.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <random>

#include "engine/audio/audio_player.h"
#include "engine/core/runtime_context.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/io/content.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/style_box.h"
#include "game/battle_ui/gold_purse.h"
#include "game/data/shop_items.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/terms_of_use.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/find_service.h"
#include "game/services/music_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/shop_manager.h"
#include "game/services/ui_sound_manager.h"
#include "game/shop/diamond_collection.h"
#include "game/shop/merchant_counter_item.h"
#include "game/shop/merchant_item_art.h"

namespace game {

namespace {

using engine::Color;

constexpr Color CREAM = Color::hex(0xffe4af);
constexpr Color GOLD = Color::hex(0xe1b675);
constexpr Color MUTED = Color::hex(0xaea28d);

engine::Label& line(engine::Node& parent, std::string name, std::string text, int size, Color colour) {
    return DiamondStoreHost::label(parent, std::move(name), std::move(text), size, colour);
}

// The order bar's faces: normal, hover, pressed, disabled, focus; cream text, muted when disabled.
void order_bar_button(engine::Button& button, double width) {
    button.add_theme_stylebox_override("normal", field_guide_style::box(Color::hex(0x542925), Color::hex(0xaa8050)));
    button.add_theme_stylebox_override("hover", field_guide_style::box(Color::hex(0x79382d), Color::hex(0xe1b675)));
    button.add_theme_stylebox_override("pressed", field_guide_style::box(Color::hex(0x351c1c), Color::hex(0xe1b675)));
    button.add_theme_stylebox_override("disabled", field_guide_style::box(Color::hex(0x252526), Color::hex(0x514a40)));
    // The fill has zero alpha, so this face contributes nothing but its cream border.
    button.add_theme_stylebox_override("focus", field_guide_style::box(Color{0, 0, 0, 0}, Color::hex(0xffe4af)));
    button.add_theme_color_override("font_color", CREAM);
    button.add_theme_color_override("font_hover_color", CREAM);
    button.add_theme_color_override("font_pressed_color", CREAM);
    button.add_theme_color_override("font_disabled_color", MUTED);
    button.add_theme_font_size_override("font_size", 24);
    button.set_custom_minimum_size({width, 56});
}

// Only the letters of an order code's alphabet and nothing past its length; what a paste
// brings besides (spaces, line breaks, control bytes) never reaches the orders.
std::string clean_code(std::string_view typed) {
    std::string code;
    for (char c : typed) {
        // Both letter cases pass and neither is folded, so "a1 B2" becomes "a1B2".
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        // Rejected characters do not count towards the limit, because the length is measured on
        // what has been kept. Once the limit is reached, further digits are dropped and the rest
        // of the code stands.
        if (hex && code.size() < static_cast<std::size_t>(ShopScreen::ORDER_CODE_MAX)) code.push_back(c);
    }
    return code;
}

// The collection room's fade: clear at the top to 76 % of the height, then darkening to black
// at 65 % by 89 % and 85 % at the bottom, so the footer reads over the floor.
class BackdropFade : public engine::Control {
public:
    // The fade covers the whole screen, so it must let the pointer through to what lies beneath
    // it.
    BackdropFade() : engine::Control("Fade") { set_mouse_filter(engine::MouseFilter::Ignore); }
    void draw(engine::Canvas& canvas) override {
        engine::Gradient fade;
        fade.stops = {{0.0, Color{0, 0, 0, 0}},
                      {0.76, Color{0, 0, 0, 0}},
                      {0.89, Color{0, 0, 0, 0.65}},
                      {1.0, Color{0, 0, 0, 0.85}}};
        // The gradient's start and end share x = 0 and span the full height, which makes it run
        // straight down; a stop at 0.76 therefore sits at 76 % of whatever height the control has.
        canvas.draw_linear_gradient({{0, 0}, size()}, {0, 0}, {0, size().y}, fade);
    }

protected:
    // The gradient's end point is taken from size() while drawing, so a new size needs a new
    // drawing.
    void on_resized() override { queue_redraw(); }
};

}  // namespace

std::string DiamondStoreHost::diamond_art(std::string_view id) {
    return "assets/shop/diamonds/" + std::string(id) + ".png";
}

// Takes the four edges as fractions of the parent's size. With every offset at zero the anchors
// alone decide the rectangle: left 0.49 and right 0.99 in a parent 1000 wide give 490 to 990, and
// the control follows the parent when it is resized.
void DiamondStoreHost::place(engine::Control& control, double left, double top, double right, double bottom) {
    control.set_anchor(engine::Side::Left, left);
    control.set_anchor(engine::Side::Top, top);
    control.set_anchor(engine::Side::Right, right);
    control.set_anchor(engine::Side::Bottom, bottom);
    for (engine::Side side : {engine::Side::Left, engine::Side::Top, engine::Side::Right, engine::Side::Bottom})
        control.set_offset(side, 0);
}

// Automatic translation is switched off, so the text appears exactly as it was passed. The
// returned reference is to a node owned by the parent and is valid as long as that node is.
engine::Label& DiamondStoreHost::label(engine::Node& parent, std::string name, std::string text, int size,
                                       Color colour) {
    auto& made = parent.add_child<engine::Label>(std::move(text), std::move(name));
    made.add_theme_font_size_override("font_size", size);
    made.add_theme_color_override("font_color", colour);
    made.set_auto_translate(engine::AutoTranslate::Disabled);
    return made;
}

std::shared_ptr<engine::StyleBoxFlat> DiamondStoreHost::box(Color fill, Color border, double margin) {
    auto face = field_guide_style::box(fill, border, 2, 5);
    face->set_content_margin_all(margin);
    return face;
}

// Groups the decimal digits in threes, counted from the right, and puts the sign back at the end
// so that it never takes part in the grouping.
std::string DiamondStoreHost::group_digits(long long value) {
    const bool negative = value < 0;
    // Negating the lowest long long would overflow, so one is added before the negation and given
    // back afterwards as unsigned. For -1234 this is 1233 + 1 = 1234; for the lowest value it is
    // the highest value plus one, which fits the unsigned type.
    std::string digits = std::to_string(negative ? -(value + 1) + 1ULL : static_cast<unsigned long long>(value));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the number of digits still to come, this one included,
        // is a multiple of three. With "1234567" that holds at i = 1 (six left) and i = 4 (three
        // left), giving "1,234,567"; i > 0 prevents a leading comma in "123".
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

// Returns a line index from 0 to 2 that differs from the one returned before, and remembers it for
// the next call.
int SellerLinePicker::next(const Random& random) {
    const auto draw = [&random](int n) {
        // An empty random function counts as a draw of 0, and a result outside the range is
        // clamped into it, so the index below stays valid whatever the caller supplied.
        const int r = random ? random(n) : 0;
        return std::clamp(r, 0, n - 1);
    };
    const int line = last_ ? (*last_ + 1 + draw(2)) % 3 : draw(3);
    last_ = line;
    return line;
}

// Sets up no more than the frame, the per-frame processing and the source of the seller's lines.
// The child nodes are made in build(), so their pointers must not be used before that.
ShopScreen::ShopScreen(const ScreenContext& context) : engine::Control(std::string(NAME)), Screen(*this, context) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_processing(true);
    seller_lines_ = &run_seller_lines();
    random_ = [](int n) {
        // The generator is static and so is seeded once and shared by every shop screen. The
        // distribution includes both of its ends, hence n - 1.
        static std::mt19937 engine{std::random_device{}()};
        return std::uniform_int_distribution<int>(0, n - 1)(engine);
    };
}

ShopScreen::~ShopScreen() = default;

// The picker is created at the first call and lasts for the rest of the run, so a new shop screen
// still knows which line was spoken last and does not repeat it.
SellerLinePicker& ShopScreen::run_seller_lines() {
    static SellerLinePicker picker;
    return picker;
}

void ShopScreen::use_seller_lines(SellerLinePicker& picker, SellerLinePicker::Random random) {
    seller_lines_ = &picker;
    random_ = std::move(random);
}

// Maps an item id to the sound played by its prop on the counter. An id without a case here still
// gets a sound, the default cue.
std::string_view ShopScreen::item_cue(std::string_view id) {
    if (id == "emergency_health") return "shop_potion";
    if (id == "area_freeze") return "shop_crystal";
    if (id == "dynamite") return "shop_bomb";
    if (id == "nuclear_bomb") return "shop_nuke";
    if (id == "freeze") return "shop_globe";
    return UISoundManager::DEFAULT_CUE;
}

// An id without a case here yields an empty view, which leaves the flavour label blank. The views
// point at string literals, so they stay valid after the call.
std::string_view ShopScreen::flavour_of(std::string_view id) {
    if (id == "emergency_health") return "A little life, bottled against the dark.";
    if (id == "area_freeze") return "Winter, wherever you need it.";
    if (id == "freeze") return "Make the whole battlefield hold its breath.";
    if (id == "dynamite") return "For problems that refuse to negotiate.";
    if (id == "nuclear_bomb") return "The last word. Handle with care.";
    return {};
}

// A balance equal to the cost is enough. refresh_item() disables the button by the same
// comparison, so the caption and the button's state have to change together.
std::string ShopScreen::buy_caption(long long balance, int cost) {
    return balance >= cost ? fmt::format("BUY  ·  {} DIAMONDS", cost) : std::string("NOT ENOUGH DIAMONDS");
}

std::string ShopScreen::buy_hint(long long balance, int cost) {
    if (balance >= cost) return "Keep in your satchel. Use during battle.";
    // With 30 diamonds and a cost of 100 this says 70. The subtraction is done in long long
    // because the balance is one, which also sets the type for max.
    return fmt::format("You need {} more diamonds.", std::max<long long>(0, cost - balance));
}

std::string ShopScreen::status_for(std::string_view state, std::string_view message, std::string_view open_code) {
    std::string text(message);
    // The code is added to pending messages alone, and not when the message already names it, so
    // the player never sees it twice. The test looks for the literal words "Order code", the same
    // capitals included, and must stay in step with the text appended below.
    if (state == "pending" && !open_code.empty() && text.find("Order code") == std::string::npos)
        text += fmt::format("  Order code: {}", open_code);
    return text;
}

// A linear search through the counter's props; null when no prop carries the id. The props are
// owned by the counter, not by the caller.
MerchantCounterItem* ShopScreen::prop(std::string_view id) const {
    for (MerchantCounterItem* p : props_)
        if (p->item_id == id) return p;
    return nullptr;
}

void ShopScreen::on_ready() {
    // The background pointer doubles as the mark that the screen has been built, so a second ready
    // does not add a second set of nodes or overwrite the remembered music.
    if (!background_) build();
}

// Creates the voices, the backgrounds and the layout, connects the manager and then shows the
// opening state. The order matters: refresh() touches controls from every build_ function, so all
// of them must have run before it.
void ShopScreen::build() {
    // This has to come before the shop's track starts, since the track replaces the deck's stream
    // and position.
    remember_music();
    play_shop_track();

    seller_voice_ = &add_child<engine::AudioPlayer>("SellerPurchaseAudio");
    welcome_voice_ = &add_child<engine::AudioPlayer>("ShopkeeperWelcome");
    royal_voice_ = &add_child<engine::AudioPlayer>("RoyalHoardHoverAudio");
    for (engine::AudioPlayer* voice : {seller_voice_, welcome_voice_, royal_voice_}) voice->set_bus("SFX");
    // The royal line is the same clip on each visit, so it is loaded once here and not at each
    // play. If the content or the clip is absent the player keeps no stream, and play_royal_line()
    // checks for that.
    if (const engine::Content* packaged = engine::context_of(*this).content)
        if (std::optional<engine::AudioStream> clip = load_packaged_audio(*packaged, std::string(ROYAL_LINE))) {
            royal_voice_->set_stream(std::move(*clip));
            if (MusicManager* music = context().music.get()) music->prepare_voice(*royal_voice_);
        }
    royal_timer_ = &add_child<engine::Timer>(ROYAL_DELAY_SEC, true);
    royal_timer_->set_name("RoyalHoardAutoplay");
    royal_timer_->timeout.connect([this] { play_royal_line(); }, this);
    // play_royal_line() gives up while another voice is playing, so a timer that ran out during
    // the welcome has produced nothing. Starting it again when the welcome ends gives the line
    // another chance, provided the diamond tab is still open.
    welcome_voice_->finished.connect(
        [this] {
            if (tab_ == Tab::Diamonds) start_royal_timer();
        },
        this);

    auto& background = add_child<engine::TextureRect>("Background");
    background.set_texture(std::string(MERCHANT_ROOM), {1920, 1080});
    background.set_stretch_mode(engine::TextureStretch::KeepAspectCovered);
    background.set_ignore_texture_size(true);
    background.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    background.set_mouse_filter(engine::MouseFilter::Ignore);
    background_ = &background;
    auto& backdrop = add_child<engine::Control>("DiamondBackdrop");
    backdrop.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    backdrop.set_mouse_filter(engine::MouseFilter::Ignore);
    backdrop_ = &backdrop;
    auto& room = backdrop.add_child<engine::TextureRect>("Room");
    room.set_texture(std::string(COLLECTION_ROOM), {1920, 1080});
    room.set_stretch_mode(engine::TextureStretch::KeepAspectCovered);
    room.set_ignore_texture_size(true);
    room.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    room.set_mouse_filter(engine::MouseFilter::Ignore);
    auto& fade = backdrop.add_child<BackdropFade>();
    fade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    auto& shade = add_child<engine::ColorRect>(Color{0, 0, 0, 0.12}, "Shade");
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    shade.set_mouse_filter(engine::MouseFilter::Ignore);
    shade_ = &shade;

    auto& margin = add_child<engine::MarginContainer>("Layout");
    margin.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    for (const auto& [side, px] :
         {std::pair{"margin_left", 40}, {"margin_right", 40}, {"margin_top", 20}, {"margin_bottom", 20}})
        margin.add_theme_constant_override(side, px);
    auto& content = margin.add_child<engine::VBoxContainer>("Content");
    content.add_theme_constant_override("separation", 12);
    content_ = &content;

    // The item store must precede the diamond store, which finds its place through merchant_.
    // Although built last, the grid and the empty label are moved up, giving the final order:
    // header, merchant, grid, empty label, order bar, refund notice, footer.
    build_header(content);
    build_item_store(content);
    build_order_bar(content);
    build_footer(content);
    build_diamond_store(content);

    add_child<EscapeBack>().back = [this] { request_back(); };
    fantasy_ui::polish_headings(*this);

    if (ShopManager* manager = shop()) {
        // The new balance passed by the signal is ignored; refresh() reads it from the manager
        // again, as it does for everything else it shows.
        manager->diamonds_changed.connect([this](long long) { refresh(); }, this);
        manager->inventory_changed.connect([this] { refresh_item(); }, this);
        manager->pack_purchase_updated.connect(
            [this](const std::string& state, const std::string& message) { on_pack_update(state, message); }, this);
        manager->payment_provider_changed.connect(
            [this] {
                if (tab_ == Tab::Diamonds) show_provider_status();
                refresh();
            },
            this);
    }
    // A request to open on the diamonds holds for one opening: it is read and cleared here, so the
    // next visit starts on the items again.
    const bool diamonds_first = shop() && shop()->open_on_diamond_tab;
    if (diamonds_first) shop()->open_on_diamond_tab = false;
    // The tab is assigned directly because select_tab() returns early when the tab does not change
    // and would then skip the status and the refresh that the first showing needs.
    tab_ = diamonds_first ? Tab::Diamonds : Tab::Items;
    refresh();
    show_switch_status();
    play_welcome();
    (tab_ == Tab::Items ? item_tab_ : diamond_tab_)->grab_focus();
    // select_tab() was not used for the first tab, so the timer it would have started is started
    // here.
    if (tab_ == Tab::Diamonds) start_royal_timer();
    if (TutorialManager* tips = context().tutorials.get())
        tips->tip_later("shop_diamonds", TipTarget::control(*diamond_tab_), std::string(DIAMONDS_TIP));
}

void ShopScreen::build_header(engine::Control& content) {
    auto& header = content.add_child<engine::HBoxContainer>("Header");
    header.set_custom_minimum_size({0, 72});
    auto& heading = header.add_child<engine::Control>("Heading");
    heading.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    heading.set_custom_minimum_size({0, 72});
    title_ = &heading.add_child<engine::Label>(std::string(ITEM_TITLE), "Title");
    fantasy_ui::heading(*title_, 52);
    title_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    title_->set_vertical_alignment(engine::VAlign::Center);
    title_->set_auto_translate(engine::AutoTranslate::Disabled);

    auto& tabs = header.add_child<engine::HBoxContainer>("ShopTabs");
    tabs.add_theme_constant_override("separation", 12);
    item_tab_ = &tabs.add_child<engine::Button>("ITEM STORE", "ItemTab");
    field_guide_style::art_button(*item_tab_, "strap", 26, true);
    diamond_tab_ = &tabs.add_child<engine::Button>("DIAMOND STORE", "DiamondTab");
    field_guide_style::art_button(*diamond_tab_, "gem_plaque", 26, true);
    for (engine::Button* button : {item_tab_, diamond_tab_}) {
        // Both tabs share one minimum size, as tall as the header itself, so switching between
        // them does not shift the layout.
        button->set_custom_minimum_size({280, 72});
        button->set_meta(std::string(UISoundManager::META_KEY), "cloth");
    }
    item_tab_->pressed.connect([this] { select_tab(Tab::Items); }, this);
    diamond_tab_->pressed.connect([this] { select_tab(Tab::Diamonds); }, this);

    // The diamond purse on the war banner hangs from the top right, over the header; the gap
    // keeps the header's content clear of it.
    auto& gap = header.add_child<engine::Control>("BannerGap");
    // The row is a child of the screen and not of the header, so the layout does not place it or
    // reserve room for it; the gap in the header does that instead.
    auto& row = add_child<engine::HBoxContainer>("Currencies");
    row.set_mouse_filter(engine::MouseFilter::Ignore);
    // Both side anchors are at the right edge with equal offsets, which gives the row no width of
    // its own. It grows towards the left from that point to the width its content needs, so a
    // longer balance never pushes it off the screen.
    row.set_anchor(engine::Side::Left, 1, true);
    row.set_anchor(engine::Side::Right, 1, true);
    row.set_offset(engine::Side::Left, -PURSE_RIGHT);
    row.set_offset(engine::Side::Right, -PURSE_RIGHT);
    row.set_offset(engine::Side::Top, -2);
    row.set_offset(engine::Side::Bottom, -2);
    row.set_h_grow(engine::GrowDirection::Begin);
    auto banner = std::make_unique<battle_ui::GoldPurse>("DiamondPurse");
    banner->show_diamonds = true;
    banner->shop = context().shop;
    banner->banner = true;
    // Pressing the purse goes through select_tab(), so it behaves just like the diamond tab's
    // button, voices and status included.
    banner->on_pressed = [this] { select_tab(Tab::Diamonds); };
    banner->press_hint = "Get diamonds";
    // The node's ownership passes to the row here; the stored pointer merely refers to it.
    purse_banner_ = &static_cast<battle_ui::GoldPurse&>(row.add_child_node(std::move(banner)));
    purse_ = purse_banner_->find<engine::Button>("PurseButton", false);
    row.set_scale({PURSE_SCALE, PURSE_SCALE});
    // Scaling happens around the pivot, so the pivot must sit on the right edge for that edge to
    // stay put. The layout does not see the scale, so the gap is given the scaled width: a row 400
    // wide at a scale of 0.5 would need a gap of 200.
    const auto pin = [&row, &gap] {
        row.set_pivot_offset({row.size().x, 0});
        gap.set_custom_minimum_size({PURSE_SCALE * row.size().x, 0});
    };
    // Run once for the current size, then again at each resize, since both the pivot and the gap
    // depend on the row's width.
    pin();
    row.resized.connect(pin, &row);
}

// Lays out the item tab by fractions of one control: the inspection plate at the right, the
// greeting at the left and the counter along the bottom. Labels that depend on the chosen item are
// created empty and filled by refresh_item().
void ShopScreen::build_item_store(engine::Control& content) {
    auto& merchant = content.add_child<engine::Control>("Merchant");
    merchant.set_v_size_flags(engine::size_flags::EXPAND_FILL);
    merchant.set_custom_minimum_size({0, 760});
    merchant_ = &merchant;

    // The plate that shows the chosen supply close up.
    auto& plate = merchant.add_child<engine::PanelContainer>("Inspection");
    plate.add_theme_stylebox_override("panel",
                                      field_guide_style::box(Color{0.065, 0.075, 0.071, 0.96}, Color::hex(0x997647)));
    place(plate, 0.49, 0.02, 0.99, 0.61);
    auto& plate_margin = plate.add_child<engine::MarginContainer>("Margin");
    for (const char* side : {"margin_left", "margin_right", "margin_top", "margin_bottom"})
        plate_margin.add_theme_constant_override(side, 28);
    auto& row = plate_margin.add_child<engine::HBoxContainer>("Row");
    row.add_theme_constant_override("separation", 28);
    auto& left = row.add_child<engine::VBoxContainer>("Left");
    line(left, "InspectHeading", "INSPECT SUPPLY", 22, GOLD);
    inspect_art_ = &left.add_child<MerchantItemArt>();
    inspect_art_->set_name("InspectArt");
    inspect_art_->set_custom_minimum_size({245, 245});
    inspect_art_->set_animated(true);
    inspect_price_ = &line(left, "InspectPrice", "", 26, CREAM);
    inspect_price_->set_horizontal_alignment(engine::HAlign::Center);

    auto& right = row.add_child<engine::VBoxContainer>("Right");
    right.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    right.add_theme_constant_override("separation", 8);
    line(right, "StockHeading", "TARNWICK'S STOCK", 20, GOLD);
    item_name_ = &line(right, "ItemName", "", 40, CREAM);
    fantasy_ui::heading(*item_name_, 40);
    auto& rule = right.add_child<engine::ColorRect>(Color::hex(0x997647), "Rule");
    rule.set_custom_minimum_size({0, 2});
    item_text_ = &line(right, "ItemDescription", "", 22, CREAM);
    item_text_->set_autowrap(engine::Autowrap::Word);
    owned_ = &line(right, "Owned", "", 22, GOLD);
    // The node's name carries the selected id and is renamed in refresh_item() with each
    // selection, so code that looks the button up by name must use the current item.
    buy_ = &right.add_child<engine::Button>("", "Buy_" + selected_);
    field_guide_style::art_button(*buy_, "coin_bar", 26);
    buy_->set_custom_minimum_size({0, 66});
    // The purchase is triggered when the button goes down, not when it is released.
    buy_->set_action_mode(engine::ActionMode::ButtonPress);
    buy_->pressed.connect([this] { buy_selected(); }, this);
    hint_ = &line(right, "BuyHint", "", 20, MUTED);

    auto& greeting = merchant.add_child<engine::VBoxContainer>("Greeting");
    place(greeting, 0.015, 0.5, 0.36, 0.62);
    auto& name = line(greeting, "Tarnwick", "TARNWICK", 36, GOLD);
    fantasy_ui::heading(name, 36);
    flavour_ = &line(greeting, "Flavour", "", 24, CREAM);
    flavour_->set_autowrap(engine::Autowrap::Word);

    auto& counter = merchant.add_child<engine::Control>("Counter");
    place(counter, 0.035, 0.63, 0.965, 1.0);
    for (std::size_t i = 0; i < shop::SHOP_ITEMS.size(); ++i) {
        const shop::ShopItem& item = shop::SHOP_ITEMS[i];
        auto made = std::make_unique<MerchantCounterItem>();
        made->item_id = std::string(item.id);
        made->price = item.cost;
        made->slot = static_cast<int>(i);
        auto& p = dynamic_cast<MerchantCounterItem&>(counter.add_child_node(std::move(made)));
        p.set_name("Select_" + std::string(item.id));
        // Five props in sixths of the counter, the row centred on it.
        const double sixth = 1.0 / 6.0;
        // Five items leave half a sixth free at either end: the first runs from 0.083 to 0.25 and
        // the last from 0.75 to 0.917. A sixth item would end at 1.083, beyond the counter, so the
        // divisor has to change with the number of items.
        const double from = (static_cast<double>(i) + 0.5) * sixth;
        place(p, from, 0.0, from + sixth, 1.0);
        p.set_tooltip_text(std::string(item.name));
        p.set_meta(std::string(UISoundManager::META_KEY), std::string(item_cue(item.id)));
        // The id is copied into the handler as a string of its own, so the handler does not depend
        // on the loop's variables.
        p.pressed.connect([this, id = std::string(item.id)] { select_item(id); }, this);
        props_.push_back(&p);
    }
}

// Requires build_item_store() to have run, because merchant_ gives the position. The grid is moved
// first and the label after it, since the label's place is computed from the grid's new index.
void ShopScreen::build_diamond_store(engine::Control& content) {
    // The grid that holds the store browser, placed after the merchant, the order bar just after it.
    auto& grid = content.add_child<engine::GridContainer>("ItemGrid");
    content.move_child(grid, merchant_->index_in_parent() + 1);
    grid.set_columns(1);
    grid.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    grid.set_v_size_flags(engine::size_flags::EXPAND_FILL);
    diamonds_ = &grid;
    auto& empty = line(content, "EmptyLabel", "", 22, MUTED);
    content.move_child(empty, grid.index_in_parent() + 1);
    empty.set_visible(false);
    collection_ = &grid.add_child<DiamondCollection>();
    collection_->build(*this);
}

// Both outcomes end in a refresh, because on_pack_update() refreshes too. A refused start, or one
// without a provider, leaves the status text as this function found it.
void ShopScreen::pack_pressed(const std::string& id) {
    ShopManager* manager = shop();
    if (!manager) return;
    if (manager->begin_pack_purchase(id) && manager->payment_provider())
        on_pack_update("pending", manager->payment_provider()->checkout_hint());
    else
        refresh();
}

void ShopScreen::build_order_bar(engine::Control& content) {
    auto& bar = content.add_child<engine::HBoxContainer>("PurchaseBar");
    bar.add_theme_constant_override("separation", 14);
    purchase_bar_ = &bar;
    auto& caption = line(bar, "OrderCodeLabel", "ORDER CODE", 24, GOLD);
    caption.set_vertical_alignment(engine::VAlign::Center);
    order_field_ = &bar.add_child<engine::LineEdit>("OrderCode");
    order_field_->set_max_length(ORDER_CODE_MAX);
    order_field_->set_placeholder(std::string(ORDER_PLACEHOLDER));
    order_field_->set_custom_minimum_size({620, 56});
    order_field_->add_theme_font_size_override("font_size", 24);
    order_field_->set_h_size_flags(engine::size_flags::EXPAND_FILL);
    // Enter in the field and the RESTORE button share one path, so a typed code is cleaned the
    // same way in both cases.
    order_field_->text_submitted.connect([this](const std::string&) { restore_typed_code(); }, this);
    restore_ = &bar.add_child<engine::Button>("RESTORE", "RestoreButton");
    order_bar_button(*restore_, 200);
    restore_->pressed.connect([this] { restore_typed_code(); }, this);
    cancel_ = &bar.add_child<engine::Button>("CANCEL PURCHASE", "CancelPurchaseButton");
    order_bar_button(*cancel_, 280);
    cancel_->pressed.connect(
        [this] {
            // The bar is refreshed even without a manager; in the usual case this hides CANCEL and
            // enables RESTORE once no order is open.
            if (ShopManager* m = shop()) m->cancel_pending_purchase();
            refresh_order_bar();
        },
        this);

    // The notice sits outside the order bar, so it can show on the diamond tab while the bar is
    // hidden.
    refund_notice_ = &line(content, "RefundNotice", std::string(REFUND_NOTICE), 24, Color::hex(0xeadbc1));
    refund_notice_->set_autowrap(engine::Autowrap::Word);
    refund_notice_->set_horizontal_alignment(engine::HAlign::Center);
}

void ShopScreen::build_footer(engine::Control& content) {
    auto& footer = content.add_child<engine::HBoxContainer>("Footer");
    footer_ = &footer;
    footer.add_theme_constant_override("separation", 24);
    status_ = &line(footer, "Status", "", 22, CREAM);
    status_->set_h_size_flags(engine::size_flags::EXPAND_FILL);
    status_->set_autowrap(engine::Autowrap::Word);
    status_->set_vertical_alignment(engine::VAlign::Center);
    // The terms (with the refund rules) open beside the shop, which hides until they close.
    terms_ = &static_cast<engine::Button&>(footer.add_child_node(TermsOfUse::make_button(*this, "TERMS & REFUNDS")));
    field_guide_style::art_button(*terms_, "scroll", 24);
    back_ = &footer.add_child<engine::Button>("Back", "BackButton");
    field_guide_style::plank_button(*back_, 26);
    back_->set_custom_minimum_size({260, 64});
    back_->set_meta(std::string(UISoundManager::META_KEY), "parchment");
    back_->pressed.connect([this] { request_back(); }, this);
}

void ShopScreen::select_tab(Tab tab) {
    // The buttons are set before the early return, so pressing the tab that is already open leaves
    // its button pressed instead of toggled off.
    item_tab_->set_pressed(tab == Tab::Items, false);
    diamond_tab_->set_pressed(tab == Tab::Diamonds, false);
    if (tab == tab_) return;
    tab_ = tab;
    if (tab == Tab::Items) {
        // Leaving the diamonds silences the royal line and its timer. The hover mark is cleared as
        // well, so coming back with the pointer already on the offer counts as a fresh entry.
        stop_royal_timer();
        stop_royal_voice();
        royal_hover_ = false;
    } else {
        start_royal_timer();
    }
    show_switch_status();
    refresh();
}

void ShopScreen::start_royal_timer() {
    if (royal_timer_) royal_timer_->start();
}

void ShopScreen::stop_royal_timer() {
    if (royal_timer_) royal_timer_->stop();
}

void ShopScreen::stop_royal_voice() {
    if (royal_voice_) royal_voice_->stop();
}

// Reached from the timer and from hovering. It speaks just when the royal pack is the selected
// one, the diamond tab is open and no shop voice is playing; a request that fails any of these is
// dropped, not queued.
void ShopScreen::play_royal_line() {
    if (!collection_ || collection_->selected_pack() != collection_->royal_pack()) return;
    if (tab_ != Tab::Diamonds) return;
    for (const engine::AudioPlayer* voice : {royal_voice_, welcome_voice_, seller_voice_})
        if (voice->playing()) return;
    // When hovering started the line, the timer may still be running; stopping it prevents the
    // line from being spoken a second time shortly after.
    stop_royal_timer();
    if (royal_voice_->stream()) royal_voice_->play();
}

bool ShopScreen::pointer_on_royal_offer() const {
    const engine::Gui* g = gui();
    if (!g || !royal_offer_ || !royal_offer_->is_visible_in_tree()) return false;
    const engine::Control* hovered = g->hovered();
    // The pointer may rest on a label or picture inside the offer, so its descendants count as the
    // offer too.
    return hovered && (hovered == royal_offer_ || royal_offer_->is_ancestor_of(*hovered));
}

void ShopScreen::process(double dt_sec) {
    engine::Control::process(dt_sec);
    // The shop's clicks chink like coins once it is the screen shown (the switcher makes it
    // current after it is built).
    if (!coin_family_ && tree() && tree()->current_scene() == this) {
        coin_family_ = true;
        if (auto* sounds = find_service<UISoundManager>(*this)) sounds->set_screen_family("coin");
    }
    // Processing is on from the constructor, so frames can arrive before build() has made the
    // voices.
    if (!royal_voice_) return;
    const bool over = tab_ == Tab::Diamonds && pointer_on_royal_offer();
    // The line starts when the pointer enters, not while it rests there. The hover is recorded
    // even if the line could not start, so the pointer has to leave and return for another try.
    if (over && !royal_hover_ && !royal_voice_->playing()) play_royal_line();
    royal_hover_ = over;
}

// Needs the collection to be built, which refresh_order_bar() relies on in turn.
engine::Button& ShopScreen::restore_toggle() const { return *collection_->restore_toggle(); }

// Sets the status line for the tab just opened. On the diamond tab the provider's note goes in
// first, so it remains when no order is open.
void ShopScreen::show_switch_status() {
    if (tab_ == Tab::Items) {
        status_->set_text(std::string(ITEM_STATUS));
        return;
    }
    show_provider_status();
    // An open order's reminder replaces the note at once, as a purchase update.
    const ShopManager* manager = shop();
    const PaymentProvider* provider = manager && manager->can_buy_packs() ? manager->payment_provider() : nullptr;
    // The format is a constant that is not checked at compile time, so its placeholders must match
    // the single argument. Going through on_pack_update() lets status_for() append the order's
    // code, and it also refreshes the screen.
    if (provider && manager->has_pending_purchase())
        on_pack_update("pending", fmt::format(fmt::runtime(OPEN_ORDER_STATUS), provider->checkout_hint()));
}

// A provider counts only while packs can be bought; otherwise the text for a missing seller is
// shown, even if a provider is set.
void ShopScreen::show_provider_status() {
    const ShopManager* manager = shop();
    const PaymentProvider* provider = manager && manager->can_buy_packs() ? manager->payment_provider() : nullptr;
    status_->set_text(provider ? provider->payment_note() : std::string(NO_SELLER_STATUS));
}

// Brings the whole screen in line with tab_ and the manager's state. It keeps no state of its own,
// so it may be called again at any time after build(), and anything set by hand on these controls
// is overwritten by the next call.
void ShopScreen::refresh() {
    const bool items = tab_ == Tab::Items;
    item_tab_->set_pressed(items, false);
    diamond_tab_->set_pressed(!items, false);
    title_->set_text(std::string(items ? ITEM_TITLE : DIAMOND_TITLE));
    background_->set_visible(items);
    backdrop_->set_visible(!items);
    // shade_ is stored under its base type; the cast is valid because build() creates it as a
    // ColorRect.
    static_cast<engine::ColorRect*>(shade_)->set_color(Color{0, 0, 0, items ? 0.08 : 0.12});
    content_->add_theme_constant_override("separation", items ? 24 : 12);
    merchant_->set_visible(items);
    diamonds_->set_visible(!items);
    refresh_item();
    refresh_order_bar();
    // The collection is refreshed on its own tab only; opening that tab calls refresh(), so it
    // catches up on changes made while it was hidden.
    if (!items) collection_->refresh_purchase();
}

void ShopScreen::refresh_item() {
    const shop::ShopItem* item = shop::find_item(selected_);
    // An unknown selection leaves the plate as it was.
    if (!item) return;
    const ShopManager* manager = shop();
    // Without a manager the balance counts as 0, so an item with a cost above zero shows as too
    // expensive and cannot be bought.
    const long long balance = manager ? manager->diamonds() : 0;
    inspect_art_->set_item_id(selected_);
    inspect_price_->set_text(fmt::format("{} DIAMONDS", item->cost));
    item_name_->set_text(std::string(item->name));
    item_text_->set_text(std::string(item->description));
    owned_->set_text(fmt::format("In your satchel: {}", manager ? manager->owned_count(selected_) : 0));
    buy_->set_name("Buy_" + selected_);
    buy_->set_text(buy_caption(balance, item->cost));
    buy_->set_disabled(balance < item->cost);
    hint_->set_text(buy_hint(balance, item->cost));
    flavour_->set_text(std::string(flavour_of(selected_)));
    // Every prop is updated, not just the chosen one, because the old selection must be cleared
    // and a purchase changes the owned count in the tooltip.
    for (MerchantCounterItem* p : props_) {
        p->set_selected(p->item_id == selected_);
        const shop::ShopItem* shown = shop::find_item(p->item_id);
        if (shown)
            p->set_tooltip_text(fmt::format("{} — {} diamonds\n{}\nOwned: {}", shown->name, shown->cost,
                                            shown->description, manager ? manager->owned_count(shown->id) : 0));
    }
}

void ShopScreen::refresh_order_bar() {
    const ShopManager* manager = shop();
    const bool diamonds = tab_ == Tab::Diamonds;
    const bool seller = manager && manager->can_buy_packs();
    const bool open_order = manager && manager->has_pending_purchase();
    restore_toggle().set_visible(diamonds);
    refund_notice_->set_visible(diamonds);
    // An open order shows the bar even when the restore section is folded, so that CANCEL stays
    // within reach. With the section unfolded and no order open, the same bar offers RESTORE and
    // hides CANCEL.
    purchase_bar_->set_visible(diamonds && seller && (collection_->restore_expanded() || open_order));
    restore_->set_disabled(open_order);
    cancel_->set_visible(open_order);
}

void ShopScreen::select_item(const std::string& id) {
    // An unknown id is ignored, so the selection moves only to items that exist.
    if (!shop::find_item(id)) return;
    selected_ = id;
    refresh_item();
}

void ShopScreen::buy_selected() {
    ShopManager* manager = shop();
    const shop::ShopItem* item = shop::find_item(selected_);
    if (!manager || !item) return;
    // The line starts before the outcome is known, and a failed purchase cuts it off. The welcome
    // and the royal line that it silenced are not resumed in that case.
    play_seller_line();
    if (!manager->purchase(selected_)) {
        seller_voice_->stop();
        status_->set_text(std::string(BUY_FAILED));
        refresh_item();
        return;
    }
    status_->set_text(fmt::format("{} added to your inventory.", item->name));
    refresh();
}

void ShopScreen::restore_typed_code() {
    ShopManager* manager = shop();
    if (!manager) return;
    const std::string code = clean_code(order_field_->text());
    // The field is rewritten only when cleaning changed something, so the player sees the code
    // that is really sent. An empty code is passed on as well, leaving the answer to the manager.
    if (code != order_field_->text()) order_field_->set_text(code);
    manager->restore_purchase(code);
    refresh_order_bar();
}

// Serves both the manager's purchase signal and this screen's own pending messages. The order's
// token is read from the manager at this moment, so the text matches the order open now.
void ShopScreen::on_pack_update(const std::string& state, const std::string& message) {
    const ShopManager* manager = shop();
    const std::string open_code =
        manager && manager->state.pending_purchase ? manager->state.pending_purchase->token : std::string();
    status_->set_text(status_for(state, message, open_code));
    // A paid order has used up its code, so the field is emptied; in other states the typed code
    // stays for another try.
    if (state == "paid") order_field_->set_text("");
    refresh();
}

// Returns true once playback has been started. On each failure it returns before touching the
// player, so the stream set earlier stays in place. The stream must be set before the voice is
// prepared, and both come before play.
bool ShopScreen::play_clip(engine::AudioPlayer& player, std::string_view file, double from_sec) {
    const engine::Content* content = engine::context_of(*this).content;
    const std::string path = std::string(VOICE_DIR) + std::string(file);
    if (!content || !content->exists(path)) return false;
    std::optional<engine::AudioStream> clip = load_packaged_audio(*content, path);
    if (!clip) return false;
    player.set_stream(std::move(*clip));
    if (MusicManager* music = context().music.get()) music->prepare_voice(player);
    player.play(from_sec);
    return true;
}

void ShopScreen::play_seller_line() {
    // The other voices are stopped first so that two lines never overlap. The timer is stopped
    // too, or the royal line could follow a moment later.
    welcome_voice_->stop();
    stop_royal_timer();
    stop_royal_voice();
    // The picker returns 0 to 2, so the table needs at least three lines. Each line names a file
    // and a starting second, which lets playback begin partway into a clip.
    const SellerLine& line = SELLER_LINES[seller_lines_->next(random_)];
    play_clip(*seller_voice_, line.file, line.start_sec);
}

void ShopScreen::play_welcome() {
    ShopManager* manager = shop();
    if (!manager) return;
    if (!manager->state.shop_intro_played) {
        // The introduction is marked as played only if its clip really started; with the clip
        // absent, the next visit tries again.
        if (play_clip(*welcome_voice_, FIRST_WELCOME, 0.0)) manager->mark_shop_intro_played();
        return;
    }
    // The remainder keeps the index within the three greetings even if the manager returned 3 or
    // more.
    play_clip(*welcome_voice_, WELCOMES[manager->take_shop_opener_index(3) % 3], 0.0);
}

// Puts the shop's track on the music manager's own player. If the manager, the content or the
// track is missing it returns before touching the deck, so the earlier music plays on.
void ShopScreen::play_shop_track() {
    MusicManager* music = context().music.get();
    const engine::Content* content = engine::context_of(*this).content;
    if (!music || !content) return;
    std::optional<engine::AudioStream> track = load_packaged_audio(*content, std::string(SHOP_TRACK));
    if (!track) return;
    track->set_loop(true);
    engine::AudioPlayer& deck = music->player();
    deck.set_stream(std::move(*track));
    // The deck may have been paused when the shop opened, and the new track must not inherit that.
    // remember_music() has already recorded the pause for later.
    deck.set_stream_paused(false);
    deck.play();
}

void ShopScreen::remember_music() {
    MusicManager* music = context().music.get();
    if (!music) return;
    const engine::AudioPlayer& deck = music->player();
    // The stream is copied, since the pointer refers to what the deck holds and the shop's track
    // is about to replace it. A deck without a stream leaves the copy empty, which restore_music()
    // takes to mean that nothing was loaded.
    if (const engine::AudioStream* stream = deck.stream()) deck_.stream = *stream;
    deck_.position = deck.playback_position_sec();
    deck_.playing = deck.playing();
    deck_.paused = deck.stream_paused();
}

void ShopScreen::restore_music() {
    // The restore happens once per screen; a second run would stop or rewind whatever the deck is
    // playing by then.
    if (music_restored_) return;
    music_restored_ = true;
    MusicManager* music = context().music.get();
    if (!music) return;
    engine::AudioPlayer& deck = music->player();
    // The shop's track is stopped even when there is no earlier stream to put back, so it never
    // outlasts the shop.
    deck.stop();
    if (!deck_.stream) return;
    deck.set_stream(*deck_.stream);
    // A paused deck is also started, because playing is what sets the position: music paused at 42
    // seconds is started there and paused at once. A deck that was neither playing nor paused gets
    // its stream back and stays silent.
    if (deck_.playing || deck_.paused) deck.play(deck_.position);
    if (deck_.paused) deck.set_stream_paused(true);
}

void ShopScreen::on_exit_tree() {
    // Without a build nothing was remembered, and restoring would stop music that the shop never
    // replaced.
    if (background_) restore_music();
    engine::Control::on_exit_tree();
}

void ShopScreen::on_back() {
    ScreenSwitcher* screens = context().screens.get();
    // When the shop is not the full screen, or there is no switcher to go back with, it closes
    // itself and no farewell is asked for.
    if (presentation() != Presentation::Full || !screens) {
        leave();
        return;
    }
    // The farewell is requested only after the switch has been accepted, so a refused one leaves
    // the player in the shop without a goodbye.
    if (screens->go_back_from(screen_name()).accepted()) {
        if (ShopManager* manager = shop()) manager->play_shop_farewell();
    }
}

// Each call of the factory makes a new screen. It holds the switcher by reference, so the switcher
// must still exist whenever the factory runs, and the context is read at that time, not at
// registration.
void register_shop_screen(ScreenSwitcher& screens) {
    screens.add_screen(std::string(ShopScreen::NAME),
                       [&screens] { return std::make_unique<ShopScreen>(screens.context()); });
}

}  // namespace game
