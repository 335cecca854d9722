/*
 * Runs the intro as a small state machine driven by process(). Presses and keys end up in act(),
 * which starts a stage; the stage timer calls strike() at the top of the swing, and strike() sets
 * the value that opening_ then moves to. That one number drives the wall shader and the music
 * level, and once it arrives after the last blow the fade begins and ends in end_intro(). busy_,
 * ending_ and leaving_ decide which input still counts. on_ready() also changes things outside the
 * intro: end_intro() enables the title's buttons again, while on_exit_tree() gives the music its
 * level back.
 */
#include "game/front/cave_intro.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_player.h"
#include "engine/core/easing.h"
#include "engine/core/runtime_context.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/io/content.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/render/view_fit.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/services/music_manager.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"

namespace game {

namespace {

constexpr double KEY_PRIORITY = 40;
constexpr engine::Vec2 PICKAXE_SIZE = {300, 450};
constexpr engine::Vec2 PICKAXE_PIVOT = {150, 330};
constexpr engine::Vec2 PICKAXE_LYING = {1310, 744};
constexpr engine::Vec2 PICKAXE_HELD = {1410, 805};
constexpr engine::Color DUST = {0.64, 0.49, 0.28, 1.0};
constexpr engine::Color STONE = {0.24, 0.2, 0.15, 1.0};
constexpr engine::Color HINT_OUTLINE = palette::HINT_OUTLINE;
// Art-specific: the cave's darkness behind the wall picture.
constexpr engine::Color CAVE_DARK = engine::Color::hex(0x120d0a);

// The full-screen shield: takes every pointer press so nothing under the intro hears it.
class IntroShield : public engine::Control {
public:
    explicit IntroShield(CaveIntro& intro) : engine::Control("Shield"), intro_(intro) {
        set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        set_mouse_filter(engine::MouseFilter::Stop);
    }
    bool gui_input(const engine::GuiEvent& ev) override {
        if (ev.kind != engine::GuiEventKind::MouseButton) return false;
        if (ev.pressed && ev.button == engine::GuiMouseButton::Left) {
            // The floor of 1 keeps the division finite while the shield has no size yet. In a 1920
            // x 1080 shield a press at (960, 540) becomes (0.5, 0.5).
            const engine::Vec2 area = {std::max(size().x, 1.0), std::max(size().y, 1.0)};
            intro_.press_at(ev.position / area);
        }
        // Releases and the other mouse buttons are taken too, though only a left press is passed
        // on to the intro.
        return true;
    }

private:
    CaveIntro& intro_;
};

// The wall picture stretched over the screen, drawn through the wall shader.
class WallPicture : public engine::Control {
public:
    explicit WallPicture(engine::MaterialPtr material) : engine::Control("Wall"), material_(std::move(material)) {
        set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        set_mouse_filter(engine::MouseFilter::Ignore);
    }
    void draw(engine::Canvas& canvas) override {
        engine::TextureCache* pictures = engine::context_of(*this).textures;
        engine::TexturePtr wall = pictures ? pictures->load(CaveIntro::WALL) : nullptr;
        // Set before the branch, so the plain rectangle used when the picture is missing goes
        // through the wall shader as well.
        canvas.set_material(material_);
        if (wall)
            canvas.draw_texture_rect(wall, {{}, size()});
        else
            canvas.draw_rect({{}, size()}, CAVE_DARK);
        // Cleared again so that later drawing on this canvas does not go through the wall shader.
        canvas.set_material(nullptr);
    }

private:
    engine::MaterialPtr material_;
};

// The layer the pickaxe and the debris are drawn on.
class PropsLayer : public engine::Control {
public:
    explicit PropsLayer(const CaveIntro& intro) : engine::Control("Props"), intro_(intro) {
        set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        set_mouse_filter(engine::MouseFilter::Ignore);
    }
    void draw(engine::Canvas& canvas) override {
        const engine::Transform2D own = canvas.transform();
        // Each axis has its own scale, so draw_props() can work in design units on a screen of any
        // shape. At 960 x 1080 the scale is (0.5, 1), and the props are squeezed just as the wall
        // picture is.
        const engine::Vec2 scale = size() / engine::DESIGN_SIZE;
        canvas.set_transform(own * engine::Transform2D::make({}, 0.0, scale));
        intro_.draw_props(canvas);
        canvas.set_transform(own);
    }

private:
    const CaveIntro& intro_;
};

// Time past the end counts as the end, so a long frame cannot carry the opening beyond its target.
// Half the time already gives 1 - 0.5^3 = 0.875 of the way.
double cubic_out(double t) { return engine::ease(std::clamp(t, 0.0, 1.0), engine::Trans::Cubic, engine::Ease::Out); }

}  // namespace

CaveIntro::CaveIntro(ScreenContext services) : engine::Control(NAME), services_(std::move(services)) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_z_index(LAYER);
}

void CaveIntro::on_enter_tree() {
    engine::Control::on_enter_tree();
    if (engine::InputRouter* router = services_.input.get())
        router->add_early_handler(*this, KEY_PRIORITY, [this](engine::InputEvent& ev) { return handle_key(ev); });
}

void CaveIntro::on_ready() {
    engine::Control::on_ready();
    // The fixed seed makes the pitches and the debris repeat from run to run, as long as the
    // random calls come in the same order.
    rng_.set_seed(SEED);
    settings_ = services_.settings;
    music_ = services_.music;
    if (music_) {
        // Read before the level is lowered, since the later levels are all worked out from it.
        // With the deck at -6 dB, this keeps -6 and the intro starts at -25. music_taken_ marks
        // the value as usable.
        remembered_db_ = music_->player().volume_db();
        music_taken_ = true;
        music_->player().set_volume_db(remembered_db_ - MUSIC_DIP_DB);
    }
    // The title's own buttons sleep while the intro covers them.
    if (Node* title = parent()) {
        for (const auto& child : title->children()) {
            auto* button = dynamic_cast<engine::BaseButton*>(child.get());
            // Buttons that were disabled already are left off the list, otherwise end_intro()
            // would enable them. The loop looks at the title's direct children only.
            if (!button || button->disabled()) continue;
            button->set_disabled(true);
            disabled_.emplace_back(*button);
        }
    }

    // The wall, the props, the hint and SKIP are all children of the shield, so the one modulate
    // set in process() fades them together.
    auto& shield = add_child<IntroShield>(*this);
    shield_ = engine::NodeRef<engine::Control>(shield);
    wall_material_ = engine::material_for(*this, SHADER);
    shield.add_child<WallPicture>(wall_material_);
    props_ = engine::NodeRef<engine::Control>(shield.add_child<PropsLayer>(*this));

    hint_ = &shield.add_child<engine::Label>(FIRST_HINT, "Hint");
    hint_->set_mouse_filter(engine::MouseFilter::Ignore);
    hint_->set_anchors_preset(engine::LayoutPreset::CenterBottom);
    // A box 1300 wide and 100 high, centred, with its lower edge 50 above the bottom of the
    // screen.
    hint_->set_offset(engine::Side::Left, -650);
    hint_->set_offset(engine::Side::Right, 650);
    hint_->set_offset(engine::Side::Top, -150);
    hint_->set_offset(engine::Side::Bottom, -50);
    hint_->set_horizontal_alignment(engine::HAlign::Center);
    fantasy_ui::heading(*hint_, 30);
    hint_->add_theme_color_override("font_outline_color", HINT_OUTLINE);
    hint_->add_theme_constant_override("outline_size", 6);

    skip_ = &shield.add_child<engine::Button>("SKIP  ›", "Skip");
    skip_->set_flat(true);
    skip_->add_theme_font_size_override("font_size", 26);
    skip_->add_theme_color_override("font_color", field_guide_style::GOLD);
    skip_->set_anchors_preset(engine::LayoutPreset::TopRight);
    // A box 165 wide and 64 high, 40 in from the right edge and 32 below the top.
    skip_->set_offset(engine::Side::Left, -40 - 165);
    skip_->set_offset(engine::Side::Right, -40);
    skip_->set_offset(engine::Side::Top, 32);
    skip_->set_offset(engine::Side::Bottom, 32 + 64);
    skip_->pressed.connect([this] { end_intro(); }, this);

    auto& player = add_child<engine::AudioPlayer>("Sounds");
    player.set_bus("SFX");
    sounds_ = &player;
}

void CaveIntro::on_exit_tree() {
    engine::Control::on_exit_tree();
    // Also when the title closes under the intro: the music gets its level back.
    if (music_taken_ && music_) music_->player().set_volume_db(remembered_db_);
    // From here on process() no longer writes the level, and a second exit would not put an old
    // one back.
    music_taken_ = false;
}

bool CaveIntro::handle_key(engine::InputEvent& ev) {
    const auto* key = ev.as<engine::KeyEvent>();
    if (!key || leaving_) return false;
    const bool enter = key->keycode == SDLK_RETURN || key->keycode == SDLK_SPACE;
    // Other keys are not consumed here and go on to whoever handles them next.
    if (key->keycode != SDLK_ESCAPE && !enter) return false;
    if (enter && skip_ && skip_->has_focus()) return false;  // the key presses SKIP
    // Releases and key repeats are consumed without acting, so holding Enter counts as one press.
    if (!key->pressed || key->echo) return true;
    if (key->keycode == SDLK_ESCAPE)
        end_intro();
    else
        act();
    return true;
}

void CaveIntro::press_at(engine::Vec2 fraction) {
    // In design units this is about x 941 to 1709 and y 518 to 907, an area around the lying
    // pickaxe at (1310, 744). Once the pickaxe is held, a press anywhere counts. Keys call act()
    // directly and skip this test.
    const bool in_pickup_area = fraction.x >= 0.49 && fraction.x <= 0.89 && fraction.y >= 0.48 && fraction.y <= 0.84;
    if (has_pickaxe_ || in_pickup_area) act();
}

void CaveIntro::act() {
    // A press during a running stage is dropped, not queued. A whole blow takes 0.18 + 0.28 + 0.15
    // = 0.61 s before the next one can start.
    if (busy_ || ending_ || leaving_) return;
    busy_ = true;
    stage_sec_ = 0;
    if (!has_pickaxe_) {
        has_pickaxe_ = true;
        stage_ = Stage::PickingUp;
        set_hint(PICKED_HINT);
        play_sound("pickup", 1.0);
        return;
    }
    // Only the swing starts here; process() calls strike() when the raise is complete.
    stage_ = Stage::Raising;
}

void CaveIntro::strike() {
    ++blows_;
    impact_ = 1.0;
    const bool last = blows_ >= BLOWS;
    if (last)
        play_sound("breakthrough", 1.0);
    else
        play_sound("strike", rng_.range_real(0.88, 1.1));
    // Starts from where the opening stands now, so the crack never jumps. The second blow normally
    // moves it from 0.085 to 0.16 in 0.3 s.
    open_from_ = opening_;
    // OPENINGS has one entry more than there are blows: entry 0 is the crack before the first blow
    // and entry 5 the broken wall. The min keeps the index inside the array.
    open_to_ = OPENINGS[static_cast<std::size_t>(std::min(blows_, BLOWS))];
    open_sec_ = 0;
    open_len_ = last ? LAST_OPEN_SEC : OPEN_SEC;
    opening_moves_ = true;
    if (motion()) throw_debris(last ? 95 : 24);
    if (last) {
        // Has three effects: act() refuses further blows, draw_props() stops drawing the pickaxe,
        // and the end of this opening starts the fade.
        ending_ = true;
        set_hint(LAST_HINT);
        return;
    }
    std::string marks;
    // One mark for each blow, filled for those already struck: after two blows, two filled and
    // three hollow.
    for (int i = 0; i < BLOWS; ++i) marks += i < blows_ ? "◆  " : "◇  ";
    set_hint("Keep going. The light is getting closer.\n" + marks);
}

void CaveIntro::throw_debris(int count) {
    const engine::Vec2 centre = engine::DESIGN_SIZE * 0.5;
    for (int i = 0; i < count; ++i) {
        const double angle = rng_.range_real(-std::numbers::pi, std::numbers::pi);
        const engine::Vec2 dir = {std::cos(angle), std::sin(angle)};
        Debris d;
        // Pieces start on a circle around the centre, at the rim of the opening as it was before
        // this blow widens it. At the first blow the radius is 0.025 * 1080 = 27 units.
        d.position = centre + dir * (opening_ * 1080.0);
        d.velocity = dir * rng_.range_real(160, 700);
        d.life_sec = rng_.range_real(0.7, 1.7);
        d.size = rng_.range_real(4, 27);
        d.angle = angle;
        // Every third piece is a dust puff and the rest are stone chips: 8 and 16 of an ordinary
        // blow's 24.
        d.dust = i % 3 == 0;
        debris_.push_back(d);
    }
}

void CaveIntro::end_intro() {
    if (leaving_) return;
    // Set first, so that SKIP, Esc and the end of the fade can all call this and only the first
    // call does the work.
    leaving_ = true;
    busy_ = false;
    stage_ = Stage::Idle;
    opening_moves_ = false;
    fading_ = false;
    // Reached by SKIP and Esc as well as by the full ending, so a skipped intro counts as
    // completed too.
    if (settings_) settings_->complete_cave_intro();
    // The references are tested because a title button may have been destroyed while the intro was
    // running.
    for (auto& button : disabled_)
        if (button) button->set_disabled(false);
    disabled_.clear();
    if (sounds_) sounds_->stop();
    set_processing(false);
    // Queued rather than deleted on the spot, because the call can come from inside process() or
    // from SKIP's own signal.
    queue_free();
}

void CaveIntro::play_sound(const std::string& kind, double pitch) {
    // Noted before the checks below, so the getters report what was asked for even when nothing
    // can be played.
    last_sound_ = kind;
    last_pitch_ = pitch;
    const engine::Content* content = engine::context_of(*this).content;
    if (!sounds_ || !content) return;
    // A missing sound plays nothing; the intro goes on.
    auto stream = load_packaged_audio(*content, SOUND_DIR + kind);
    if (!stream) return;
    // All sounds share one player, so a new one cuts off the one before.
    sounds_->stop();
    sounds_->set_stream(std::move(*stream));
    sounds_->set_pitch_scale(pitch);
    sounds_->play();
}

void CaveIntro::set_hint(std::string text) {
    if (hint_) hint_->set_text(std::move(text));
}

std::string CaveIntro::hint_text() const { return hint_ ? hint_->text() : std::string(); }

// Without a settings service, motion counts as on.
bool CaveIntro::motion() const { return !settings_ || settings_->motion_effects_enabled; }

engine::Vec2 CaveIntro::screen_size() const {
    if (shield_) return shield_->size();
    return engine::DESIGN_SIZE;
}

void CaveIntro::process(double dt) {
    if (leaving_) return;
    clock_ += dt;
    // Falls from 1 to 0 in 1 / 3.5 s, about 0.29 s, which is how long the shake after a blow
    // lasts.
    impact_ = std::max(0.0, impact_ - 3.5 * dt);

    // The blow's timeline: raise, strike, lower, rest.
    if (busy_) {
        stage_sec_ += dt;
        switch (stage_) {
            case Stage::PickingUp:
                if (stage_sec_ >= PICKUP_SEC) busy_ = false, stage_ = Stage::Idle;
                break;
            case Stage::Raising:
                swing_ = std::min(1.0, stage_sec_ / RAISE_SEC);
                if (stage_sec_ >= RAISE_SEC) {
                    swing_ = 1.0;
                    // The time left over is carried into the next stage, so the swing keeps its
                    // length at any frame rate: 0.19 s of raising starts the lowering at 0.01 s.
                    stage_sec_ -= RAISE_SEC;
                    stage_ = Stage::Lowering;
                    // Called before the opening block below, so the crack starts to widen in this
                    // same frame.
                    strike();
                }
                break;
            case Stage::Lowering:
                swing_ = std::max(0.0, 1.0 - stage_sec_ / LOWER_SEC);
                if (stage_sec_ >= LOWER_SEC) {
                    swing_ = 0.0;
                    stage_sec_ -= LOWER_SEC;
                    stage_ = Stage::Resting;
                }
                break;
            case Stage::Resting:
                // No time is carried over here, since act() starts the next stage from zero.
                if (stage_sec_ >= REST_SEC) busy_ = false, stage_ = Stage::Idle;
                break;
            case Stage::Idle:
                busy_ = false;
                break;
        }
        if (ending_ && stage_ == Stage::Idle) busy_ = false;
    }

    if (opening_moves_) {
        open_sec_ += dt;
        opening_ = open_from_ + (open_to_ - open_from_) * cubic_out(open_sec_ / open_len_);
        if (open_sec_ >= open_len_) {
            opening_ = open_to_;
            opening_moves_ = false;
            // The fade's first step comes in the next frame, because the fade is the other branch
            // of this if.
            if (ending_) fading_ = true, fade_sec_ = 0;
        }
    } else if (fading_) {
        fade_sec_ += dt;
        // Linear: 0.325 s into the 0.65 s fade the veil stands at 0.5.
        veil_ = std::max(0.0, 1.0 - fade_sec_ / FADE_SEC);
        if (fade_sec_ >= FADE_SEC) {
            veil_ = 0.0;
            end_intro();
            return;
        }
    }

    const bool moving = motion();
    if (wall_material_) {
        const engine::Vec2 screen = screen_size();
        wall_material_->set("opening", opening_);
        // With motion off the shader gets a still clock and no impact. The opening and the veil
        // still move, so the intro can be finished all the same.
        wall_material_->set("clock", moving ? clock_ : 0.0);
        wall_material_->set("impact", moving ? impact_ : 0.0);
        wall_material_->set("veil", veil_);
        wall_material_->set("aspect", screen.x / std::max(screen.y, 1.0));
    }
    if (music_taken_ && music_) {
        // The music comes back as the wall opens. At an opening of 0.37, q is about 0.28 and the
        // music is still some 13.6 dB down; at 1.3 it has its full level.
        const double q = std::clamp(opening_ / OPENINGS[BLOWS], 0.0, 1.0);
        // Written every frame, so a level that something else sets on this player during the intro
        // is overwritten.
        music_->player().set_volume_db(remembered_db_ - MUSIC_DIP_DB * (1.0 - q));
    }
    // Runs from the back so that an erase only moves pieces already handled. The test before the
    // decrement also copes with an empty list, as the index is unsigned.
    for (std::size_t i = debris_.size(); i-- > 0;) {
        Debris& d = debris_[i];
        d.life_sec -= dt;
        if (d.life_sec <= 0) {
            debris_.erase(debris_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Gravity, in design units per second squared; y grows downwards.
        d.velocity.y += 620.0 * dt;
        d.position = d.position + d.velocity * dt;
    }
    if (props_) props_->queue_redraw();
    // The veil thins the whole intro as it falls.
    if (shield_) shield_->set_modulate({1, 1, 1, veil_});
}

void CaveIntro::draw_props(engine::Canvas& canvas) const {
    const engine::Transform2D space = canvas.transform();
    const bool moving = motion();
    if (!ending_) {
        engine::TextureCache* pictures = engine::context_of(*this).textures;
        engine::TexturePtr pickaxe = pictures ? pictures->load(PICKAXE) : nullptr;
        if (pickaxe) {
            engine::Vec2 shake;
            // At most 8 units on each axis, shrinking to nothing with the impact.
            if (moving) shake = engine::Vec2{std::sin(89 * clock_), std::cos(73 * clock_)} * (impact_ * 8.0);
            const engine::Vec2 at = (has_pickaxe_ ? PICKAXE_HELD : PICKAXE_LYING) + shake;
            // Radians. The held pickaxe turns from -0.25 at rest to -1.5 at the top of the swing.
            const double turn = has_pickaxe_ ? -0.25 - 1.25 * swing_ : -0.65;
            canvas.set_transform(space * engine::Transform2D::make(at, turn));
            // Offset by the pivot, so the point (150, 330) of the picture lands on the position
            // above and the pickaxe turns around it.
            canvas.draw_texture_rect(pickaxe, {-PICKAXE_PIVOT, PICKAXE_SIZE});
            canvas.set_transform(space);
        }
    }
    for (const Debris& d : debris_) {
        // Fully opaque until its last second, then fading with the time left: 0.4 s to live gives
        // 0.4.
        const double alpha = std::min(1.0, d.life_sec);
        if (d.dust) {
            canvas.draw_circle(d.position, d.size * 2.0, {DUST.r, DUST.g, DUST.b, 0.12 * alpha});
            continue;
        }
        const double s = d.size;
        // Each chip starts at the angle it was thrown at, and all of them spin at 2 radians per
        // second.
        const engine::Transform2D turn = engine::Transform2D::make(d.position, d.angle + 2.0 * clock_);
        const std::array<engine::Vec2, 4> local = {{{-s, -0.4 * s}, {0, -s}, {s, 0}, {0.3 * s, s}}};
        std::array<engine::Vec2, 4> chip;
        for (std::size_t k = 0; k < 4; ++k) chip[k] = turn.xform(local[k]);
        canvas.draw_colored_polygon(chip, {STONE.r, STONE.g, STONE.b, alpha});
    }
}

}  // namespace game
