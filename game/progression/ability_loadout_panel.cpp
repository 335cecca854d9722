/*
 * Builds the player's loadout as three columns: a belt of sheaths, a scroll with one row per
 * ability, and a reel that plays the ability being looked at. Everything is drawn from the
 * SkillManager's state at construction, and nothing here restyles a sheath or row afterwards;
 * presses go to the manager, and their result shows once the panel is built anew. Rows are kept in
 * a map for lookup and in a list for screen order. While nothing is pinned, process walks that
 * list to find the row under the pointer; a pin overrides the pointer until it is taken off.
 */
#include "game/progression/ability_loadout_panel.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/runtime_context.h"
#include "engine/io/content.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/kit/field_guide_style.h"
#include "game/progression/ability_reel.h"
#include "game/progression/skills_label.h"
#include "game/progression/skills_picture.h"
#include "game/services/skill_manager.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;
namespace look = skills_look;

// Pairs an ability's id with its picture. The extension matters: the callers of portrait_path tint
// an .svg with the panel's accent and pass white for anything else, so banana_barrage's .png keeps
// its own colours. An id left out of this table gets no picture and a warning from its row.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> PORTRAITS{{
    {"rallying_cry", "assets/abilities/icons/rallying_cry.svg"},
    {"vine_snare", "assets/abilities/icons/vine_snare.svg"},
    {"marked_prey", "assets/abilities/icons/marked_prey.svg"},
    {"banana_barrage", "assets/abilities/demonic-banana.png"},
    {"last_stand", "assets/abilities/icons/last_stand.svg"},
}};

constexpr Color STRAP = Color::hex(0x5a3a20);
constexpr Color STRAP_EDGE = Color::hex(0x2a170c);
constexpr Color STITCH{0xd9 / 255.0, 0xb2 / 255.0, 0x7a / 255.0, 0.35};
constexpr Color SHEATH_RIM_EMPTY = Color::hex(0x6d6258);
constexpr Color SHEATH_FILL = Color::hex(0x1a120c);
constexpr Color SHEATH_FILL_EMPTY = Color::hex(0x14100c);
constexpr Color EMPTY_TEXT = Color::hex(0x8d867b);
constexpr Color NUMBER = Color::hex(0xffe1a8);
constexpr Color NUMBER_OUTLINE = Color::hex(0x8a2a0a);
constexpr Color ROW_RIM = Color::hex(0x3a332e);
constexpr Color PIP_OFF = Color::hex(0x3e3933);
constexpr Color DISABLED_FACE = Color::hex(0x242222);
constexpr Color DISABLED_RIM = Color::hex(0x51493e);
constexpr Color FOCUS = Color::hex(0xfff0c8);

void pointing(engine::Control& c) {
    c.set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));
}

// Automatic translation is switched off here because most of these texts are names or are put
// together from values. The belt's note and the row descriptions set it back to Inherit.
SkillsLabel& text(engine::Control& parent, const std::string& name, const std::string& words, int size, Color color) {
    auto& label = parent.add_child<SkillsLabel>(words, name);
    look::text_look(label, size, color);
    label.set_auto_translate(engine::AutoTranslate::Disabled);
    return label;
}

// The train (filled) and equip (outline) buttons' looks.
void action_look(engine::Button& b, Color accent, bool filled) {
    const Color face = filled ? accent : look::INK;
    const Color hover = filled ? accent.lightened(0.14) : accent.darkened(0.78);
    b.add_theme_stylebox_override("normal", look::flat(face, accent.darkened(0.4), 1, 6, 6));
    b.add_theme_stylebox_override("hover", look::flat(hover, accent, 2, 6, 6));
    b.add_theme_stylebox_override("pressed", look::flat(accent.darkened(0.2), accent, 2, 6, 6));
    b.add_theme_stylebox_override("hover_pressed", look::flat(accent.darkened(0.2), accent, 2, 6, 6));
    b.add_theme_stylebox_override("disabled", look::flat(DISABLED_FACE, DISABLED_RIM, 1, 6, 6));
    // The focus ring is an outline only: with its centre undrawn, the face of the state the button
    // is in stays visible.
    auto ring = look::flat(Color::transparent(), FOCUS, 3, 6);
    ring->draw_center = false;
    b.add_theme_stylebox_override("focus", ring);
    const Color words = filled ? look::INK : look::CREAM;
    for (const char* role : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
        b.add_theme_color_override(role, words);
    b.add_theme_color_override("font_disabled_color", look::GREY);
    b.add_theme_font_size_override("font_size", 18);
    b.set_custom_minimum_size({170, 40});
    b.set_auto_translate(engine::AutoTranslate::Disabled);
    pointing(b);
}

// The leather strap behind the sheaths, stitched along both long edges.
class Strap : public engine::PanelContainer {
public:
    // The box starts with no border and then gets 5 on the left and right alone, so the strap has
    // dark edges down its length but none across its ends.
    Strap() : engine::PanelContainer("Strap") {
        auto box = look::flat(STRAP, STRAP_EDGE, 0, 8);
        box->border_width[static_cast<int>(engine::Side::Left)] = 5;
        box->border_width[static_cast<int>(engine::Side::Right)] = 5;
        box->shadow_size = 8;
        box->shadow_color = Color{0, 0, 0, 0.55};
        box->set_content_margin(engine::Side::Left, 14);
        box->set_content_margin(engine::Side::Right, 14);
        box->set_content_margin(engine::Side::Top, 18);
        box->set_content_margin(engine::Side::Bottom, 18);
        add_theme_stylebox_override("panel", box);
        set_custom_minimum_size({150, 0});
    }
    void draw(engine::Canvas& canvas) override {
        engine::PanelContainer::draw(canvas);
        const double h = size().y;
        for (const double x : {8.0, size().x - 8}) {
            for (double y = 10; y < h - 10; y += 22)
                canvas.draw_line({x, y}, {x, std::min(y + 10, h - 10)}, STITCH, 2.0, true);
        }
    }
};

// The corner radius is half of SLOT_SIZE, 112 / 2 = 56, which rounds the square button into a disc
// and follows any change to that size. The glow is a shadow in the given colour, used for filled
// sheaths but not for their focus and disabled boxes.
std::shared_ptr<engine::StyleBoxFlat> sheath_box(Color fill, Color rim, Color glow, bool glowing) {
    auto box = look::flat(fill, rim, 5, AbilityLoadoutPanel::SLOT_SIZE / 2);
    if (glowing) {
        box->shadow_color = Color{glow.r, glow.g, glow.b, 0.45};
        box->shadow_size = 10;
    }
    return box;
}

}  // namespace

// The manager is held by reference and the content by plain pointer, so both must outlive the
// panel. Content may be null, in which case no portraits are drawn.
AbilityLoadoutPanel::AbilityLoadoutPanel(SkillManager& skills, const engine::Content* content, Color accent)
    : engine::HBoxContainer("AbilityLoadoutPanel"), manager_(skills), content_(content), accent_(accent) {
    set_custom_minimum_size({0, MIN_HEIGHT});
    set_h_size_flags(engine::size_flags::EXPAND_FILL);
    add_theme_constant_override("separation", 24);
    set_mouse_filter(engine::MouseFilter::Pass);
    build();
}

AbilityLoadoutPanel::~AbilityLoadoutPanel() = default;

std::string AbilityLoadoutPanel::portrait_path(std::string_view id) {
    for (const auto& [ability, path] : PORTRAITS)
        if (ability == id) return std::string(path);
    return {};
}

// Takes the first line that applies: the present effect once a rank is trained, then the
// requirements, then the lack of points. The last two are recognised by the wording of
// upgrade_blocker's refusal, so a new wording there would leave the line empty; add_row relies on
// the same "Requires" prefix. Any other refusal, or none, gives an empty text.
std::string AbilityLoadoutPanel::status_text(const SkillManager& skills, const skills::SkillRecord& ability) {
    const int rank = skills.get_rank(ability.id);
    if (rank > 0) return "Current: " + SkillManager::describe_effect(ability, rank);
    const std::string refusal = skills.upgrade_blocker(ability.id);
    if (refusal.starts_with("Requires")) {
        std::string needs = "Needs: ";
        for (std::size_t i = 0; i < ability.requires_all.size(); ++i) {
            const skills::Requirement& need = ability.requires_all[i];
            if (i > 0) needs += ", ";
            needs += fmt::format("{} {}", skills.get_skill(need.id).name, need.rank);
        }
        return needs;
    }
    if (refusal == "Not enough points") return "Earn more stars to train";
    return {};
}

engine::Control* AbilityLoadoutPanel::row(std::string_view id) const {
    const auto at = rows_.find(id);
    return at == rows_.end() ? nullptr : at->second;
}

std::string AbilityLoadoutPanel::name_of(std::string_view id) const { return manager_.get_skill(id).name; }

void AbilityLoadoutPanel::build() {
    // The records come first, as build_scroll counts and walks them. The vector holds pointers
    // only, so the records must stay in place while the panel lives. The columns then stand from
    // left to right in the order they are added.
    skills_ = manager_.skills_for_tower(skills::SkillRecord::PLAYER_TREE);
    build_belt();
    build_scroll();
    reel_ = &add_child<AbilityReel>(accent_);
    // Puts the reel in its idle state. It has to follow the line that sets reel_, because show
    // does nothing while that is null.
    show("");
}

void AbilityLoadoutPanel::build_belt() {
    auto& belt = add_child<engine::VBoxContainer>("Belt");
    belt.set_custom_minimum_size({BELT_WIDTH, 0});
    belt.add_theme_constant_override("separation", 8);
    belt.set_mouse_filter(engine::MouseFilter::Pass);
    auto& heading = text(belt, "Heading", "BATTLE LOADOUT", 22, accent_);
    heading.set_horizontal_alignment(engine::HAlign::Center);
    auto& note = text(belt, "Note",
                      "Three sheaths on the belt. Choose an ability on the scroll to seat it; press a sheath to "
                      "empty it.",
                      17, look::MUTED);
    note.set_horizontal_alignment(engine::HAlign::Center);
    note.wrap();
    note.set_auto_translate(engine::AutoTranslate::Inherit);

    auto& strap = belt.add_child<Strap>();
    strap.set_h_size_flags(engine::size_flags::SHRINK_CENTER);
    strap.set_v_size_flags(engine::size_flags::EXPAND_FILL);
    auto& sheaths = strap.add_child<engine::VBoxContainer>("Sheaths");
    sheaths.add_theme_constant_override("separation", 34);
    sheaths.set_alignment(engine::BoxAlignment::Center);

    const engine::Content* content = content_;
    // n counts from 1, since it is also the node's name and the number shown, so its ability is at
    // n - 1. With two abilities equipped, sheaths 1 and 2 are filled and the others empty.
    for (std::size_t n = 1; n <= SkillManager::MAX_EQUIPPED; ++n) {
        auto& sheath = sheaths.add_child<engine::Button>("", fmt::format("Sheath_{}", n));
        sheath.set_custom_minimum_size({SLOT_SIZE, SLOT_SIZE});
        sheath.set_h_size_flags(engine::size_flags::SHRINK_CENTER);
        sheath.set_focus_mode(engine::FocusMode::All);
        sheath.set_auto_translate(engine::AutoTranslate::Disabled);
        pointing(sheath);
        const bool filled = n <= manager_.equipped_abilities.size();
        const Color rim = filled ? accent_ : SHEATH_RIM_EMPTY;
        const Color fill = filled ? SHEATH_FILL : SHEATH_FILL_EMPTY;
        sheath.add_theme_stylebox_override("normal", sheath_box(fill, rim, accent_, filled));
        sheath.add_theme_stylebox_override("hover", sheath_box(fill, rim.lightened(0.2), accent_, filled));
        sheath.add_theme_stylebox_override("pressed", sheath_box(fill, rim.lightened(0.2), accent_, filled));
        sheath.add_theme_stylebox_override("disabled", sheath_box(fill, rim, accent_, false));
        auto ring = sheath_box(fill, rim.lightened(0.2), accent_, false);
        ring->draw_center = false;
        sheath.add_theme_stylebox_override("focus", ring);
        // An empty sheath is finished here: disabled, with a hint, and without a press handler.
        // Leaving early also keeps the read of equipped_abilities[n - 1] below within the list.
        if (!filled) {
            sheath.set_text("EMPTY");
            sheath.add_theme_font_size_override("font_size", 15);
            sheath.add_theme_color_override("font_disabled_color", EMPTY_TEXT);
            sheath.set_disabled(true);
            sheath.set_tooltip_text(std::string(EMPTY_TIP));
            continue;
        }
        const std::string id = manager_.equipped_abilities[n - 1];
        const std::string path = portrait_path(id);
        if (!path.empty() && content && content->exists(path))
            sheath.add_child<SkillsPicture>("Portrait", path, path.ends_with(".svg") ? accent_ : Color::white(), 82);
        sheath.set_tooltip_text(name_of(id) + " — press to take it off the belt");
        auto& number = text(sheath, "Number", std::to_string(n), 16, NUMBER);
        number.add_theme_color_override("font_outline_color", NUMBER_OUTLINE);
        number.add_theme_constant_override("outline_size", 6);
        number.set_position({14, 8});
        // The same call serves the row's equip button: for a seated ability it empties the sheath.
        // The handler holds its own copy of the id, as the list it came from changes.
        sheath.pressed.connect([this, id] { manager_.toggle_ability(id); }, this);
    }
}

void AbilityLoadoutPanel::build_scroll() {
    auto& panel = add_child<engine::PanelContainer>("Scroll");
    panel.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    panel.add_theme_stylebox_override("panel", look::flat(Color{0.06, 0.045, 0.035, 0.72}, ROW_RIM, 1, 10, 14));
    panel.set_mouse_filter(engine::MouseFilter::Pass);
    auto& list = panel.add_child<engine::VBoxContainer>("Rows");
    list.add_theme_constant_override("separation", 10);
    list.set_mouse_filter(engine::MouseFilter::Pass);
    text(list, "Heading", fmt::format("THE SCROLL · {} ABILITIES", skills_.size()), 20, accent_);
    for (const skills::SkillRecord* ability : skills_) add_row(list, *ability);
}

void AbilityLoadoutPanel::add_row(engine::Control& list, const skills::SkillRecord& ability) {
    const std::string& id = ability.id;
    const int rank = manager_.get_rank(id);
    const bool maxed = rank >= ability.max_rank;
    const std::string refusal = manager_.upgrade_blocker(id);
    // Locked means that a requirement is missing. Lacking points leaves this false, so the train
    // button then still shows its price, though it is disabled.
    const bool locked = refusal.starts_with("Requires");
    const auto& belt = manager_.equipped_abilities;
    const auto seat = std::find(belt.begin(), belt.end(), id);
    const bool equipped = seat != belt.end();

    auto& row = list.add_child<engine::PanelContainer>("Row_" + id);
    row.add_theme_stylebox_override("panel", equipped ? look::flat(Color{0.22, 0.14, 0.05, 0.35}, accent_, 2, 8, 10)
                                                      : look::flat(Color{0, 0, 0, 0.35}, ROW_RIM, 2, 8, 10));
    row.set_mouse_filter(engine::MouseFilter::Pass);
    // Dims only an untrained ability. One that has a rank but lacks a requirement for the next
    // keeps full strength, even though its train button reads LOCKED.
    if (rank == 0 && locked) row.set_modulate(Color{1, 1, 1, 0.6});
    // Both records are needed: rows_ finds a row by id but is sorted by it, while row_ids_ keeps
    // the order on screen for process.
    rows_[id] = &row;
    row_ids_.push_back(id);

    auto& line = row.add_child<engine::HBoxContainer>("Line");
    line.add_theme_constant_override("separation", 14);
    line.set_mouse_filter(engine::MouseFilter::Pass);

    auto& portrait = line.add_child<engine::Button>("", "Portrait_" + id);
    portrait.set_custom_minimum_size({ROW_PORTRAIT, ROW_PORTRAIT});
    portrait.set_v_size_flags(engine::size_flags::SHRINK_CENTER);
    portrait.set_focus_mode(engine::FocusMode::None);
    portrait.set_tooltip_text("Watch " + ability.name);
    pointing(portrait);
    // Mastery is tested first. For an ability with three ranks, 0 and 1 give the iron frame, 2
    // gives bronze and 3 the accent; where max_rank is 2, rank 2 already takes the accent.
    const Color frame = maxed ? accent_ : (rank == 2 ? look::BRONZE : look::IRON);
    auto rest = look::flat(look::INK, frame, 2, 8);
    if (maxed) {
        rest->shadow_color = Color{accent_.r, accent_.g, accent_.b, 0.4};
        rest->shadow_size = 6;
    }
    portrait.add_theme_stylebox_override("normal", rest);
    for (const char* lit : {"hover", "pressed", "hover_pressed"})
        portrait.add_theme_stylebox_override(lit, look::flat(look::INK, frame.lightened(0.25), 2, 8));
    const std::string path = portrait_path(id);
    const engine::Content* content = content_;
    // The row logs a missing picture, whether the id is not in the table or the file is not found,
    // and its button still works without one. The belt leaves its picture out without a log.
    if (path.empty() || !content || !content->exists(path))
        spdlog::warn("Ability portrait missing for {}: {}", id, path);
    else
        portrait.add_child<SkillsPicture>("Picture", path, path.ends_with(".svg") ? accent_ : Color::white(), 50);
    portrait.pressed.connect([this, id] { toggle_pin(id); }, this);

    auto& words = line.add_child<engine::VBoxContainer>("Text");
    words.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    words.add_theme_constant_override("separation", 4);
    words.set_mouse_filter(engine::MouseFilter::Pass);
    auto& title = words.add_child<engine::HBoxContainer>("Title");
    title.add_theme_constant_override("separation", 12);
    title.set_mouse_filter(engine::MouseFilter::Pass);
    text(title, "Name", ability.name, 24, look::CREAM);
    auto& ranks = text(title, "Rank", fmt::format("{} / {}", rank, ability.max_rank), 18, look::MUTED);
    ranks.set_v_size_flags(engine::size_flags::SHRINK_CENTER);
    auto& about = text(words, "Description", ability.description, 16, look::MUTED);
    about.wrap();
    about.set_auto_translate(engine::AutoTranslate::Inherit);

    auto& status = words.add_child<engine::HBoxContainer>("Status");
    status.add_theme_constant_override("separation", 5);
    status.set_mouse_filter(engine::MouseFilter::Pass);
    // One pip for each rank there is, lit up to the rank held: rank 2 of 3 lights Pip_1 and Pip_2.
    for (int pip = 0; pip < ability.max_rank; ++pip) {
        auto& mark = status.add_child<engine::Panel>(fmt::format("Pip_{}", pip + 1));
        mark.set_custom_minimum_size({30, 6});
        mark.set_v_size_flags(engine::size_flags::SHRINK_CENTER);
        mark.add_theme_stylebox_override("panel", look::flat(pip < rank ? accent_ : PIP_OFF, PIP_OFF, 0, 2));
        mark.set_mouse_filter(engine::MouseFilter::Ignore);
    }
    text(status, "StatusText", status_text(manager_, ability), 15, rank > 0 ? accent_ : look::MUTED);

    auto& actions = line.add_child<engine::VBoxContainer>("Actions");
    actions.add_theme_constant_override("separation", 6);
    actions.set_custom_minimum_size({170, 0});
    actions.set_alignment(engine::BoxAlignment::Center);
    actions.set_mouse_filter(engine::MouseFilter::Pass);

    // The price is shown only when the ability is neither mastered nor locked. A cost of 1 reads
    // "1 PT" and a cost of 2 "2 PTS".
    const int cost = manager_.next_cost(id);
    const std::string train_text =
        maxed ? "MASTERED" : (locked ? "LOCKED" : fmt::format("TRAIN · {} PT{}", cost, cost == 1 ? "" : "S"));
    auto& train = actions.add_child<engine::Button>(train_text, "Upgrade_" + id);
    action_look(train, accent_, true);
    train.set_focus_mode(engine::FocusMode::All);
    // Any refusal disables the button and becomes its tooltip, so the player reads the manager's
    // own reason.
    if (!refusal.empty()) {
        train.set_disabled(true);
        train.set_tooltip_text(refusal);
    }
    train.pressed.connect([this, id] { manager_.upgrade(id); }, this);

    const bool full = belt.size() >= SkillManager::MAX_EQUIPPED;
    auto& equip = actions.add_child<engine::Button>("", "Equip_" + id);
    action_look(equip, accent_, false);
    equip.set_focus_mode(engine::FocusMode::All);
    if (equipped) {
        equip.set_text(fmt::format("IN SHEATH {}", seat - belt.begin() + 1));
        equip.set_tooltip_text("On the belt — press to take it off");
    } else {
        equip.set_text("EQUIP");
        equip.set_tooltip_text(full ? std::string(BELT_FULL) : std::string("Seat it in the first free sheath"));
    }
    // An untrained ability cannot be seated. A full belt blocks only abilities that are not on it;
    // a trained one that is seated stays pressable, since this button also takes it off.
    equip.set_disabled(rank == 0 || (!equipped && full));
    equip.pressed.connect([this, id] { manager_.toggle_ability(id); }, this);
}

// Pressing another portrait moves the pin. On unpinning, the reel falls back to hovered_id_, which
// stood still during the pin; the next process call corrects it if the pointer is elsewhere by
// then.
void AbilityLoadoutPanel::toggle_pin(const std::string& id) {
    pinned_id_ = pinned_id_ == id ? std::string() : id;
    show(pinned_id_.empty() ? hovered_id_ : pinned_id_);
}

void AbilityLoadoutPanel::show(const std::string& id) {
    if (!reel_) return;
    const std::string name = id.empty() ? std::string() : name_of(id);
    reel_->show(id, name);
}

// Compares the pointer's position with each row's rectangle instead of relying on enter and leave
// events, so resting on a button inside a row still counts as being on that row.
void AbilityLoadoutPanel::process(double dt_sec) {
    engine::HBoxContainer::process(dt_sec);
    if (!pinned_id_.empty()) return;
    const engine::Gui* ui = gui();
    if (!ui) return;
    const Vec2 pointer = ui->pointer_position();
    // Stays empty when the pointer is over no row, which sends the reel back to idle.
    std::string under;
    for (const std::string& id : row_ids_)
        if (const engine::Control* r = row(id); r && r->is_visible_in_tree() && r->global_rect().has_point(pointer)) {
            under = id;
            break;
        }
    // Without this test the reel would open and start the clip again on every frame.
    if (under == hovered_id_) return;
    hovered_id_ = under;
    show(hovered_id_);
}

}  // namespace game
