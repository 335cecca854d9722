/*
 * Shows a speaking portrait for as long as the audio player that is its parent has something to
 * say. The constructor builds the hidden controls; entering the tree gives the player a bus of its
 * own, attaches the shader and pops the bubble in. Each frame process() turns that bus's peak into
 * the shader's "speaking" value. When the player finishes, dismiss() fades the bubble out and
 * frees the player.
 */
#include "game/shop/shop_farewell_bubble.h"

// Art-specific: the bubble's frame and caption colours belong to Tarnwick's portrait.

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_player.h"
#include "engine/audio/decibel.h"
#include "engine/core/tween.h"
#include "engine/render/shader_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/style_box.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;

// The bubble's reference point, as a share of the screen, and its reach around it.
constexpr double POINT_X = 0.84;
constexpr double POINT_Y = 0.5;
// Left and right together span 172, the portrait's side. Downward, 116 leaves 30 below the
// portrait for the caption.
constexpr double REACH_LEFT_UP = 86.0;
constexpr double REACH_DOWN = 116.0;
constexpr double PORTRAIT_SIDE = 172.0;
// At 60 frames a second each frame closes about a third of the gap to the target: 1 - exp(-0.4) =
// 0.33.
constexpr double SMOOTHING_PER_SEC = 24.0;

// Gives each bubble a different bus name, so two on screen at once neither share a bus nor remove
// each other's.
int next_bubble_number() {
    static int number = 0;
    return ++number;
}

}  // namespace

ShopFarewellBubble::ShopFarewellBubble() : engine::CanvasLayer(LAYER, "FarewellBubble") {
    set_process_mode(engine::ProcessMode::Always);
    build();
}

// Takes off a small noise floor and scales the rest. A peak of -20 dB is 0.1 linear and gives
// 0.26; below about -32 dB the result is 0, and above about -10 dB it is 1.
double ShopFarewellBubble::level_for_peak_db(double peak_db) {
    return std::clamp((engine::db_to_linear(peak_db) - 0.025) * 3.5, 0.0, 1.0);
}

// Null when the parent is no audio player; callers check for that.
engine::AudioPlayer* ShopFarewellBubble::voice() const { return dynamic_cast<engine::AudioPlayer*>(parent()); }

void ShopFarewellBubble::on_enter_tree() {
    engine::CanvasLayer::on_enter_tree();
    // The setup runs once: a second pass would connect to finished again and replay the pop-in.
    if (built_) return;
    built_ = true;
    engine::AudioPlayer* player = voice();
    if (player) {
        bus_name_ = "TarnwickFarewell_" + std::to_string(next_bubble_number());
        engine::AudioServer* server = player->server();
        // The player is moved only if the bus was really added. Otherwise it keeps its old bus,
        // server_ stays null and the portrait's level stays at 0.
        if (server && server->add_bus(bus_name_, "SFX")) {
            server_ = server;
            player->set_bus(bus_name_);
        }
        player->finished.connect([this] { dismiss(); }, this);
    }
    material_ = engine::material_for(*this, SHADER);
    material_->set("speaking", 0.0);
    if (auto* portrait = find<engine::TextureRect>("Portrait")) portrait->set_material(material_);
    pop_in();
}

void ShopFarewellBubble::on_exit_tree() {
    // The bus belongs to this bubble and goes with it, or each farewell would leave one behind in
    // the mixer.
    if (engine::AudioServer* server = server_.get(); server && server->has_bus(bus_name_))
        server->remove_bus(bus_name_);
    server_ = nullptr;
    engine::CanvasLayer::on_exit_tree();
}

void ShopFarewellBubble::build() {
    auto& screen = add_child<engine::Control>("Screen");
    screen.set_anchors_preset(engine::LayoutPreset::FullRect);
    screen.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& bubble = screen.add_child<engine::Control>("Bubble");
    bubble.set_mouse_filter(engine::MouseFilter::Ignore);
    bubble.set_anchor(engine::Side::Left, POINT_X);
    bubble.set_anchor(engine::Side::Right, POINT_X);
    bubble.set_anchor(engine::Side::Top, POINT_Y);
    bubble.set_anchor(engine::Side::Bottom, POINT_Y);
    bubble.set_offset(engine::Side::Left, -REACH_LEFT_UP);
    bubble.set_offset(engine::Side::Top, -REACH_LEFT_UP);
    bubble.set_offset(engine::Side::Right, REACH_LEFT_UP);
    bubble.set_offset(engine::Side::Bottom, REACH_DOWN);
    // The portrait's centre, which is also the anchor point on the screen, so the pop-in grows
    // about that point.
    bubble.set_pivot_offset({PORTRAIT_SIDE / 2.0, PORTRAIT_SIDE / 2.0});
    // Starts small and fully transparent; pop_in() brings both to their final values.
    bubble.set_scale({0.75, 0.75});
    bubble.set_modulate(Color::white().with_alpha(0.0));
    bubble_ = bubble;

    auto& frame = bubble.add_child<engine::Panel>("Frame");
    auto style = std::make_shared<engine::StyleBoxFlat>();
    style->bg_color = Color::hex(0x201811);
    style->border_color = Color::hex(0xbc965c);
    style->set_border_width_all(3);
    // Half the frame's side of 180, which rounds the square into a circle.
    style->set_corner_radius_all(90);
    style->corner_detail = 24;
    style->shadow_color = Color{0, 0, 0, 0.55};
    style->shadow_size = 12;
    frame.add_theme_stylebox_override("panel", style);
    frame.set_mouse_filter(engine::MouseFilter::Ignore);
    // At -4 with a side of 180, the frame reaches four pixels past the portrait all round.
    frame.set_position({-4, -4});
    frame.set_size({180, 180});

    auto& portrait = bubble.add_child<engine::TextureRect>("Portrait");
    portrait.set_texture(std::string(PORTRAIT), {});
    portrait.set_ignore_texture_size(true);
    portrait.set_stretch_mode(engine::TextureStretch::Scale);
    portrait.set_mouse_filter(engine::MouseFilter::Ignore);
    portrait.set_position({0, 0});
    portrait.set_size({PORTRAIT_SIDE, PORTRAIT_SIDE});

    auto& caption = bubble.add_child<engine::Label>(std::string(CAPTION), "Caption");
    caption.set_auto_translate(engine::AutoTranslate::Disabled);
    caption.set_mouse_filter(engine::MouseFilter::Ignore);
    caption.set_horizontal_alignment(engine::HAlign::Center);
    caption.set_vertical_alignment(engine::VAlign::Center);
    caption.add_theme_font_size_override("font_size", 24);
    caption.add_theme_color_override("font_color", Color::hex(0xffe3ad));
    caption.add_theme_color_override("font_shadow_color", Color::black());
    // From -14 with a width of 200 the middle falls at x = 86, under the portrait's centre.
    caption.set_position({-14, 179});
    caption.set_size({200, 30});
}

void ShopFarewellBubble::pop_in() {
    engine::Control* b = bubble_.get();
    if (!b) return;
    auto& pop = create_tween();
    // Scale and opacity run side by side. The Back curve carries the scale a little past 1 before
    // it settles.
    pop.set_parallel(true);
    pop.tween_property<Vec2>(
           b, [b] { return b->scale(); }, [b](Vec2 v) { b->set_scale(v); }, Vec2{1.0, 1.0}, POP_SEC)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
    pop.tween_property<Color>(
        b, [b] { return b->modulate(); }, [b](Color c) { b->set_modulate(c); }, Color::white(), FADE_IN_SEC);
}

void ShopFarewellBubble::dismiss() {
    // Later calls do nothing, so the fade and the freeing of the player happen once.
    if (closing_) return;
    closing_ = true;
    engine::Control* b = bubble_.get();
    engine::AudioPlayer* player = voice();
    // With nothing to fade, or outside the tree, the player is freed without a fade.
    if (!b || !player || !is_inside_tree()) {
        if (player) player->queue_free();
        return;
    }
    auto& fade = create_tween();
    fade.tween_property<Color>(
        b, [b] { return b->modulate(); }, [b](Color c) { b->set_modulate(c); }, Color::white().with_alpha(0.0),
        FADE_OUT_SEC);
    // Runs after the fade, as this tween is not parallel. Freeing the player earlier would take
    // the bubble away before it had faded.
    fade.tween_callback([player] { player->queue_free(); }, player);
}

void ShopFarewellBubble::process(double dt_sec) {
    double target = 0.0;
    engine::AudioServer* server = server_.get();
    engine::AudioPlayer* player = voice();
    // Silence, a missing bus and closing all leave the target at 0, so the level sinks smoothly
    // instead of snapping shut.
    if (server && server->has_bus(bus_name_) && player && player->playing() && !closing_)
        target = level_for_peak_db(server->bus_peak(bus_name_).max_db());
    // The exponential makes the smoothing independent of frame rate: two half steps towards the
    // same target land where one whole step does.
    speaking_ += (target - speaking_) * (1.0 - std::exp(-SMOOTHING_PER_SEC * dt_sec));
    if (material_) material_->set("speaking", speaking_);
}

}  // namespace game
