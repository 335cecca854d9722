/*
 * Builds the video settings page and keeps its controls in step with the settings manager.
 * on_ready lays out the column once and connects each control to a setter. In the other direction,
 * video_changed runs refresh, which copies the stored values back into the controls and rebuilds
 * the resolution list. The lists translate between rows and stored values through item ids, except
 * for resolutions, where the row is an index into sizes_. Without a settings manager the page
 * still opens, but its controls change nothing.
 */
#include "game/front/video_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/range.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/ui_draw.h"
#include "game/front/library_frame.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/services/services.h"

namespace game {

namespace {

constexpr engine::Color CAPTION = palette::CREAM;
constexpr engine::Color MUTED = palette::MUTED_TEXT;
// These follow the order of SettingsManager::WINDOW_MODES, as VSYNC_NAMES follows VSYNC_MODES. A
// mode added there needs a name at the same place here, since the loops in on_ready run over the
// manager's arrays.
constexpr const char* MODE_NAMES[] = {"Windowed", "Borderless Fullscreen", "Fullscreen"};
constexpr const char* VSYNC_NAMES[] = {"On", "Off", "Adaptive"};
// The panel behind the column: its rim, corners and the space inside it.
constexpr double PANEL_RIM = 3;
constexpr double PANEL_RADIUS = 12;
constexpr engine::Vec2 PANEL_MARGIN{64, 40};

// Rounded rather than cut, because a step such as 1.15 times 100 comes out just under 115 and
// would otherwise read 114%.
std::string percent(double value) { return fmt::format("{}%", static_cast<int>(std::lround(value * 100.0))); }

std::string size_caption(PixelSize s) { return fmt::format("{} x {}", s.w, s.h); }

// The item whose id is value, or -1.
int item_with_id(const engine::OptionButton& list, int value) {
    for (int i = 0; i < list.item_count(); ++i)
        if (list.item_id(i) == value) return i;
    return -1;
}

// The -1 for an unknown id can go straight into item_with_id: the lists searched that way number
// their items from 0, so it finds nothing there either and the list ends up with no selection.
template <std::size_t N>
int index_in(const std::array<std::string_view, N>& ids, std::string_view id) {
    for (std::size_t i = 0; i < N; ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Only the page itself is set up here; the controls come in on_ready, and refresh must not run
// before them.
VideoSettings::VideoSettings(const ScreenContext& context) : engine::Control("VideoSettings"), Screen(*this, context) {
    set_process_mode(engine::ProcessMode::Always);
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_auto_translate(engine::AutoTranslate::Disabled);
}

// Makes the row and its empty list; the caller adds the items and the handler. The caption takes
// the spare width, which pushes the lists, all at least 520 wide, to the right of the column.
engine::OptionButton& VideoSettings::add_list(engine::VBoxContainer& column, const std::string& caption,
                                              const std::string& name) {
    auto& row = column.add_child<engine::HBoxContainer>(name + "Row");
    auto& label = row.add_child<engine::Label>(caption, "Caption");
    label.add_theme_font_size_override("font_size", 32);
    label.add_theme_color_override("font_color", CAPTION);
    label.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    // The caption reads on the line of the list's own text.
    label.set_vertical_alignment(engine::VAlign::Center);
    auto& list = row.add_child<engine::OptionButton>(name);
    field_guide_style::button(list, 28);
    list.set_custom_minimum_size({520, 64});
    list.set_text_overrun(engine::Overrun::Ellipsis);
    list.set_text_alignment(engine::HAlign::Center);
    list.popup().add_theme_font_size_override("font_size", 28);
    list.popup().add_theme_constant_override("v_separation", 12);
    return list;
}

// The number label is handed back through value, a reference to the caller's pointer. It is set
// before the function returns, so a handler connected afterwards can use it. The label stays empty
// until refresh or a move of the slider fills it.
engine::HSlider& VideoSettings::add_slider(engine::VBoxContainer& column, const std::string& caption,
                                           const std::string& name, double min, double max, const std::string& tooltip,
                                           engine::Label*& value) {
    auto& row = column.add_child<engine::HBoxContainer>(name + "Row");
    auto& label = row.add_child<engine::Label>(caption, "Caption");
    label.add_theme_font_size_override("font_size", 32);
    label.add_theme_color_override("font_color", CAPTION);
    label.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    auto& slider = row.add_child<engine::HSlider>(name);
    slider.set_min(min);
    slider.set_max(max);
    // Steps of 0.05 are five percent each on the label.
    slider.set_step(0.05);
    slider.set_custom_minimum_size({406, 44});
    slider.set_v_size_flags(engine::size_flags::SHRINK_CENTER);
    slider.set_tooltip_text(tooltip);
    slider.set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));
    // The template is optional and is read only while a slider is being built, so it has to be set
    // before on_ready to have an effect.
    if (slider_template) {
        for (const char* box : {"slider", "grabber_area", "grabber_area_highlight"})
            slider.add_theme_stylebox_override(box, slider_template->theme_stylebox(box));
        slider.add_theme_color_override("grabber_color", slider_template->theme_color("grabber_color"));
    }
    value = &row.add_child<engine::Label>("", "Value");
    value->add_theme_font_size_override("font_size", 28);
    value->add_theme_color_override("font_color", CAPTION);
    // A fixed least width with right aligned text keeps the slider in place while the number goes
    // from two digits to three.
    value->set_custom_minimum_size({90, 0});
    value->set_horizontal_alignment(engine::HAlign::Right);
    return slider;
}

// Unlike the lists and sliders, a toggle carries its caption as its own text and needs no row
// around it.
engine::CheckButton& VideoSettings::add_toggle(engine::VBoxContainer& column, const std::string& caption,
                                               const std::string& name, const std::string& tooltip) {
    auto& toggle = column.add_child<engine::CheckButton>(caption, name);
    toggle.add_theme_font_size_override("font_size", 32);
    toggle.add_theme_color_override("font_color", CAPTION);
    toggle.add_theme_stylebox_override("normal", std::make_shared<engine::StyleBoxEmpty>());
    toggle.set_custom_minimum_size({0, 56});
    toggle.set_tooltip_text(tooltip);
    return toggle;
}

void VideoSettings::on_ready() {
    // This may be null, so each handler below tests it before writing and refresh returns early.
    settings_ = context().settings.get();

    auto& backdrop = add_child<engine::TextureRect>("Backdrop");
    backdrop.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    backdrop.set_ignore_texture_size(true);
    backdrop.set_stretch_mode(engine::TextureStretch::KeepAspectCovered);
    // The backdrop and the shade cover the whole screen but are there only to be seen, so neither
    // takes the mouse.
    backdrop.set_mouse_filter(engine::MouseFilter::Ignore);
    // The picture is fetched here for its size; if it is not available the page goes on without a
    // backdrop.
    if (engine::TexturePtr picture = engine::ui_texture(*this, LIBRARY_BACKDROP))
        backdrop.set_texture(std::string(LIBRARY_BACKDROP), picture->size());
    auto& shade = add_child<engine::ColorRect>(engine::Color{0.04, 0.03, 0.02, 0.72}, "Shade");
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    shade.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& centre = add_child<engine::CenterContainer>("Centre");
    centre.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The settings family's panel: the dark page behind the column, in its bronze frame.
    auto& panel = centre.add_child<engine::PanelContainer>("Panel");
    auto face = field_guide_style::box(palette::PAGE_FILL, palette::BRONZE, PANEL_RIM, PANEL_RADIUS);
    face->set_content_margin(engine::Side::Left, PANEL_MARGIN.x);
    face->set_content_margin(engine::Side::Right, PANEL_MARGIN.x);
    face->set_content_margin(engine::Side::Top, PANEL_MARGIN.y);
    face->set_content_margin(engine::Side::Bottom, PANEL_MARGIN.y);
    face->shadow_size = 24;
    face->shadow_color = engine::Color{0, 0, 0, 0.5};
    panel.add_theme_stylebox_override("panel", face);
    auto& column = panel.add_child<engine::VBoxContainer>("Column");
    column.set_custom_minimum_size({1000, 0});
    column.add_theme_constant_override("separation", 14);
    auto& title = column.add_child<engine::Label>("VIDEO", "Title");
    title.add_theme_font_size_override("font_size", 48);
    title.add_theme_color_override("font_color", fantasy_ui::GOLD);
    column.add_child<engine::HSeparator>();

    window_mode_ = &add_list(column, "Window mode", "WindowMode");
    // Each item's id is its index in WINDOW_MODES. The handler goes from row to id to the stored
    // string, and refresh takes the same path backwards.
    for (std::size_t i = 0; i < SettingsManager::WINDOW_MODES.size(); ++i)
        window_mode_->add_item(MODE_NAMES[i], static_cast<int>(i));
    window_mode_->item_selected.connect(
        [this](int index) {
            const int id = window_mode_->item_id(index);
            // A row without a valid id gives a negative number, which must not be used as an array
            // index.
            if (settings_ && id >= 0) settings_->set_window_mode(std::string(SettingsManager::WINDOW_MODES[id]));
        },
        this);

    resolution_ = &add_list(column, "Resolution", "Resolution");
    resolution_->item_selected.connect(
        [this](int index) {
            // The row is used directly as an index, so sizes_ and the items have to be rebuilt
            // together, as refresh_resolutions does. The bounds test covers a row that has no size
            // behind it.
            if (settings_ && index >= 0 && index < static_cast<int>(sizes_.size()))
                settings_->set_window_size(sizes_[static_cast<std::size_t>(index)]);
        },
        this);
    note_ = &column.add_child<engine::Label>("", "ResolutionNote");
    note_->add_theme_font_size_override("font_size", 22);
    note_->add_theme_color_override("font_color", MUTED);
    note_->set_horizontal_alignment(engine::HAlign::Right);

    VideoBackend* video = settings_ ? settings_->video_backend() : nullptr;
    // The list is made only when there is a choice, and only once, from the monitors present when
    // the page opens. refresh therefore tests monitor_ before using it.
    if (video && video->monitor_count() > 1) {
        monitor_ = &add_list(column, "Monitor", "Monitor");
        for (int m = 0; m < video->monitor_count(); ++m) {
            const PixelRect area = video->full_area(m);
            const bool main = m == video->primary_monitor();
            // People count monitors from 1 and the backend from 0: the second one is shown as 2
            // but carries id 1, which is what set_window_screen gets.
            monitor_->add_item(fmt::format("{}  ·  {} x {}{}", m + 1, area.w, area.h, main ? " (main)" : ""), m);
        }
        monitor_->item_selected.connect(
            [this](int index) {
                if (settings_) settings_->set_window_screen(monitor_->item_id(index));
            },
            this);
    }

    vsync_ = &add_list(column, "VSync", "VSync");
    for (std::size_t i = 0; i < SettingsManager::VSYNC_MODES.size(); ++i)
        vsync_->add_item(VSYNC_NAMES[i], static_cast<int>(i));
    vsync_->item_selected.connect(
        [this](int index) {
            const int id = vsync_->item_id(index);
            if (settings_ && id >= 0) settings_->set_vsync(std::string(SettingsManager::VSYNC_MODES[id]));
        },
        this);

    fps_ = &add_list(column, "Frame rate limit", "FrameRate");
    // Here the id is the cap itself, not an index: the 60 FPS item would have id 60 and Unlimited
    // has 0. The handler can pass it on as it is, and refresh can look up max_fps directly.
    for (const int cap : SettingsManager::FPS_CAPS)
        fps_->add_item(cap == 0 ? "Unlimited" : fmt::format("{} FPS", cap), cap);
    fps_->item_selected.connect(
        [this](int index) {
            if (settings_) settings_->set_max_fps(fps_->item_id(index));
        },
        this);

    brightness_ = &add_slider(column, "Brightness", "Brightness", SettingsManager::BRIGHTNESS_MIN,
                              SettingsManager::BRIGHTNESS_MAX,
                              "Lifts or darkens the shadows. Black and white stay put.", brightness_value_);
    brightness_->value_changed.connect(
        [this](double v) {
            // The label is updated before the settings test, so the number follows the slider even
            // when nothing can be stored.
            brightness_value_->set_text(percent(v));
            if (settings_) settings_->set_brightness(v);
        },
        this);
    hud_ = &add_slider(column, "Battle HUD size", "HudScale", SettingsManager::HUD_SCALE_MIN,
                       SettingsManager::HUD_SCALE_MAX,
                       "Makes the battle buttons, purse, wave plate and tower cards bigger or smaller. The map is not "
                       "zoomed.",
                       hud_value_);
    hud_->value_changed.connect(
        [this](double v) {
            hud_value_->set_text(percent(v));
            if (settings_) settings_->set_hud_scale(v);
        },
        this);

    mouse_lock_ =
        &add_toggle(column, "Lock mouse to window", "MouseLock",
                    "Keep the cursor inside the game, so scrolling the map at the screen edge never slips onto "
                    "another monitor.");
    mouse_lock_->toggled.connect(
        [this](bool on) {
            if (settings_) settings_->set_confine_mouse(on);
        },
        this);
    fps_counter_ =
        &add_toggle(column, "Show FPS counter", "ShowFps", "A small frame counter in the bottom-right corner.");
    fps_counter_->toggled.connect(
        [this](bool on) {
            if (settings_) settings_->set_show_fps(on);
        },
        this);

    auto& hint = column.add_child<engine::Label>("F11 or Alt+Enter switches fullscreen at any time.", "Hint");
    hint.add_theme_font_size_override("font_size", 22);
    hint.add_theme_color_override("font_color", MUTED);
    column.add_child<engine::HSeparator>();
    back_ = &column.add_child<engine::Button>("BACK TO SETTINGS", "BackButton");
    field_guide_style::plank_button(*back_, 28);
    back_->set_custom_minimum_size({420, 64});
    back_->set_h_size_flags(engine::size_flags::SHRINK_CENTER);
    back_->pressed.connect([this] { request_back(); }, this);
    // Escape and the button share request_back, so both leave the page the same way.
    add_child<EscapeBack>().back = [this] { request_back(); };

    fantasy_ui::polish_headings(*this);
    // Connected only after all controls are built, because refresh uses most of them without a
    // null test. The direct call then loads the stored values for the first time.
    if (settings_) settings_->video_changed.connect([this] { refresh(); }, this);
    refresh();
    window_mode_->grab_focus();
}

// Copies the settings into the controls, never the other way round. The sliders are set without
// their signal, as their handlers would write the value straight back to the settings while it is
// being shown.
void VideoSettings::refresh() {
    if (!settings_) return;
    // A stored value no item carries (a frame cap written by hand) selects nothing rather
    // than leaving an item that says something else.
    window_mode_->select(item_with_id(*window_mode_, index_in(SettingsManager::WINDOW_MODES, settings_->window_mode)));
    // Two lookups: the third entry of VSYNC_MODES gives index 2, and the item with id 2 gives the
    // row to select.
    vsync_->select(item_with_id(*vsync_, index_in(SettingsManager::VSYNC_MODES, settings_->vsync)));
    fps_->select(item_with_id(*fps_, settings_->max_fps));

    brightness_->set_value_no_signal(settings_->brightness);
    hud_->set_value_no_signal(settings_->hud_scale);
    // The text is read back from the slider, not from the settings, so it states the value the
    // slider really holds after its own limits and step.
    brightness_value_->set_text(percent(brightness_->value()));
    hud_value_->set_text(percent(hud_->value()));
    mouse_lock_->set_pressed(settings_->confine_mouse, false);
    fps_counter_->set_pressed(settings_->show_fps, false);

    VideoBackend* video = settings_->video_backend();
    if (monitor_ && video) monitor_->select(item_with_id(*monitor_, video->current_monitor()));
    refresh_resolutions();
}

// Needs settings_, which refresh has already tested. The list and sizes_ are emptied together and
// filled in the same order, so a row in one is the same size in the other.
void VideoSettings::refresh_resolutions() {
    resolution_->clear();
    sizes_.clear();
    VideoBackend* video = settings_->video_backend();
    // The monitor's own size, task bars included. Without a window (a run with no display)
    // every size of the table is offered.
    const PixelRect area = video ? video->full_area(video->current_monitor()) : PixelRect{0, 0, 1 << 16, 1 << 16};
    const PixelSize monitor{area.w, area.h};
    // This is the size the window has now, which may differ from the size asked for in the
    // settings; the note at the end compares the two.
    const PixelSize present = video ? video->window_size() : settings_->window_size;
    // Outside windowed mode the list holds a single, disabled row with the monitor's size, or the
    // stored window size when there is no backend. Returning here skips the choice of sizes below.
    if (settings_->window_mode != "windowed") {
        const PixelSize full = video ? monitor : settings_->window_size;
        sizes_.push_back(full);
        resolution_->add_item(size_caption(full));
        resolution_->select(0);
        resolution_->set_disabled(true);
        note_->set_text("Fullscreen uses your monitor's resolution. Pick Windowed to choose a size.");
        note_->show();
        return;
    }
    resolution_->set_disabled(false);
    // A size as large as the monitor is kept; one that is larger in either direction is dropped.
    // On a 1920 x 1080 monitor, 2560 x 1440 would not be offered.
    for (const PixelSize s : SettingsManager::RESOLUTIONS)
        if (s.w <= monitor.w && s.h <= monitor.h) sizes_.push_back(s);
    // A stored size counts only when both sides are positive; otherwise the window's present size
    // stands in for it.
    const PixelSize chosen =
        settings_->window_size.w > 0 && settings_->window_size.h > 0 ? settings_->window_size : present;
    // A size of the player's own, or one too big for this monitor, still gets a row, so the list
    // can show what is stored. With 1280 x 720 and 1920 x 1080 offered, 1500 x 900 lands between
    // them: 1,350,000 pixels against 921,600 and 2,073,600.
    if (std::find(sizes_.begin(), sizes_.end(), chosen) == sizes_.end() && chosen.w > 0 && chosen.h > 0) {
        sizes_.push_back(chosen);
        std::stable_sort(sizes_.begin(), sizes_.end(), [](PixelSize a, PixelSize b) {
            // Widened before multiplying, since 50,000 x 50,000 already exceeds a 32-bit int.
            // Sizes of equal area keep their order, the added one last.
            return static_cast<long long>(a.w) * a.h < static_cast<long long>(b.w) * b.h;
        });
    }
    // Stays -1, which selects nothing, when neither the stored nor the present size is usable.
    int selected = -1;
    for (std::size_t i = 0; i < sizes_.size(); ++i) {
        resolution_->add_item(size_caption(sizes_[i]));
        if (sizes_[i] == chosen) selected = static_cast<int>(i);
    }
    resolution_->select(selected);
    // With 2560 x 1440 chosen and a window of 1920 x 1017, the note reads "Trimmed to 1920 x 1017
    // to fit this monitor." It stays empty and hidden when the sizes agree or the window reports
    // no width.
    const std::string note = present == chosen || present.w <= 0
                                 ? std::string()
                                 : fmt::format("Trimmed to {} x {} to fit this monitor.", present.w, present.h);
    note_->set_text(note);
    note_->set_visible(!note.empty());
}

}  // namespace game
