/*
 * Runs a timed sequence from one clock, age_, which process advances and two full-screen controls
 * read back when they draw. Entering the tree builds the layer, the controls and the explosion
 * sound, and hides the HUD layer if one was given. From then on process fires the damage, the
 * title's voice and the end, each once and in that order, even if one long step passes several of
 * the times. The HUD comes back either at the end or when the node leaves the tree early,
 * whichever is first.
 */
#include "game/battle_ui/nuclear_blast.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/runtime_context.h"
#include "engine/core/tween.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_cache.h"
#include "engine/render/text_layout.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw.h"

namespace game::battle_ui {

namespace {

// Art-specific: the warhead's trail (hot to bright), its casing and rim, its light, the
// ring under it, and the title's glow.
constexpr engine::Color TRAIL_HOT = engine::Color::hex(0xff7a1a);
constexpr engine::Color TRAIL_BRIGHT = engine::Color::hex(0xffe45a);
constexpr engine::Color CASING = engine::Color::hex(0x22201d);
constexpr engine::Color CASING_RIM = engine::Color::hex(0xd4b47a);
constexpr engine::Color WARHEAD_LIGHT = engine::Color::hex(0xffd45a);
constexpr engine::Color TARGET_RING = engine::Color::hex(0xff8a2a);
constexpr engine::Color TITLE_GLOW = engine::Color::hex(0xffd99a);

double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Scales the opacity the colour already has: 0.5 applied to a colour at 0.5 gives 0.25.
engine::Color alpha(engine::Color c, double a) {
    c.a *= std::clamp(a, 0.0, 1.0);
    return c;
}

// The full-screen surface the blast's shader paints; it takes every pointer event.
class BlastSurface : public engine::Control {
public:
    explicit BlastSurface(const NuclearBlast& blast) : engine::Control("Effect"), blast_(blast) {
        set_anchors_preset(engine::LayoutPreset::FullRect);
        set_mouse_filter(engine::MouseFilter::Stop);
    }
    bool gui_input(const engine::GuiEvent&) override { return true; }
    void draw(engine::Canvas& canvas) override {
        // Fetched at the first draw and kept; while there is none, each draw tries again.
        if (!material_) {
            if (engine::ShaderCache* shaders = engine::context_of(*this).shaders)
                material_ = shaders->material(NuclearBlast::SHADER);
        }
        if (material_) material_->set("age", blast_.age());
        // The canvas's earlier material is put back after the rectangle, so the shader does not
        // paint whatever is drawn next.
        const engine::MaterialPtr kept = canvas.material();
        canvas.set_material(material_);
        canvas.draw_rect({{}, size()}, engine::Color::white());
        canvas.set_material(kept);
    }

private:
    const NuclearBlast& blast_;
    engine::MaterialPtr material_;
};

// The warhead, the embers, the bars and the title, redrawn every frame.
class BlastDetails : public engine::Control {
public:
    explicit BlastDetails(const NuclearBlast& blast) : engine::Control("Details"), blast_(blast) {
        set_anchors_preset(engine::LayoutPreset::FullRect);
        set_mouse_filter(engine::MouseFilter::Ignore);
    }
    void draw(engine::Canvas& canvas) override;

private:
    const NuclearBlast& blast_;
};

void BlastDetails::draw(engine::Canvas& canvas) {
    const double age = blast_.age();
    const engine::Vec2 view = size();
    // Lengths scale with the view's height: u is 1 at 1080 and about 0.67 at 720.
    const double u = view.y / 1080.0;
    const engine::Vec2 centre{0.5 * view.x, 0.58 * view.y};
    const double fade = NuclearBlast::detail_fade(age);
    const double bar = NuclearBlast::letterbox_height(age, u);
    const engine::Color black{0.02, 0.015, 0.01, 1.0};
    canvas.draw_rect({{0, 0}, {view.x, bar}}, black);
    canvas.draw_rect({{0, view.y - bar}, {view.x, bar}}, black);

    if (age < NuclearBlast::WARHEAD_FALL) {
        // The power makes the fall speed up: at half the time, 0.825 s, the warhead has covered
        // only about 22% of its path.
        const double progress = std::pow(age / NuclearBlast::WARHEAD_FALL, 2.2);
        const engine::Vec2 tip{centre.x, engine::lerp(-160.0 * u, centre.y, progress)};
        for (int i = 0; i < 18; ++i) {
            const double t = i / 17.0;
            // Each of the 18 pieces starts where the one before ended, together reaching from 35 u
            // to about 226 u above the tip, while width falls from 12 u to 2.6 u and opacity to 0.
            const double y0 = tip.y - (35.0 + 180.0 * t) * u, y1 = tip.y - (35.0 + 180.0 * (t + 1.0 / 17.0)) * u;
            const engine::Color c = TRAIL_HOT.lerp_to(TRAIL_BRIGHT, t);
            canvas.draw_line({tip.x, y0}, {tip.x, y1}, alpha(c, 0.85 * (1.0 - t)), (12.0 - 9.4 * t) * u);
        }
        const engine::Rect2 body{{tip.x - 10.0 * u, tip.y - 42.0 * u}, {20.0 * u, 44.0 * u}};
        canvas.draw_rect(body, CASING);
        canvas.draw_rect(body, CASING_RIM, false, 2.0);
        canvas.draw_circle({tip.x, tip.y - 24.0 * u}, 5.0 * u, WARHEAD_LIGHT);
        // The ring closes from 100 u to 35 u while it grows more opaque, reaching its tightest as
        // the warhead lands.
        const double ring = engine::lerp(100.0, 35.0, progress) * u;
        canvas.draw_circle(centre, ring, alpha(TARGET_RING, 0.65 * progress), false, 2.0 * u, 80);
    } else {
        const double t = age - NuclearBlast::WARHEAD_FALL;
        for (int i = 0; i < 100; ++i) {
            // Angle and speed come from the index alone, so each frame works out the same paths
            // from t and no ember state is stored. Speeds run from 110 up to below 670; ember 8
            // gets 110 + 29.6 = 139.6.
            const double a = i * 2.39996;
            const double speed = 110.0 + std::fmod(73.7 * i, 560.0);
            // Vertical direction lies between -1.1 and 0.2, so most embers start upwards, y
            // growing downwards; the 36 t² term then pulls them back down.
            const engine::Vec2 dir{std::cos(a), 0.65 * std::sin(a) - 0.45};
            const engine::Vec2 at = centre + (dir * (speed * t) + engine::Vec2{0.0, 36.0 * t * t}) * u;
            // Embers burn out after 2, 3, 4 or 5 seconds, depending on the index, or sooner
            // through the common fade.
            const double o = std::max(0.0, 1.0 - t / (2.0 + (i % 4))) * fade;
            if (o <= 0.0) continue;
            const engine::Color c = TRAIL_HOT.lerp_to(TRAIL_BRIGHT, i / 99.0);
            // The direction's length varies with the angle, so it is normalized first; the
            // streak's length then depends on speed only.
            const engine::Vec2 back = dir.normalized() * ((10.0 + 0.025 * speed) * u);
            canvas.draw_line(at - back, at, alpha(c, o), 2.0 * u);
            canvas.draw_circle(at, (1.5 + (i % 3)) * u, alpha(c, o));
        }
    }

    if (age > NuclearBlast::TITLE_TIME) {
        // Fully shown at 5.5 s, then held until the common fade begins at 6.6 s.
        const double o = smoothstep(NuclearBlast::TITLE_TIME, 5.5, age) * fade;
        const int px = static_cast<int>(std::floor(32.0 * u));
        engine::TextStyle style;
        style.color = alpha(TITLE_GLOW, o);
        // Measured at the same whole pixel size it is drawn with, or the title would sit off
        // centre; at a height of 720 that size is 21.
        const double w = text_measure().text_width(NuclearBlast::TITLE, px);
        // The baseline sits 112 u above the bottom; the line is drawn from its top.
        engine::draw_text_line(canvas, engine::control_font(*this, px), NuclearBlast::TITLE,
                               {(view.x - w) / 2.0, view.y - 112.0 * u - px}, style);
    }
}

}  // namespace

NuclearBlast::NuclearBlast() : engine::Node("NuclearBlast") {}

NuclearBlast::~NuclearBlast() = default;

// Half gone at 7.3 s, midway between 6.6 and 8.0.
double NuclearBlast::detail_fade(double age) { return 1.0 - smoothstep(6.6, DURATION, age); }

// Bars open over 0.6 s and close with the fade; at 0.3 s they are 32 units high, half of the full
// 64.
double NuclearBlast::letterbox_height(double age, double unit) {
    return smoothstep(0.0, 0.6, age) * detail_fade(age) * 64.0 * unit;
}

void NuclearBlast::on_enter_tree() {
    // A set effect_ means the children already exist, so entering again builds nothing and does
    // not restart the sound.
    if (effect_) return;
    auto& layer = add_child<engine::CanvasLayer>(LAYER, "BlastLayer");
    layer_ = layer;
    auto& surface = layer.add_child<BlastSurface>(*this);
    effect_ = surface;
    auto& details = layer.add_child<BlastDetails>(*this);
    overlay_ = details;
    if (interface_layer && !hud_hidden_) {
        hidden_hud_ = interface_layer;
        // The earlier visibility is remembered so that a HUD that was already hidden stays hidden
        // afterwards.
        hud_was_visible_ = interface_layer->visible();
        interface_layer->set_visible(false);
        hud_hidden_ = true;
    }
    auto& player = add_child<engine::AudioPlayer>("NuclearSound");
    player.set_bus("SFX");
    player.set_volume_db(-3.0);
    sound_ = player;
    // Sound is optional: without content or a loadable stream the sequence runs on silently.
    if (const engine::Content* content = engine::context_of(*this).content) {
        if (auto stream = engine::AudioStream::from_content(*content, SOUND)) {
            player.set_stream(std::move(*stream));
            player.play();
        }
    }
}

void NuclearBlast::on_exit_tree() { restore_hud(); }

void NuclearBlast::restore_hud() {
    // The flag lets both the normal end and the tree exit call this; the second call does nothing.
    if (!hud_hidden_) return;
    hud_hidden_ = false;
    if (engine::CanvasLayer* hud = hidden_hud_.get()) hud->set_visible(hud_was_visible_);
}

void NuclearBlast::start_voice() {
    // Set before anything can fail, so a missing stream is not tried again on every later frame.
    title_sound_started_ = true;
    if (engine::AudioPlayer* s = sound_.get(); s && s->is_inside_tree())
        s->tween_volume_db(s->create_tween(), -13.0, 0.25);
    engine::Node* battle = parent();
    const engine::Content* content = engine::context_of(*this).content;
    if (!battle || !content) return;
    auto stream = engine::AudioStream::from_content(*content, VOICE);
    if (!stream) return;
    auto voice = std::make_unique<engine::AudioPlayer>("AnnihilationSound");
    voice->set_bus("SFX");
    voice->set_process_mode(engine::ProcessMode::Always);
    voice->set_stream(std::move(*stream));
    engine::AudioPlayer& v = *voice;
    // The voice hangs under the battle, not under the blast: it starts at 4.8 s and the blast
    // frees itself at 8.0 s, which would cut off a line longer than 3.2 s.
    battle->add_child_node(std::move(voice));
    if (prepare_voice) prepare_voice(v);
    // As nothing here keeps hold of the voice, it frees itself when it has finished.
    v.finished.connect([&v] { v.queue_free(); }, &v);
    v.play();
}

void NuclearBlast::process(double dt) {
    if (done_) return;
    age_ += dt;
    if (!damage_applied_ && age_ >= DAMAGE_DELAY) {
        // Set before the signal goes out, so a listener that leads back here cannot cause a second
        // request.
        damage_applied_ = true;
        damage_due.emit();
    }
    if (!title_sound_started_ && age_ >= TITLE_TIME) start_voice();
    if (engine::Control* e = effect_.get()) e->queue_redraw();
    if (engine::Control* o = overlay_.get()) o->queue_redraw();
    if (age_ >= DURATION) {
        // The HUD is back before finished is emitted, so listeners find it restored. done_ stops
        // any further step until the queued deletion happens.
        done_ = true;
        set_processing(false);
        restore_hud();
        finished.emit();
        queue_free();
    }
}

}  // namespace game::battle_ui
