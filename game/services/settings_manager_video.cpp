// The window and video half of SettingsManager: the window, vsync, the frame cap, the
// pointer, the frame counter, the brightness cover, the HUD scale and the full-screen keys.
#include <algorithm>
#include <cmath>

#include "engine/core/canvas_item.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_cache.h"
#include "engine/render/view_fit.h"
#include "engine/ui/label.h"
#include "game/services/settings_manager.h"

namespace game {

namespace {

template <std::size_t N>
bool is_one_of(const std::array<std::string_view, N>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// ---- the brightness cover -------------------------------------------------------

BrightnessCover::BrightnessCover() : engine::Control("Cover"), material_(std::make_shared<engine::Material>()) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    material_->set("brightness", brightness_);
}

void BrightnessCover::on_enter_tree() {
    engine::Control::on_enter_tree();
    // The program comes from the tree's shaders; without them the cover draws nothing.
    if (!material_->shader())
        if (engine::ShaderCache* shaders = engine::context_of(*this).shaders)
            material_->set_shader(shaders->load(SHADER));
}

void BrightnessCover::set_brightness(double b) {
    brightness_ = b;
    material_->set("brightness", b);
    queue_redraw();
}

void BrightnessCover::draw(engine::Canvas& canvas) {
    // At brightness 1 the curve in correct() changes nothing, so the draw is skipped, within the
    // same tolerance apply_cover() uses to remove the cover.
    if (!material_->shader() || std::abs(brightness_ - 1.0) < 1e-5) return;
    // The cover is laid out over the screen only once an interface root sizes it, so it
    // also reaches well past the design space on every side; the frame's viewport cuts it.
    const engine::Vec2 design = engine::DESIGN_SIZE;
    // The second rectangle starts at minus one design size and spans three: a design width of 1000
    // covers x from -1000 to 2000.
    const engine::Rect2 area = engine::Rect2{{}, size()}.merge({design * -1.0, design * 3.0});
    // The program ignores the colour and writes alpha 1. A program that fails to build
    // draws the plain texture instead: with a clear colour that leaves the frame as it is.
    canvas.set_material(material_);
    canvas.draw_rect(area, engine::Color(1.0, 1.0, 1.0, 0.0));
    canvas.set_material(nullptr);
}

// A gamma curve: 0 and 1 stay put while the middle moves, so brightness 2 lifts 0.25 to 0.5. The
// brightness must be above zero. Negative channels count as 0, because a fractional power of a
// negative number is NaN.
double BrightnessCover::correct(double channel, double brightness) {
    return std::pow(std::max(channel, 0.0), 1.0 / brightness);
}

// ---- setters ---------------------------------------------------------------------

void SettingsManager::video_setter_done() {
    // The setters end here after storing and applying, so listeners of video_changed run once the
    // save has been tried.
    save_settings();
    video_changed.emit();
}

void SettingsManager::set_window_mode(const std::string& mode) {
    if (!is_one_of(WINDOW_MODES, mode)) return;
    window_mode = mode;
    // Kept for the toggle in input(), which returns to the full-screen kind used last.
    if (mode != "windowed") last_fullscreen_mode = mode;
    apply_window();
    video_setter_done();
}

void SettingsManager::set_window_size(PixelSize size) {
    // Both sides at 0 make apply_window() keep the window's present size; negative input lands on
    // 0 as well.
    window_size = {std::max(size.w, 0), std::max(size.h, 0)};
    apply_window();
    video_setter_done();
}

void SettingsManager::set_window_screen(int index) {
    // Stored unchecked: apply_window() compares it with the monitors present at that moment and
    // falls back to the current one, so the choice outlasts an absent monitor.
    window_screen = index;
    apply_window();
    video_setter_done();
}

void SettingsManager::set_vsync(const std::string& mode) {
    if (!is_one_of(VSYNC_MODES, mode)) return;
    vsync = mode;
    apply_vsync();
    video_setter_done();
}

void SettingsManager::set_max_fps(int fps) {
    max_fps = std::max(fps, 0);
    if (wiring_.video) wiring_.video->set_max_fps(max_fps);
    video_setter_done();
}

void SettingsManager::set_confine_mouse(bool enabled) {
    confine_mouse = enabled;
    apply_pointer();
    video_setter_done();
}

void SettingsManager::set_brightness(double value) {
    // std::clamp would let NaN through, since its comparisons with NaN are false. An infinity is
    // refused too instead of becoming a limit.
    if (!std::isfinite(value)) return;
    brightness = std::clamp(value, BRIGHTNESS_MIN, BRIGHTNESS_MAX);
    apply_cover();
    video_setter_done();
}

void SettingsManager::set_hud_scale(double value) {
    if (!std::isfinite(value)) return;
    hud_scale = std::clamp(value, HUD_SCALE_MIN, HUD_SCALE_MAX);
    hud_scale_changed.emit(effective_hud_scale());
    video_setter_done();
}

void SettingsManager::set_show_fps(bool enabled) {
    show_fps = enabled;
    apply_fps_counter();
    video_setter_done();
}

// ---- applying --------------------------------------------------------------------

void SettingsManager::apply_video() {
    if (!video_supported_) return;
    apply_window();
    apply_vsync();
    if (wiring_.video) wiring_.video->set_max_fps(max_fps);
    apply_pointer();
    apply_fps_counter();
    apply_cover();
}

void SettingsManager::attach_video(VideoBackend* video, ShaderGlobalSink* shader_globals) {
    wiring_.video = video;
    wiring_.shader_globals = shader_globals;
    // Comes before the early return, so the shader globals are pushed even without a video
    // backend.
    push_shader_globals();
    if (!video_supported_ || !video) return;
    video->set_min_size(MIN_WINDOW);
    // A backend attached before the startup video step gets only its minimum size here; one
    // attached later takes over the current settings at once.
    if (startup_video_done_) apply_video();
}

// Centres the fitted window below the title bar. With TITLE_BAR at 40, a usable area of 1920x1040
// at the origin and a 1280x720 request above the minimum, x is 320 and y is 40 + (1000 - 720) / 2
// = 180.
PixelRect SettingsManager::windowed_rect(PixelSize wanted, const PixelRect& usable) {
    const int room_w = usable.w;
    const int room_h = usable.h - TITLE_BAR;
    // A side below the minimum grows to it even past the room, so the centring offset can be
    // negative.
    auto fit = [](int side, int min_side, int room) { return side < min_side ? min_side : std::min(side, room); };
    const int w = fit(wanted.w, MIN_WINDOW.w, room_w);
    const int h = fit(wanted.h, MIN_WINDOW.h, room_h);
    // Integer division cuts toward zero, also when the window is larger than the room.
    return {usable.x + (room_w - w) / 2, usable.y + TITLE_BAR + (room_h - h) / 2, w, h};
}

void SettingsManager::apply_window() {
    VideoBackend* v = wiring_.video;
    if (!video_supported_ || !v) return;
    const int monitors = v->monitor_count();
    const int current = v->current_monitor();
    const int target = window_screen >= 0 && window_screen < monitors ? window_screen : current;
    if (window_mode == "borderless" || window_mode == "fullscreen") {
        if (current != target) {
            // To change monitors the window leaves full screen, moves, and only then goes full
            // screen on the target.
            v->set_windowed();
            v->move_to_monitor(target);
        }
        v->set_fullscreen(window_mode == "fullscreen");
    } else {
        v->set_windowed();
        if (current != target) v->move_to_monitor(target);
        // Asked after set_windowed(), once the window has left full screen. Only 0 by 0 keeps the
        // present size; a single 0 is fitted like any other side.
        const PixelSize wanted = window_size.w == 0 && window_size.h == 0 ? v->window_size() : window_size;
        v->set_window_rect(windowed_rect(wanted, v->usable_area(target)));
    }
    apply_pointer();
}

void SettingsManager::apply_vsync() {
    if (!wiring_.video) return;
    wiring_.video->set_vsync(vsync == "off"        ? VsyncMode::Off
                             : vsync == "adaptive" ? VsyncMode::Adaptive
                                                   : VsyncMode::On);
}

void SettingsManager::apply_pointer() {
    if (wiring_.video) wiring_.video->set_mouse_confined(confine_mouse);
}

void SettingsManager::apply_fps_counter() {
    if (!show_fps) {
        // The layer is freed later, but the handles are cleared now, so switching the counter on
        // again in the same frame builds a new layer instead of keeping the dying one.
        if (fps_layer_) fps_layer_->queue_free();
        fps_layer_ = {};
        fps_label_ = {};
        return;
    }
    if (fps_layer_) return;
    auto& layer = add_child<engine::CanvasLayer>(FPS_COUNTER_LAYER, "FpsCounter");
    auto& label = layer.add_child<engine::Label>("", "Label");
    label.set_auto_translate(engine::AutoTranslate::Disabled);
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    label.add_theme_font_size_override("font_size", 22);
    label.add_theme_color_override("font_color", engine::Color(0.94, 0.84, 0.65));
    label.add_theme_color_override("font_outline_color", engine::Color(0.0, 0.0, 0.0));
    label.add_theme_constant_override("outline_size", 6);
    // The label is pinned to the corner with equal left and right offsets and equal top and bottom
    // ones, so its rectangle has no size of its own. Growing toward Begin makes longer text extend
    // left and up, not off the screen.
    label.set_anchors_preset(engine::LayoutPreset::BottomRight);
    label.set_h_grow(engine::GrowDirection::Begin);
    label.set_v_grow(engine::GrowDirection::Begin);
    label.set_offset(engine::Side::Right, -12.0);
    label.set_offset(engine::Side::Bottom, -6.0);
    label.set_offset(engine::Side::Left, -12.0);
    label.set_offset(engine::Side::Top, -6.0);
    label.set_text("0 FPS");
    fps_layer_ = layer;
    fps_label_ = label;
    fps_window_sec_ = 0.0;
    fps_frames_ = 0;
}

void SettingsManager::apply_cover() {
    // The cover layer exists only while brightness differs from 1, so the neutral setting costs no
    // extra layer.
    if (!video_supported_ || std::abs(brightness - 1.0) < 1e-5) {
        if (cover_layer_) cover_layer_->queue_free();
        cover_layer_ = {};
        cover_ = {};
        return;
    }
    if (!cover_layer_) {
        auto& layer = add_child<engine::CanvasLayer>(BRIGHTNESS_LAYER, "Brightness");
        cover_ = layer.add_child<BrightnessCover>();
        cover_layer_ = layer;
    }
    cover_->set_brightness(brightness);
}

engine::Label* SettingsManager::fps_label() const { return fps_label_.get(); }
BrightnessCover* SettingsManager::brightness_cover() const { return cover_.get(); }

// ---- the full-screen keys --------------------------------------------------------

void SettingsManager::input(engine::InputEvent& ev) {
    auto* key = dynamic_cast<engine::KeyEvent*>(&ev);
    // Key repeats are ignored, or holding the key would flip the window back and forth.
    if (!key || !key->pressed || key->echo || !video_supported_) return;
    const std::string name = key->key_name();
    const auto& m = key->modifiers;
    // F11 counts only without these modifiers, while Alt+Enter also works with Ctrl or Shift held.
    const bool f11 = name == "F11" && !m.alt && !m.ctrl && !m.shift;
    const bool alt_enter = (name == "Enter" || name == "Kp Enter") && m.alt;
    if (!f11 && !alt_enter) return;
    ev.set_handled();
    // Going through the setter also saves the toggle: borderless becomes windowed, and the next
    // press brings borderless back.
    set_window_mode(window_mode != "windowed" ? std::string("windowed") : last_fullscreen_mode);
}

}  // namespace game
