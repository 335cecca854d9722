/*
 * Draws one tower's talents as a tree in three lanes and turns presses into upgrades.
 * TalentTree::build() fetches the talents and makes a TalentButton for each, with its text,
 * tooltip and look; layout() then places them and works out the arrows from the finished
 * rectangles, and runs again on a resize. talent_state() turns a rank and the manager's refusal
 * into the state that decides both colours and wording. skills_ and nodes_ run in step, so an
 * index into one serves the other. Ranks are read in build() and layout(), not while drawing, so
 * new ranks show once the screen replaces the tree.
 */
#include "game/progression/talent_tree.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/runtime_context.h"
#include "engine/io/content.h"
#include "engine/render/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw.h"
#include "game/kit/field_guide_style.h"
#include "game/services/skill_manager.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;
namespace look = skills_look;

constexpr int NAME_SIZE = 24;
constexpr int LINE_SIZE = 18;
constexpr double TEXT_GAP = 14;
constexpr double RING_RADIUS = 36;
constexpr double MASTERED_RADIUS = 40;
constexpr int RING_SEGMENTS = 48;
constexpr double HEAD_LENGTH = 7.810249675906654;  // the length of (5, 6)
// About 39.8 degrees: a wing turned this far from the shaft, at HEAD_LENGTH, reaches 6 px back
// along it and 5 px to the side.
const double HEAD_TURN = std::atan2(5.0, 6.0);

// Partly trained. Rank 3 is left out because both callers test for Mastered separately.
bool lit_rank(int rank) { return rank == 1 || rank == 2; }

// Draws the emblem, tinted, and the ring round it; covers the button and lets the mouse through.
class EmblemRing : public engine::Control {
public:
    explicit EmblemRing(TalentButton& button) : engine::Control("EmblemRing"), button_(button) {
        set_mouse_filter(engine::MouseFilter::Ignore);
        set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    }

    void draw(engine::Canvas& canvas) override {
        // The emblem sits in a column at the button's left, centred only in height;
        // TalentButton::draw() starts its text beyond it.
        const Vec2 centre{TalentTree::EMBLEM_INSET + TalentTree::EMBLEM_SIZE / 2, size().y / 2};
        if (const engine::TexturePtr picture = engine::ui_texture(*this, button_.emblem())) {
            const Vec2 natural = picture->size();
            // A picture without width or height takes a scale of 1, which avoids dividing by zero.
            const double k = natural.x > 0 && natural.y > 0
                                 ? std::min(TalentTree::EMBLEM_SIZE / natural.x, TalentTree::EMBLEM_SIZE / natural.y)
                                 : 1.0;
            const Vec2 shown = natural * k;
            canvas.draw_texture_rect(picture, {centre - shown * 0.5, shown}, {}, button_.emblem_tint());
        }
        const bool mastered = button_.state() == TalentState::Mastered;
        const Color ring = button_.ring_color();
        canvas.draw_arc(centre, RING_RADIUS, 0.0, 2 * M_PI, RING_SEGMENTS, ring, mastered ? 3.0 : 2.0, true);
        // A mastered talent gets a second ring outside the first, radius 40 against 36, at 35% of
        // its opacity.
        if (mastered)
            canvas.draw_arc(centre, MASTERED_RADIUS, 0.0, 2 * M_PI, RING_SEGMENTS,
                            Color{ring.r, ring.g, ring.b, ring.a * 0.35}, 1.5, true);
    }

private:
    // The ring is a child of this button, so the reference holds for as long as the ring lives.
    // Reading the button at each draw saves copying its state here.
    TalentButton& button_;
};

std::shared_ptr<engine::StyleBoxFlat> talent_box(Color face, Color rim, double rim_px) {
    auto box = look::flat(face, rim, rim_px, 6);
    // These must follow flat(), which sets all four content margins, here to its default of 0.
    box->set_content_margin(engine::Side::Left, TalentTree::EMBLEM_INSET);
    box->set_content_margin(engine::Side::Right, 12);
    return box;
}

}  // namespace

// Rank is tested first, so rank 3 is Mastered whatever the refusal says. The rest depends on the
// wording of SkillManager::upgrade_blocker(): a text starting with "Requires" is Locked, exactly
// "Not enough points" is NoPoints, and any other refusal counts as BuildComplete. A reworded
// refusal there would silently change the state shown here.
TalentState talent_state(int rank, std::string_view refusal) {
    if (rank >= 3) return TalentState::Mastered;
    if (refusal.empty()) return TalentState::Trainable;
    if (refusal.starts_with("Requires")) return TalentState::Locked;
    if (refusal == "Not enough points") return TalentState::NoPoints;
    return TalentState::BuildComplete;
}

std::string_view talent_state_word(TalentState state) {
    switch (state) {
        case TalentState::Mastered:
            return "MASTERED";
        case TalentState::Trainable:
            return "+ TRAIN · 1 POINT";
        case TalentState::Locked:
            return "LOCKED";
        case TalentState::NoPoints:
            return "NO POINTS";
        // Leaves the switch for the return below, so a value outside the enum also gets a word.
        // Without a default, a compiler that checks enum switches can point out a newly added
        // state.
        case TalentState::BuildComplete:
            break;
    }
    return "BUILD COMPLETE";
}

// ---- the button ------------------------------------------------------------------------------

TalentButton::TalentButton(std::string name, Color accent) : engine::Button("", std::move(name)), accent_(accent) {
    add_theme_font_size_override("font_size", NAME_SIZE);
    set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));
    set_focus_mode(engine::FocusMode::All);
    set_auto_translate(engine::AutoTranslate::Disabled);
}

// Stores what draw(), emblem_tint() and ring_color() read later, and rebuilds the style boxes for
// it. An empty emblem path means no ring, and text that starts further left.
void TalentButton::show(int rank, TalentState state, std::string emblem_path) {
    rank_ = rank;
    state_ = state;
    emblem_ = std::move(emblem_path);
    const bool mastered = state == TalentState::Mastered;
    const Color face = rank > 0 ? accent_.darkened(0.87) : look::TALENT_FACE;
    // Rank 0 keeps the dark face and the resting rim, ranks 1 and 2 take the accent with a 1 px
    // rim, and a mastered talent widens it to 2 px.
    add_theme_stylebox_override("normal", talent_box(face, rank > 0 ? accent_ : look::TALENT_RIM, mastered ? 2 : 1));
    for (const char* lit : {"hover", "pressed", "hover_pressed"})
        add_theme_stylebox_override(lit, talent_box(face, accent_, 2));
    auto focus = talent_box(face, accent_, 2);
    // draw() paints the focus box last, over the text, so a filled centre would hide the lines.
    focus->draw_center = false;
    add_theme_stylebox_override("focus", focus);
    const bool bright = state == TalentState::Mastered || state == TalentState::Trainable || lit_rank(rank);
    const Color text = bright ? look::CREAM : look::GREY;
    for (const char* role : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
        add_theme_color_override(role, text);
    // The search by name keeps a repeated show() from stacking a second ring on the button.
    if (!emblem_.empty() && !find_node("EmblemRing", false)) add_child<EmblemRing>(*this);
    queue_redraw();
}

// Full accent from the first rank on, a darker accent for an untrained talent that can be trained
// now, and grey for the others. The order matters: a talent at rank 1 is also Trainable while
// points last, and must not be dimmed.
Color TalentButton::emblem_tint() const {
    if (state_ == TalentState::Mastered) return accent_;
    if (lit_rank(rank_)) return accent_;
    if (state_ == TalentState::Trainable) return accent_.darkened(0.30);
    return look::EMBLEM_LOCKED;
}

// From rank 1 the ring matches the emblem. A trainable talent at rank 0 so shows a dim accent
// emblem inside an idle ring.
Color TalentButton::ring_color() const { return rank_ >= 1 ? emblem_tint() : look::RING_IDLE; }

// Paints the box and the text itself, because the lines differ in size and colour.
void TalentButton::draw(engine::Canvas& canvas) {
    const engine::Rect2 whole{{}, size()};
    current_stylebox()->draw(canvas, whole);
    const double left =
        emblem_.empty() ? TalentTree::EMBLEM_INSET : TalentTree::EMBLEM_INSET + TalentTree::EMBLEM_SIZE + TEXT_GAP;
    // The three lines: name and rank large, the effect muted, the state word in the accent
    // while it asks for a press.
    std::vector<std::string> lines;
    const std::string& all = text();
    // Splits at each newline and stops after the piece that has none behind it: "a\nb" gives "a"
    // and "b", and an empty text gives one empty line.
    for (std::size_t from = 0;;) {
        const std::size_t cut = all.find('\n', from);
        lines.push_back(all.substr(from, cut == std::string::npos ? std::string::npos : cut - from));
        if (cut == std::string::npos) break;
        from = cut + 1;
    }
    const Color body = current_font_color();
    // One size per line. Both loops below stop at 3, since a fourth line would index past this
    // array.
    const std::array<int, 3> sizes{NAME_SIZE, LINE_SIZE, LINE_SIZE};
    double total = 0;
    for (std::size_t i = 0; i < lines.size() && i < 3; ++i) total += text_measure().line_height(sizes[i]) + 2;
    // Centres the block of lines and rounds down to a whole pixel: a button 104 high with 75 of
    // text starts at 14, not 14.5.
    double y = std::floor((size().y - total) / 2);
    for (std::size_t i = 0; i < lines.size() && i < 3; ++i) {
        engine::TextStyle style;
        style.color = body;
        if (i == 1) style.color = look::MUTED.lerp_to(body, 0.25);
        // Of the state words, only these two take the accent; the others keep the body colour.
        if (i == 2 && state_ == TalentState::Trainable) style.color = accent_.lightened(0.15);
        if (i == 2 && state_ == TalentState::Mastered) style.color = accent_;
        style.shadow_offset = {0, 1};
        style.shadow_color = Color{0, 0, 0, 0.5};
        draw_text_line(canvas, engine::control_font(*this, sizes[i]), lines[i], {left, y}, style);
        y += text_measure().line_height(sizes[i]) + 2;
    }
    if (has_focus()) theme_stylebox("focus")->draw(canvas, whole);
}

// ---- the tree --------------------------------------------------------------------------------

TalentTree::TalentTree(std::string tower_id, Color accent, SkillManager& skills, engine::Label* tower_label)
    : engine::Control("TalentTree"), tower_id_(std::move(tower_id)), accent_(accent), manager_(skills) {
    // The label belongs to the screen, so it is held as a NodeRef and tested in train() before it
    // is written to.
    if (tower_label) tower_label_ = engine::NodeRef<engine::Label>(*tower_label);
    set_custom_minimum_size({0, MIN_HEIGHT});
    set_h_size_flags(engine::size_flags::EXPAND_FILL);
    set_mouse_filter(engine::MouseFilter::Pass);
}

void TalentTree::on_ready() {
    engine::Control::on_ready();
    if (!built_) build();
}

// Finds a talent's button through the index that build() filled; null for an id outside this tree,
// and for every id before build().
TalentButton* TalentTree::node(std::string_view id) const {
    const auto at = index_of_.find(id);
    return at == index_of_.end() ? nullptr : nodes_[at->second];
}

// The column picks the branch and the tier, counted from 0, the number: column 1 on tier 0 gives
// BRANCHES[1] followed by "_1.svg". The clamp keeps a column outside 0 to 2 from reading past the
// branch names.
std::string TalentTree::emblem_path(const skills::SkillRecord& talent) {
    const std::size_t branch = static_cast<std::size_t>(std::clamp(talent.column, 0, 2));
    return fmt::format("{}{}_{}.svg", EMBLEM_DIR, BRANCHES[branch], talent.tier + 1);
}

// The newlines matter: TalentButton::draw() splits here and gives line one the large size, line
// two the muted colour and line three the state's colour.
std::string TalentTree::button_text(const SkillManager& skills, const skills::SkillRecord& talent) {
    const int rank = skills.get_rank(talent.id);
    const TalentState state = talent_state(rank, skills.upgrade_blocker(talent.id));
    return fmt::format("{}   {} / 3\n{} per rank\n{}", talent.name, rank, SkillManager::describe_effect(talent, 1),
                       talent_state_word(state));
}

std::string TalentTree::tooltip(const SkillManager& skills, const skills::SkillRecord& talent) {
    const int rank = skills.get_rank(talent.id);
    const std::string refusal = skills.upgrade_blocker(talent.id);
    // The next rank is capped at 3, so a mastered talent describes rank 3 on both lines. An empty
    // refusal means it can be trained, and the training tip takes its place.
    return fmt::format("{}\nCurrent: {}\nNext: {}\n{}", talent.name, SkillManager::describe_effect(talent, rank),
                       SkillManager::describe_effect(talent, std::min(rank + 1, 3)),
                       refusal.empty() ? std::string(TRAIN_TIP) : refusal);
}

void TalentTree::build() {
    built_ = true;
    skills_ = manager_.skills_for_tower(tower_id_);
    const int spent = manager_.tower_points(tower_id_);

    for (std::size_t c = 0; c < HEADINGS.size(); ++c) {
        auto& heading = add_child<engine::Label>(std::string(HEADINGS[c]), fmt::format("Heading_{}", BRANCHES[c]));
        look::text_look(heading, 24, accent_);
        heading.set_horizontal_alignment(engine::HAlign::Center);
        heading.set_vertical_alignment(engine::VAlign::Center);
        headings_[c] = &heading;
    }
    for (int t = 0; t < 5; ++t) {
        // The first row has no threshold to show; t = 2 reads "TIER 3" over "12 points".
        const std::string second = t == 0 ? std::string("Start here") : fmt::format("{} points", 6 * t);
        auto& gate = add_child<engine::Label>(fmt::format("TIER {}\n{}", t + 1, second), fmt::format("Gate_{}", t + 1));
        gate.set_auto_translate(engine::AutoTranslate::Disabled);
        // A gate lights once the points spent in this tree reach its row, so t = 0 needs none.
        look::text_look(gate, 22, spent >= SkillManager::POINTS_PER_TIER * t ? accent_ : look::GREY);
        gates_[static_cast<std::size_t>(t)] = &gate;
    }

    const engine::Content* content = engine::context_of(*this).content;
    for (const skills::SkillRecord* talent : skills_) {
        auto& button = add_child<TalentButton>("Upgrade_" + talent->id, accent_);
        const int rank = manager_.get_rank(talent->id);
        std::string emblem = emblem_path(*talent);
        // A missing emblem is logged and its path cleared, which show() and draw() take as a
        // button without ring or picture, so the talent stays usable.
        if (!content || !content->exists(emblem)) {
            spdlog::warn("Talent emblem missing: {}", emblem);
            emblem.clear();
        }
        button.set_text(button_text(manager_, *talent));
        button.set_tooltip_text(tooltip(manager_, *talent));
        button.show(rank, talent_state(rank, manager_.upgrade_blocker(talent->id)), std::move(emblem));
        button.pressed.connect([this, id = talent->id] { train(id); }, this);
        // Taken before the push, so the size is the very slot this button is about to fill.
        index_of_[talent->id] = nodes_.size();
        nodes_.push_back(&button);
    }
    resized.connect([this] { layout(); }, this);
    // Places everything at the present size without waiting for the first resize.
    layout();
}

// Shares the width right of the gates among three lanes. With a lane of 300, a talent in column 2
// starts at 166 + 600 = 766 and is 280 wide. The first row spans 44 to 148, below the 36 px
// headings, and its gate spans 67 to 131, within the row's height.
void TalentTree::layout() {
    const double lane = (size().x - GATE_WIDTH) / 3;
    for (std::size_t c = 0; c < headings_.size(); ++c)
        if (headings_[c]) headings_[c]->set_rect({{GATE_WIDTH + static_cast<double>(c) * lane, 0}, {lane, 36}});
    for (std::size_t t = 0; t < gates_.size(); ++t)
        if (gates_[t]) gates_[t]->set_rect({{8, 67 + ROW_PITCH * static_cast<double>(t)}, {GATE_WIDTH - 16, 64}});
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const skills::SkillRecord& talent = *skills_[i];
        nodes_[i]->set_rect({{166 + talent.column * lane, 44 + ROW_PITCH * talent.tier}, {lane - 20, 104}});
    }

    std::vector<engine::Rect2> rects;
    for (const TalentButton* button : nodes_) rects.push_back(button->rect());
    // Comes after the rectangles are set, since the arrows are measured from them; laid earlier,
    // they would join the old places.
    arrows_ = lay_arrows(skills_, rects, [this](std::string_view id) { return manager_.get_rank(id); });
    queue_redraw();
}

// Works from its arguments alone. talents and rects must run in step, rects[i] being the place of
// talents[i]; where one list is shorter, the talents beyond it get no arrows.
std::vector<TalentTree::Arrow> TalentTree::lay_arrows(const std::vector<const skills::SkillRecord*>& talents,
                                                      const std::vector<engine::Rect2>& rects,
                                                      const std::function<int(std::string_view)>& rank_of) {
    std::vector<Arrow> arrows;
    const auto index = [&talents](std::string_view id) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < talents.size(); ++i)
            if (talents[i]->id == id) return i;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < talents.size() && i < rects.size(); ++i) {
        const skills::SkillRecord& talent = *talents[i];
        // Both kinds of requirement get an arrow, and each is judged by itself, so a talent that
        // needs any one of two can show one met arrow and one unmet.
        std::vector<skills::Requirement> needs = talent.requires_all;
        needs.insert(needs.end(), talent.requires_any.begin(), talent.requires_any.end());
        for (const skills::Requirement& need : needs) {
            const std::optional<std::size_t> source = index(need.id);
            if (!source || *source >= rects.size()) continue;  // another tree's talent: no arrow crosses trees
            const engine::Rect2 from = rects[*source];
            const engine::Rect2 to = rects[i];
            const double dx = to.position.x - from.position.x;
            // The side on which the target lies: 1 right, -1 left, 0 straight below.
            const double s = dx > 0 ? 1.0 : (dx < 0 ? -1.0 : 0.0);
            Arrow arrow;
            arrow.from = need.id;
            arrow.to = talent.id;
            // With buttons 280 wide, a straight arrow runs from centre to centre, 140 in from the
            // left. One going right leaves at 280 - DIAGONAL_INSET and lands DIAGONAL_INSET inside
            // the target's left edge. It starts 2 px below the source and ends 3 px above the
            // target, clear of both borders.
            arrow.start =
                from.position + Vec2{from.size.x / 2 + s * (from.size.x / 2 - DIAGONAL_INSET), from.size.y + 2};
            arrow.end = to.position + Vec2{to.size.x / 2 - s * (to.size.x / 2 - DIAGONAL_INSET), -3};
            // Compares with the rank this requirement asks for, so a source trained too little
            // still gives an unmet arrow.
            arrow.met = rank_of(need.id) >= need.rank;
            arrows.push_back(std::move(arrow));
        }
    }
    return arrows;
}

void TalentTree::draw(engine::Canvas& canvas) {
    for (const Arrow& arrow : arrows_) {
        const Color colour = arrow.met ? accent_ : look::TALENT_RIM;
        canvas.draw_line(arrow.start, arrow.end, colour, 2.0, true);
        const Vec2 back = arrow.start - arrow.end;
        const double length = std::hypot(back.x, back.y);
        // Arrows whose ends coincide have no direction, and the division below would be by zero.
        if (length <= 0) continue;
        const Vec2 unit{back.x / length, back.y / length};
        // Turns the direction back along the shaft both ways to make the two wings. For an arrow
        // pointing straight down, unit is (0, -1) and the wings reach (5, -6) and (-5, -6) from
        // its tip.
        for (const double turn : {HEAD_TURN, -HEAD_TURN}) {
            const Vec2 wing{unit.x * std::cos(turn) - unit.y * std::sin(turn),
                            unit.x * std::sin(turn) + unit.y * std::cos(turn)};
            canvas.draw_line(arrow.end, arrow.end + wing * HEAD_LENGTH, colour, 2.0, true);
        }
    }
}

void TalentTree::train(const std::string& id) {
    if (manager_.upgrade(id)) return;  // the screen rebuilds on skills_changed
    // A refused press changes no rank, so the reason goes over the tree's summary line, until the
    // screen's next build_rows() writes the summary again.
    if (engine::Label* label = tower_label_.get()) label->set_text(manager_.upgrade_blocker(id));
}

}  // namespace game
