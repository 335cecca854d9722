#include "game/progression/chronicle_screen.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/runtime_context.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/range.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"
#include "game/battle/basic_tower.h"
#include "game/battle/cannon_aim.h"
#include "game/data/balance.h"
#include "game/data/mob_palettes.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/tutorial_manager.h"
#include "game/progression/chronicle_drawing.h"
#include "game/progression/chronicle_paper.h"
#include "game/progression/chronicle_plate.h"
#include "game/progression/chronicle_screens.h"
#include "game/services/creature_library.h"
#include "game/services/find_service.h"
#include "game/services/profile_manager.h"
#include "game/services/settings_manager.h"

namespace game {

namespace ed = encyclopedia_data;

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color VEIL{0.025, 0.018, 0.01, 0.2};
constexpr Color TEXT = palette::CREAM;
constexpr Color QUIET{0.82, 0.72, 0.56};
constexpr Color INK = palette::GUIDE_INK;
constexpr Color SEPIA{0.45, 0.31, 0.18};
constexpr Color LEATHER{0.16, 0.1, 0.07, 0.94};
constexpr Color PAGE_FILL = palette::PARCHMENT;
constexpr double LINE_HEIGHT = 44;
constexpr double LINE_GAP = 8;
constexpr const char* INTRO_TIP = "Fieldcraft explains stars, salvage, rank caps and selling.";

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

engine::Label& add_label(engine::Control& parent, const char* name, const std::string& text, int size, Color color,
                         bool outline = false) {
    auto& label = parent.add_child<engine::Label>(text, name);
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", color);
    if (outline) {
        label.add_theme_color_override("font_outline_color", palette::INK);
        label.add_theme_constant_override("outline_size", 4);
    }
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    return label;
}

// A heading in the display serif, in the colour given.
engine::Label& add_heading(engine::Control& parent, const char* name, const std::string& text, int size, Color color) {
    engine::Label& label = add_label(parent, name, text, size, color);
    fantasy_ui::heading(label, size);
    label.add_theme_color_override("font_color", color);
    return label;
}

void margins(engine::MarginContainer& box, int left, int top, int right, int bottom) {
    box.add_theme_constant_override("margin_left", left);
    box.add_theme_constant_override("margin_top", top);
    box.add_theme_constant_override("margin_right", right);
    box.add_theme_constant_override("margin_bottom", bottom);
}

engine::PanelContainer& add_panel(engine::Control& parent, const char* name, Color fill, Color rim, double radius) {
    auto& panel = parent.add_child<engine::PanelContainer>(name);
    auto box = field_guide_style::box(fill, rim, 2, radius);
    panel.add_theme_stylebox_override("panel", box);
    return panel;
}

}  // namespace

ChronicleScreen::ChronicleScreen(const ScreenContext& context, ed::ChronicleSources sources)
    : engine::Control(std::string(NAME)), Screen(*this, context), sources_(std::move(sources)) {
    set_anchors_preset(engine::LayoutPreset::FullRect);
    if (!sources_.skills) sources_.skills = context.skills.get();
    if (!sources_.shop) sources_.shop = context.shop.get();
    if (!sources_.difficulty)
        if (const ProfileManager* profiles = context.profiles.get()) sources_.difficulty = &profiles->preset();
}

ChronicleScreen::~ChronicleScreen() = default;

void ChronicleScreen::on_ready() {
    if (!built_) build();
}

bool ChronicleScreen::motion_on() const {
    const SettingsManager* settings = context().settings.get();
    return !settings || settings->motion_effects_enabled;
}

void ChronicleScreen::build() {
    built_ = true;
    add_child<EscapeBack>().back = [this] { request_back(); };
    if (engine::TextureCache* cache = engine::context_of(*this).textures) backdrop_ = cache->load(BACKDROP);
    if (!backdrop_) spdlog::warn("Chronicle: the backdrop {} is missing; the archive stays dark.", BACKDROP);

    const ed::ChronicleSources live = live_chronicle_sources(*this, context().screens.get());
    if (!sources_.open_scene) sources_.open_scene = live.open_scene;
    if (!sources_.load_frames) sources_.load_frames = live.load_frames;
    if (!sources_.load_picture) sources_.load_picture = live.load_picture;
    entries_ = ed::entries(sources_);

    auto& frame = add_child<engine::MarginContainer>("Frame");
    frame.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    margins(frame, 56, 26, 56, 18);
    auto& book = frame.add_child<engine::VBoxContainer>("Book");
    book.add_theme_constant_override("separation", 12);
    build_header(book);
    build_inspector(book);
    auto& body = book.add_child<engine::HBoxContainer>("Body");
    body.set_v_size_flags(engine::size_flags::EXPAND_FILL);
    body.add_theme_constant_override("separation", 18);
    build_index(body);
    build_page(body);
    build_footer(book);

    // Opening: stage 1 (no page yet: the index is empty), then the Towers chapter.
    stage_->set_value_no_signal(opening_stage_);
    apply_stage();
    fill();
    set_modulate({1, 1, 1, 0});
    back_->grab_focus();
    if (TutorialManager* tips = context().tutorials.get())
        tips->tip_later("chronicle_intro", TipTarget::control(*tabs_[4]), INTRO_TIP);
}

void ChronicleScreen::build_header(engine::VBoxContainer& book) {
    auto& header = book.add_child<engine::HBoxContainer>("Header");
    auto& titles = header.add_child<engine::VBoxContainer>("Titles");
    titles.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    titles.add_theme_constant_override("separation", 0);
    add_heading(titles, "Title", "THE TARNWICK CHRONICLE", 54, fantasy_ui::GOLD);
    add_label(titles, "Subtitle", "FORTRESS ARCHIVES   /   A FIELD GUIDE TO THE DEFENDERS & THE DARK", 18, QUIET, true);
    const bool overlay = presentation() == Presentation::OverBattle;
    back_ = &header.add_child<engine::Button>(overlay ? "BACK" : "BACK TO CAMP", "BackButton");
    field_guide_style::plank_button(*back_, 24);
    back_->set_custom_minimum_size({overlay ? 200.0 : 290.0, 66});
    back_->set_v_size_flags(engine::size_flags::SHRINK_CENTER);
    back_->set_tooltip_text("Close the chronicle (Esc)");
    back_->set_focus_mode(engine::FocusMode::All);
    back_->pressed.connect([this] { request_back(); }, this);

    auto& tabs = book.add_child<engine::HBoxContainer>("Tabs");
    tabs.add_theme_constant_override("separation", 10);
    for (std::size_t i = 0; i < CHAPTERS.size(); ++i) {
        const std::string chapter(CHAPTERS[i]);
        auto& tab = tabs.add_child<engine::Button>(upper(chapter), upper(chapter) + "Tab");
        field_guide_style::plank_button(tab, 22, true);
        tab.set_toggle_mode(true);
        tab.set_h_size_flags(engine::size_flags::EXPAND_FILL);
        tab.set_custom_minimum_size({0, 60});
        tab.set_text_overrun(engine::Overrun::Ellipsis);
        tab.set_focus_mode(engine::FocusMode::All);
        tab.pressed.connect([this, chapter] { open_chapter(chapter); }, this);
        tabs_[i] = &tab;
    }
}

void ChronicleScreen::build_inspector(engine::VBoxContainer& book) {
    auto& panel = add_panel(book, "Inspector", LEATHER, palette::LEATHER_RIM, 10);
    auto& pad = panel.add_child<engine::MarginContainer>("Pad");
    margins(pad, 22, 6, 22, 6);
    auto& row = pad.add_child<engine::HBoxContainer>("Row");
    row.add_theme_constant_override("separation", 16);
    engine::Label& inspect = add_heading(row, "Inspect", "INSPECT", 24, fantasy_ui::GOLD);
    inspect.set_v_size_flags(engine::size_flags::SHRINK_CENTER);
    row.add_child<engine::VSeparator>("Rule");
    const auto spin = [&row](const char* label, const char* name, double max) -> engine::SpinBox& {
        add_label(row, label, label, 21, TEXT).set_v_size_flags(engine::size_flags::SHRINK_CENTER);
        auto& box = row.add_child<engine::SpinBox>(name);
        box.set_min(1);
        box.set_max(max);
        box.set_step(1);
        box.set_value_no_signal(1);
        box.set_custom_minimum_size({118, 44});
        box.set_focus_mode(engine::FocusMode::All);
        box.add_theme_font_size_override("font_size", 22);
        box.add_theme_stylebox_override("normal",
                                        field_guide_style::box(palette::LEATHER_DARK, palette::GOLD_RIM, 1, 6));
        box.add_theme_stylebox_override("focus", field_guide_style::focus_ring());
        box.add_theme_color_override("font_color", TEXT);
        box.add_theme_color_override("arrow_color", palette::GOLD_RIM);
        return box;
    };
    stage_ = &spin("Stage", "StageBox", balance::MAX_LEVEL);
    wave_ = &spin("Wave", "WaveBox", std::max(1, balance::waves_in_level(1)));
    skills_ = &row.add_child<engine::CheckBox>("Apply my skills", "SkillsToggle");
    skills_->add_theme_font_size_override("font_size", 21);
    skills_->add_theme_color_override("font_color", TEXT);
    skills_->add_theme_color_override("font_hover_color", palette::GOLD);
    skills_->add_theme_color_override("font_pressed_color", palette::GOLD);
    skills_->set_focus_mode(engine::FocusMode::All);
    skills_->set_v_size_flags(engine::size_flags::SHRINK_CENTER);

    stage_->value_changed.connect([this](double) { apply_stage(); }, this);
    wave_->value_changed.connect([this](double) { compose(); }, this);
    skills_->toggled.connect([this](bool) { compose(); }, this);
}

void ChronicleScreen::build_index(engine::HBoxContainer& body) {
    auto& panel = add_panel(body, "Index", LEATHER, palette::LEATHER_RIM, 12);
    panel.set_custom_minimum_size({430, 0});
    auto& pad = panel.add_child<engine::MarginContainer>("Pad");
    margins(pad, 18, 14, 18, 14);
    auto& column = pad.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 10);
    add_heading(column, "Heading", "CHAPTER INDEX", 26, fantasy_ui::GOLD);
    search_ = &column.add_child<engine::LineEdit>("Search");
    search_->set_placeholder("Search entries…");
    search_->set_custom_minimum_size({0, 46});
    search_->set_focus_mode(engine::FocusMode::All);
    search_->add_theme_font_size_override("font_size", 21);
    search_->add_theme_color_override("font_color", INK);
    search_->add_theme_color_override("font_placeholder_color", Color{0.45, 0.36, 0.26});
    search_->add_theme_color_override("caret_color", INK);
    search_->add_theme_stylebox_override("normal", field_guide_style::box(palette::CREAM, palette::GOLD_RIM, 2, 6));
    search_->add_theme_stylebox_override("focus", field_guide_style::focus_ring());
    search_->text_changed.connect([this](const std::string&) { fill(); }, this);

    // A plain control between the column and the scroll keeps the lines' measuring to the list.
    auto& area = column.add_child<engine::Control>("ListArea");
    area.set_v_size_flags(engine::size_flags::EXPAND_FILL);
    list_scroll_ = &area.add_child<engine::ScrollContainer>("ListScroll");
    list_scroll_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    list_scroll_->set_horizontal_mode(engine::ScrollMode::Disabled);
    list_scroll_->set_follow_focus(true);
}

void ChronicleScreen::build_page(engine::HBoxContainer& body) {
    auto& panel = add_panel(body, "Page", PAGE_FILL, palette::GOLD_RIM, 6);
    panel.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    auto& page = panel.add_child<engine::Control>("Leaf");
    paper_ = &page.add_child<ChroniclePaper>();
    paper_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    auto& pad = page.add_child<engine::MarginContainer>("Pad");
    pad.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    margins(pad, 30, 24, 30, 20);
    columns_ = &pad.add_child<engine::HBoxContainer>("Columns");
    columns_->add_theme_constant_override("separation", 26);

    auto& plate = columns_->add_child<engine::VBoxContainer>("Plate");
    plate.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    plate.set_stretch_ratio(3);
    plate.add_theme_constant_override("separation", 8);
    auto& kicker = add_label(plate, "Kicker", "—  F O R T R E S S   R E C O R D  —", 15, SEPIA);
    kicker.set_horizontal_alignment(engine::HAlign::Center);
    title_ = &add_heading(plate, "EntryTitle", "", 38, INK);
    title_->set_horizontal_alignment(engine::HAlign::Center);
    title_->add_theme_color_override("font_shadow_color", Color{0, 0, 0, 0});
    title_->set_overrun(engine::Overrun::Ellipsis);
    auto& frame = add_panel(plate, "PortraitFrame", Color{0.93, 0.85, 0.69}, Color{0.62, 0.47, 0.29}, 8);
    frame.set_v_size_flags(engine::size_flags::EXPAND_FILL);
    portrait_ = &frame.add_child<ChroniclePortrait>();
    portrait_->set_custom_minimum_size({0, 220});
    badge_ = &add_label(*portrait_, "FavouriteBadge", "★ Dev's favorite", 17, palette::STAR_GOLD, true);
    badge_->set_anchors_and_offsets_preset(engine::LayoutPreset::TopWide);
    badge_->set_horizontal_alignment(engine::HAlign::Center);
    badge_->hide();

    auto& picker = plate.add_child<engine::HBoxContainer>("PlatePicker");
    picker.add_theme_constant_override("separation", 8);
    picker_ = &picker;
    const auto arrow = [this, &picker](const char* text, const char* name, int step) -> engine::Button& {
        auto& b = picker.add_child<engine::Button>(text, name);
        field_guide_style::button(b, 24);
        b.set_custom_minimum_size({52, 42});
        b.set_focus_mode(engine::FocusMode::All);
        b.pressed.connect([this, step] { step_plate(step); }, this);
        return b;
    };
    previous_plate_ = &arrow("‹", "PreviousPlate", -1);
    picker_label_ = &add_label(picker, "PickerLabel", "", 19, INK);
    picker_label_->set_h_size_flags(engine::size_flags::EXPAND_FILL);
    picker_label_->set_horizontal_alignment(engine::HAlign::Center);
    picker_label_->set_vertical_alignment(engine::VAlign::Center);
    next_plate_ = &arrow("›", "NextPlate", +1);
    picker.hide();

    caption_ = &add_label(plate, "Caption", "", 15, SEPIA);
    caption_->set_horizontal_alignment(engine::HAlign::Center);
    summary_ = &add_label(plate, "Summary", "", 19, INK);
    summary_->set_autowrap(engine::Autowrap::Word);
    summary_->set_horizontal_alignment(engine::HAlign::Center);

    auto& rule = columns_->add_child<engine::ColorRect>(Color{0.55, 0.4, 0.24, 0.55}, "Rule");
    rule.set_custom_minimum_size({2, 0});
    rule.set_h_size_flags(engine::size_flags::FILL);

    auto& text_area = columns_->add_child<engine::Control>("TextArea");
    text_area.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    text_area.set_stretch_ratio(5);
    page_scroll_ = &text_area.add_child<engine::ScrollContainer>("PageScroll");
    page_scroll_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    page_scroll_->set_horizontal_mode(engine::ScrollMode::Disabled);
    page_ = &page_scroll_->add_child<engine::RichText>("", "PageText");
    page_->set_h_size_flags(engine::size_flags::EXPAND_FILL);
    page_->set_fit_content(true);
    page_->set_selection_enabled(true);
    page_->set_scroll_active(false);
    page_->set_auto_translate(engine::AutoTranslate::Disabled);
    page_->add_theme_color_override("default_color", INK);
    page_->add_theme_font_size_override("normal_font_size", 21);
    page_->add_theme_font_size_override("bold_font_size", 21);
    page_->add_theme_constant_override("line_separation", 4);
    // Room at the right for the scroll bar, so that a long page does not run under it.
    auto inset = std::make_shared<engine::StyleBoxEmpty>();
    inset->set_content_margin_all(0);
    inset->set_content_margin(engine::Side::Right, 22);
    page_->add_theme_stylebox_override("normal", inset);

    paper_->set_columns(*columns_);
    turn_layer_ = &page.add_child<ChroniclePageTurn>();
    turn_layer_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
}

void ChronicleScreen::build_footer(engine::VBoxContainer& book) {
    auto& footer = book.add_child<engine::HBoxContainer>("Footer");
    footer.add_theme_constant_override("separation", 18);
    const auto turn = [this, &footer](const char* text, const char* name, int step) -> engine::Button& {
        auto& b = footer.add_child<engine::Button>(text, name);
        field_guide_style::plank_button(b, 22);
        b.set_custom_minimum_size({250, 58});
        b.set_focus_mode(engine::FocusMode::All);
        b.pressed.connect([this, step] { turn_to(selected_ + step); }, this);
        return b;
    };
    previous_ = &turn("‹ PREVIOUS", "PreviousButton", -1);
    // Held in a plain control, so that a new page number does not lay the whole book out again.
    auto& number_area = footer.add_child<engine::Control>("PageNumberArea");
    number_area.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    number_area.set_custom_minimum_size({0, 58});
    page_number_ = &add_label(number_area, "PageNumber", "", 22, TEXT, true);
    page_number_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    page_number_->set_horizontal_alignment(engine::HAlign::Center);
    page_number_->set_vertical_alignment(engine::VAlign::Center);
    next_ = &turn("NEXT ›", "NextButton", +1);
    auto& note =
        add_label(book, "Note", "CONSULT THE ARCHIVES   ·   Browse freely — no gold or points spent", 16, QUIET, true);
    note.set_horizontal_alignment(engine::HAlign::Center);
}

// ---- behaviour -------------------------------------------------------------------------------

// Before the screen is in a tree it has nothing to read from yet: it opens on the chapter and
// stage asked for when it is built.
void ChronicleScreen::open_chapter(std::string_view chapter) {
    category_ = std::string(chapter);
    if (!built_) return;
    search_->set_text("");
    fill();
}

void ChronicleScreen::select_stage(int stage) {
    if (!built_) {
        opening_stage_ = std::clamp(stage, 1, balance::MAX_LEVEL);
        return;
    }
    stage_->set_value(stage);
}

void ChronicleScreen::fill() {
    filtered_.clear();
    lines_.clear();
    const std::string wanted = lower(search_->text());
    for (ed::ChronicleEntry& e : entries_) {
        if (e.category != category_) continue;
        if (!wanted.empty() && lower(e.name + " " + e.index_name + " " + e.summary).find(wanted) == std::string::npos)
            continue;
        filtered_.push_back(&e);
    }
    // The lines stand in a plain control and are placed by hand: a box container would measure
    // every line again as each one is styled and joins the tree.
    auto fresh = std::make_unique<engine::Control>("List");
    for (std::size_t i = 0; i < filtered_.size(); ++i) {
        const ed::ChronicleEntry& e = *filtered_[i];
        const std::string caption = e.index_name.empty() ? e.name : e.index_name;
        auto line = std::make_unique<engine::Button>(caption, "Line" + std::to_string(i + 1));
        field_guide_style::button(*line, 20);
        line->set_toggle_mode(true);
        line->set_text_alignment(engine::HAlign::Left);
        line->set_text_overrun(engine::Overrun::Ellipsis);
        line->set_tooltip_text(caption);
        line->set_auto_translate(engine::AutoTranslate::Disabled);
        line->set_focus_mode(engine::FocusMode::All);
        line->pressed.connect([this, i] { select(static_cast<int>(i)); }, this);
        lines_.push_back(line.get());
        fresh->add_child_node(std::move(line));
    }
    const double rows = static_cast<double>(lines_.size());
    fresh->set_custom_minimum_size({0, std::max(0.0, rows * (LINE_HEIGHT + LINE_GAP) - LINE_GAP)});
    fresh->resized.connect([this] { place_lines(); }, this);
    if (list_) list_scroll_->remove_child(*list_);
    list_ = fresh.get();
    list_scroll_->add_child_node(std::move(fresh));
    place_lines();
    const std::string pressed = upper(category_);
    for (engine::Button* tab : tabs_) tab->set_pressed(tab->text() == pressed, false);
    list_scroll_->set_scroll({0, 0});
    list_scroll_->queue_redraw();
    select(0);
}

void ChronicleScreen::place_lines() {
    const double width = list_ ? list_->size().x : 0.0;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        lines_[i]->set_rect({{0, static_cast<double>(i) * (LINE_HEIGHT + LINE_GAP)}, {width, LINE_HEIGHT}});
}

ed::ChronicleEntry* ChronicleScreen::current() {
    if (selected_ < 0 || selected_ >= static_cast<int>(filtered_.size())) return nullptr;
    return filtered_[static_cast<std::size_t>(selected_)];
}

void ChronicleScreen::select(int i) {
    selected_ = i;
    portrait_clock_ = 0.0;
    portrait_->clear();
    frames_.reset();
    material_.reset();
    animation_.clear();
    portrait_frame_ = -1;
    portrait_variant_ = 0;
    tower_tier_ = 1;
    picker_->hide();
    badge_->hide();

    ed::ChronicleEntry* entry = current();
    if (!entry) {
        title_->set_text("No matching entries");
        summary_->set_text("Try another name or clear the search.");
        caption_->set_text("");
        page_->set_text("");
        portrait_->set_seal_allowed(false);
    } else {
        title_->set_text(entry->name);
        summary_->set_text(entry->summary);
        portrait_->set_seal_allowed(true);
        show_frames(ed::portrait_frames(*entry, sources_), entry->animation.empty() ? "idle" : entry->animation,
                    entry->matte ? tower_matte() : nullptr);
        caption_->set_text(fmt::format("FIELD PLATE  /  {:02d}", i + 1));
        if (entry->kind == "tower") {
            picker_->show();
            previous_plate_->set_tooltip_text("Previous tier");
            next_plate_->set_tooltip_text("Next tier");
            apply_tier();
        } else {
            if (entry->kind == "mob" && mob_palettes::find(entry->id)) {
                picker_->show();
                previous_plate_->set_tooltip_text("Previous appearance");
                next_plate_->set_tooltip_text("Next appearance");
                apply_appearance();
            }
            compose();
        }
    }
    for (std::size_t k = 0; k < lines_.size(); ++k) lines_[k]->set_pressed(static_cast<int>(k) == i, false);
    const int count = static_cast<int>(filtered_.size());
    page_number_->set_text(fmt::format("{}  ·  {} / {}", upper(category_), count ? i + 1 : 0, count));
    previous_->set_disabled(i <= 0);
    next_->set_disabled(i >= count - 1);
    start_turn();
}

void ChronicleScreen::turn_to(int i) {
    const int count = static_cast<int>(filtered_.size());
    if (count == 0) return;
    select(std::clamp(i, 0, count - 1));
    if (selected_ < static_cast<int>(lines_.size()))
        list_scroll_->ensure_control_visible(*lines_[static_cast<std::size_t>(selected_)]);
}

void ChronicleScreen::start_turn() {
    turn_clock_ = -1.0;
    turn_progress_ = 1.0;
    columns_->set_modulate({1, 1, 1, 1});
    turn_layer_->set_progress(1.0);
    if (motion_on()) {
        turn_clock_ = 0.0;
        turn_progress_ = 0.0;
        columns_->set_modulate({1, 1, 1, COLUMNS_FROM});
        turn_layer_->set_progress(0.0);
    }
    // The text starts at its first line either way.
    page_scroll_->set_scroll({0, 0});
    page_scroll_->queue_redraw();
}

double ChronicleScreen::columns_opacity() const { return columns_ ? columns_->modulate().a : 1.0; }

void ChronicleScreen::show_frames(FramesPtr frames, std::string animation, engine::MaterialPtr material) {
    frames_ = std::move(frames);
    animation_ = std::move(animation);
    material_ = std::move(material);
    portrait_clock_ = 0.0;
    portrait_frame_ = -1;
    portrait_->clear();
}

const engine::MaterialPtr& ChronicleScreen::tower_matte() {
    if (!tower_matte_) tower_matte_ = engine::material_for(*this, CannonAim::MATTE_SHADER);
    return tower_matte_;
}

void ChronicleScreen::step_plate(int step) {
    ed::ChronicleEntry* entry = current();
    if (!entry || !picker_->visible()) return;
    if (entry->kind == "tower") {
        constexpr int TOP = BasicTower::MAX_UPGRADE_LEVEL;
        tower_tier_ = ((tower_tier_ - 1 + step) % TOP + TOP) % TOP + 1;
        apply_tier();
    } else {
        portrait_variant_ = ((portrait_variant_ + step) % APPEARANCES + APPEARANCES) % APPEARANCES;
        apply_appearance();
    }
}

void ChronicleScreen::apply_tier() {
    ed::ChronicleEntry* entry = current();
    if (!entry) return;
    show_frames(ed::tower_tier_frames(*entry, tower_tier_, sources_),
                ed::tower_tier_animation(*entry, tower_tier_, sources_), entry->matte ? tower_matte() : nullptr);
    picker_label_->set_text(fmt::format("Tier {} / {}", tower_tier_, BasicTower::MAX_UPGRADE_LEVEL));
    compose();
}

void ChronicleScreen::apply_appearance() {
    ed::ChronicleEntry* entry = current();
    if (!entry) return;
    FramesPtr own = ed::portrait_frames(*entry, sources_);
    FramesPtr frames = own;
    engine::MaterialPtr material;
    if (CreatureLibrary* library = find_service<CreatureLibrary>(*this)) {
        frames = library->looks().frames_for(entry->id, portrait_variant_, own);
        material = library->looks().material_for(entry->id, portrait_variant_);
    }
    show_frames(std::move(frames), animation_.empty() ? "walk" : animation_, std::move(material));
    picker_label_->set_text(fmt::format("{} · {}/{}", MobVariations::variant_name(entry->id, portrait_variant_),
                                        portrait_variant_ + 1, APPEARANCES));
    badge_->set_visible(MobVariations::key(entry->id, portrait_variant_) == DEV_FAVORITE);
}

void ChronicleScreen::apply_stage() {
    const int stage = static_cast<int>(stage_->value());
    stage_info_ = ed::stage_data(stage);
    const int waves = std::max(1, balance::waves_in_level(stage));
    // Lowering the maximum lowers a wave above it, which composes the page as a Wave change does.
    wave_->set_max(waves);
    compose();
}

void ChronicleScreen::compose() {
    ed::ChronicleEntry* entry = current();
    if (!entry || !stage_info_) return;
    ++compositions_;
    page_->set_text(ed::details(*entry, static_cast<int>(stage_->value()), static_cast<int>(wave_->value()),
                                tower_tier_, skills_->is_pressed(), stage_info_, sources_));
    // Its bar comes or goes with the new length.
    page_scroll_->queue_redraw();
}

void ChronicleScreen::process(double dt_sec) {
    if (fade_clock_ < FADE_SEC) {
        fade_clock_ = std::min(FADE_SEC, fade_clock_ + dt_sec);
        set_modulate({1, 1, 1, fade_clock_ / FADE_SEC});
    }
    if (turn_clock_ >= 0.0) {
        turn_clock_ += dt_sec;
        const double p = std::min(1.0, turn_clock_ / TURN_SEC);
        turn_progress_ = 1.0 - std::pow(1.0 - p, 3.0);
        const double c = std::min(1.0, turn_clock_ / COLUMNS_SEC);
        columns_->set_modulate({1, 1, 1, COLUMNS_FROM + (1.0 - COLUMNS_FROM) * c});
        turn_layer_->set_progress(turn_progress_);
        if (p >= 1.0) turn_clock_ = -1.0;
    }
    if (motion_on()) {
        elapsed_ += dt_sec;
        portrait_clock_ += dt_sec;
        queue_redraw();
    }
    const engine::SpriteFrames::Animation* animation =
        frames_ && !animation_.empty() ? frames_->animation(animation_) : nullptr;
    if (!animation || animation->frames.empty()) return;
    const int count = static_cast<int>(animation->frames.size());
    const int frame = static_cast<int>(std::floor(portrait_clock_ * animation->fps)) % count;
    if (frame == portrait_frame_) return;
    portrait_frame_ = frame;
    portrait_->show(animation->frames[static_cast<std::size_t>(frame)], material_);
}

void ChronicleScreen::draw(engine::Canvas& canvas) {
    const engine::Rect2 whole{{}, size()};
    if (backdrop_)
        canvas.draw_texture_rect(backdrop_, whole);
    else
        canvas.draw_rect(whole, palette::LEATHER_DARK);
    canvas.draw_rect(whole, VEIL);
    chronicle_drawing::draw_embers(canvas, elapsed_, size());
}

}  // namespace game
