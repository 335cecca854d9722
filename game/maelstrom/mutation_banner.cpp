/*
 * Builds a hidden band once, then refills, measures and animates it for each announced set of
 * mutations. The constructor stores the band and the two changing labels, which show_mutations
 * writes to; the animation ends by hiding the band, so the same nodes serve the next set.
 * update_chip is separate and works on a chip it is given, sharing only the text building in
 * joined.
 */
#include "game/maelstrom/mutation_banner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/core/tween.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"

namespace game {

namespace {

using Rows = std::vector<rift_mutation_data::Mutation>;

// The band's rift steel, a shade more solid than the chip's.
constexpr engine::Color FACE = hud_chip::FACE;
constexpr double FACE_OPACITY = 0.94;
constexpr engine::Color RIM = hud_chip::RIM;
constexpr engine::Color TITLE = hud_chip::NAMES;
constexpr engine::Color BLURB = palette::RIFT_BLURB;

// Works byte by byte. The unsigned char parameter matters because toupper is undefined for
// negative values other than EOF, which a plain char may hold; in the default C locale only ASCII
// letters change.
std::string capitals(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Puts the separator between rows only, never at the ends: names "Haste" and "Frost" with " + "
// give "HASTE + FROST". Blurbs keep their case.
std::string joined(const Rows& rows, bool names, std::string_view between) {
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out += between;
        out += names ? capitals(rows[i].name) : rows[i].blurb;
    }
    return out;
}

engine::Label& line(engine::Node& parent, std::string name, std::string text, int size, engine::Color color) {
    engine::Label& label = readout_line(parent, std::move(name), std::move(text), size, color);
    label.set_horizontal_alignment(engine::HAlign::Center);
    return label;
}

}  // namespace

MutationBanner::MutationBanner() : Control("MutationBanner") {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The root covers the screen, so it and the containers inside it must each ignore the mouse
    // for clicks to reach the battle.
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_process_mode(engine::ProcessMode::Always);

    auto& band = add_child<engine::PanelContainer>("Band");
    band.set_mouse_filter(engine::MouseFilter::Ignore);
    auto face = field_guide_style::box(FACE.with_alpha(FACE_OPACITY), RIM, 3, 14);
    face->shadow_color = engine::Color(0, 0, 0, 0.6);
    face->shadow_size = 18;
    face->set_content_margin(engine::Side::Left, 48);
    face->set_content_margin(engine::Side::Right, 48);
    face->set_content_margin(engine::Side::Top, 18);
    face->set_content_margin(engine::Side::Bottom, 20);
    band.add_theme_stylebox_override("panel", face);
    auto& column = band.add_child<engine::VBoxContainer>("Lines");
    column.set_mouse_filter(engine::MouseFilter::Ignore);
    column.add_theme_constant_override("separation", 4);
    line(column, "Heading", "THE RIFT MUTATES", 20, RIM);
    engine::Label& title = line(column, "Title", "", 48, TITLE);
    fantasy_ui::heading(title, 48);
    // Set after the heading style so that TITLE is the colour in force.
    title.add_theme_color_override("font_color", TITLE);
    blurbs_ = &line(column, "Blurbs", "", 26, BLURB);
    title_ = &title;
    band_ = &band;
    band.hide();
}

void MutationBanner::show_mutations(const Rows& rows) {
    // Returns before anything is touched, so an empty set leaves a running announcement to finish.
    if (rows.empty()) return;
    // Both texts go in before the band is measured, since its minimum size depends on them.
    title_->set_text(joined(rows, true, "  +  "));
    blurbs_->set_text(joined(rows, false, "\n"));
    // The old animation must stop first: it would go on changing the same opacity and scale, and
    // its last step would hide the band in the middle of the new announcement.
    if (engine::Tween* running = animation_.get()) running->kill();

    engine::PanelContainer& band = *band_;
    band.show();
    // Shrunk to the new text, centred under the top edge, scaled about its own centre.
    const engine::Vec2 size = band.combined_minimum_size();
    band.set_anchors_preset(engine::LayoutPreset::CenterTop);
    band.set_h_grow(engine::GrowDirection::Both);
    // Offsets count from the middle of the top edge: a band of 600 by 180 gets left -300, right
    // 300, top 224 and bottom 404.
    band.set_offset(engine::Side::Left, -size.x / 2.0);
    band.set_offset(engine::Side::Right, size.x / 2.0);
    band.set_offset(engine::Side::Top, TOP_PX);
    band.set_offset(engine::Side::Bottom, TOP_PX + size.y);
    band.set_pivot_offset(size * 0.5);
    // Starts transparent and slightly small, also after an announcement that was cut short, so
    // each run begins from the same state.
    band.set_modulate(engine::Color(1, 1, 1, 0));
    band.set_scale({START_SCALE, START_SCALE});

    engine::PanelContainer* b = &band;
    engine::Tween& tween = band.create_tween();
    tween.set_ignore_time_scale();
    tween.set_parallel(true);
    tween.tween_property<engine::Color>(
        b, [b] { return b->modulate(); }, [b](engine::Color c) { b->set_modulate(c); }, engine::Color(1, 1, 1, 1),
        FADE_IN_SECONDS);
    // Back with ease out carries the scale a little past 1.0 before it settles.
    tween
        .tween_property<engine::Vec2>(
            b, [b] { return b->scale(); }, [b](engine::Vec2 s) { b->set_scale(s); }, {1.0, 1.0}, GROW_SECONDS)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
    // From here the steps run in turn. Fade-in and growth overlap, so the opening takes the longer
    // 0.35 s; with 3.5 s of hold and 0.4 s of fade-out the whole takes 4.25 s.
    tween.set_parallel(false);
    tween.tween_interval(HOLD_SECONDS);
    tween.tween_property<engine::Color>(
        b, [b] { return b->modulate(); }, [b](engine::Color c) { b->set_modulate(c); }, engine::Color(1, 1, 1, 0),
        FADE_OUT_SECONDS);
    tween.tween_callback([b] { b->hide(); }, b);
    // Kept so that the next call can stop this run.
    animation_ = &tween;
}

// The labels are found by path, and one that is missing is skipped while the chip still shows. One
// wave left reads "1 WAVE LEFT", three read "3 WAVES LEFT".
void update_chip(engine::Control* chip, const Rows& rows, int waves_left) {
    if (!chip) return;
    if (rows.empty() || waves_left <= 0) {
        chip->hide();
        return;
    }
    if (auto* caption = chip->get_node_as<engine::Label>("Readout/Caption"))
        caption->set_text(fmt::format("MUTATION  \u00b7  {} WAVE{} LEFT", waves_left, waves_left == 1 ? "" : "S"));
    if (auto* names = chip->get_node_as<engine::Label>("Readout/Names")) names->set_text(joined(rows, true, " + "));
    chip->show();
}

}  // namespace game
