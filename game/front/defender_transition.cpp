/*
 * Greets the player while the camp screen is made ahead, then changes to it behind a black
 * curtain. With motion effects off, on_ready() goes to the camp directly; otherwise it builds the
 * greeting and process() does the rest: it makes the camp on its first frame, opens the curtain,
 * waits for a tap or the minimum time, closes the curtain and calls enter_camp(). When the camp
 * cannot be made or opened, both ways lead to fail(), after which a tap goes to the profile
 * screen. Two curtains are used, one owned by this screen and one at the tree's root that outlives
 * it.
 */
#include "game/front/defender_transition.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/runtime_context.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "game/front/profile_select.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/services/profile_manager.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"

namespace game {

namespace {

constexpr int INPUT_PRIORITY = 60;
constexpr engine::Color HALL_TINT = {0.38, 0.31, 0.32, 1.0};
constexpr engine::Color SHADE = {0.0, 0.0, 0.0, 0.65};
constexpr engine::Color EMBER = {1.0, 0.56, 0.22, 1.0};
constexpr engine::Color BODY = palette::PAGE_TEXT;
constexpr engine::Color FAINT = palette::FAINT_TEXT;

engine::Color with_alpha(engine::Color c, double a) { return {c.r, c.g, c.b, a}; }

// Draws the embers, rings and crest each frame.
class Ornament : public engine::Control {
public:
    explicit Ornament(const DefenderTransition& screen) : engine::Control("Ornament"), screen_(screen) {
        set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        set_mouse_filter(engine::MouseFilter::Ignore);
    }
    void draw(engine::Canvas& canvas) override { screen_.draw_ornament(canvas, size()); }

private:
    const DefenderTransition& screen_;
};

engine::Label& line(engine::Control& parent, std::string text, std::string name, int size, engine::Color colour) {
    auto& label = parent.add_child<engine::Label>(std::move(text), std::move(name));
    label.set_horizontal_alignment(engine::HAlign::Center);
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", colour);
    return label;
}

}  // namespace

ArrivalCurtain::ArrivalCurtain() : engine::CanvasLayer(LAYER, "ArrivalCurtain") {
    veil_ = &add_child<engine::ColorRect>(engine::Color::black(), "Veil");
    veil_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // Lets the pointer through, so the curtain does not block the camp while it is still lifting.
    veil_->set_mouse_filter(engine::MouseFilter::Ignore);
}

double ArrivalCurtain::opacity() const { return veil_->modulate().a; }

// The clamp lets callers pass plain progress sums that run past 0 or 1 on the last frame.
void ArrivalCurtain::set_opacity(double a) { veil_->set_modulate({1, 1, 1, std::clamp(a, 0.0, 1.0)}); }

void ArrivalCurtain::process(double dt) {
    // Until it is told to lift, the curtain leaves its opacity alone, so DefenderTransition can
    // drive it through set_opacity().
    if (!lifting_) return;
    lift_sec_ += dt;
    if (lift_sec_ <= HOLD_SEC) return;
    // The hold time is taken off first, so the fade starts at full black and reaches 0 LIFT_SEC
    // later.
    set_opacity(1.0 - (lift_sec_ - HOLD_SEC) / LIFT_SEC);
    if (lift_sec_ >= HOLD_SEC + LIFT_SEC) {
        lifting_ = false;
        // The curtain removes itself, since the screen that put it at the root is gone by then.
        queue_free();
    }
}

DefenderTransition::DefenderTransition(const ScreenContext& context) : engine::Control(NAME), Screen(*this, context) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
}

void DefenderTransition::on_enter_tree() {
    engine::Control::on_enter_tree();
    if (engine::InputRouter* router = context().input.get())
        router->add_early_handler(*this, INPUT_PRIORITY, [this](engine::InputEvent& ev) { return handle_input(ev); });
}

void DefenderTransition::on_ready() {
    engine::Control::on_ready();
    const SettingsManager* settings = context().settings.get();
    if (settings && !settings->motion_effects_enabled) {
        // No greeting: straight into the camp once this frame is over.
        set_processing(false);
        call_deferred([this] {
            ScreenSwitcher* screens = context().screens.get();
            if (screens && screens->change_to_screen(screen_names::HOME_BASE).accepted()) return;
            // Never leave the player on a blank screen: say so, and let a tap go back.
            build();
            // No curtain is made on this path, which is one reason why process() and enter_camp()
            // test curtain_ before using it. fail() comes after build() because it writes into the
            // status label.
            set_processing(true);
            fail();
        });
        return;
    }
    build();
    // The arrival fade: the curtain starts black and opens over 0.4 s.
    curtain_ = &add_child<ArrivalCurtain>();
    curtain_->set_opacity(1.0);
    arriving_ = true;
    // The camp map is made on the first frame of the greeting, behind the black curtain, so
    // that the change into the camp only shows it; a camp nobody can make fails then.
    camp_to_make_ = true;
}

void DefenderTransition::make_camp() {
    // Cleared before the attempt, so the camp is tried once whatever the result.
    camp_to_make_ = false;
    ScreenSwitcher* screens = context().screens.get();
    if (screens) camp_ = screens->make_ahead(screen_names::HOME_BASE);
    // Covers a missing screen switcher too, as camp_ then stays empty.
    if (!camp_.screen) {
        fail();
        return;
    }
    // Its zone art decodes on workers while the greeting plays.
    const auto* camp = dynamic_cast<const Screen*>(camp_.screen.get());
    engine::TextureCache* pictures = engine::context_of(*this).textures;
    // Not a failure: without the early list or a texture cache the greeting just goes on with
    // nothing prefetched.
    if (!camp || !pictures) return;
    const std::vector<std::string> paths = camp->pictures_shown_first();
    // The views borrow the characters held in paths, so paths has to stay alive and unchanged
    // through the prefetch() call.
    const std::vector<std::string_view> views(paths.begin(), paths.end());
    pictures->prefetch(views);
}

void DefenderTransition::build() {
    // A second call would add every child again.
    if (built_) return;
    built_ = true;
    auto& hall = add_child<engine::TextureRect>("Hall");
    hall.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    hall.set_texture(HALL, {1920, 1080});
    hall.set_stretch_mode(engine::TextureStretch::KeepAspectCovered);
    hall.set_ignore_texture_size(true);
    hall.set_modulate(HALL_TINT);
    hall.set_mouse_filter(engine::MouseFilter::Ignore);
    add_child<engine::ColorRect>(SHADE, "Shade").set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    ornament_ = &add_child<Ornament>(*this);

    auto& center = add_child<engine::CenterContainer>("Center");
    center.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    center.set_mouse_filter(engine::MouseFilter::Ignore);
    auto& column = center.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 12);
    line(column, "T A R N W I C K   /   T O W E R   D E F E N C E", "Header", 20, FAINT);
    crest_space_ = &column.add_child<engine::Control>("CrestSpace");
    // An empty strip that keeps room in the column; draw_ornament() paints the rings and the
    // shield there, finding the place through crest_centre().
    crest_space_->set_custom_minimum_size({0, 280});
    fantasy_ui::heading(line(column, "THE WATCH BEGINS", "Title", 52, fantasy_ui::GOLD), 52);
    // Used when there is no profile service or the active slot is not valid.
    std::string name = "Profile 1";
    if (const ProfileManager* profiles = context().profiles.get();
        profiles && ProfileManager::is_valid_slot(profiles->active_profile()))
        name = profiles->names()[static_cast<std::size_t>(profiles->active_profile() - 1)];
    // The name is the player's own text: shown as typed, never translated.
    line(column, fmt::format("Stand ready, {}.", name), "Greeting", 32, BODY)
        .set_auto_translate(engine::AutoTranslate::Disabled);
    line(column, "Beyond these walls, your legend awaits.", "Legend", 24, BODY);
    column.add_child<engine::Control>("Gap").set_custom_minimum_size({0, 50});
    // Kept in a member because process() and fail() change its text later.
    status_ = &line(column, "Preparing your camp…", "Status", 24, field_guide_style::GOLD);
    line(column, "Click or tap anywhere to skip", "SkipHint", 18, FAINT);
    fantasy_ui::polish_headings(*this);
}

bool DefenderTransition::handle_input(engine::InputEvent& ev) {
    bool activation = false;
    // A left press, a touch or a first press of Enter, keypad Enter or Space counts. Key repeats
    // do not, so a key held down from the screen before cannot skip the greeting.
    if (const auto* b = ev.as<engine::MouseButtonEvent>())
        activation = b->pressed && b->button == engine::MouseButton::Left;
    else if (const auto* t = ev.as<engine::TouchEvent>())
        activation = t->pressed;
    else if (const auto* k = ev.as<engine::KeyEvent>())
        activation = k->pressed && !k->echo &&
                     (k->keycode == SDLK_RETURN || k->keycode == SDLK_KP_ENTER || k->keycode == SDLK_SPACE);
    if (activation) activate();
    // Every event stops here: Esc and the back request do nothing on this screen.
    return true;
}

void DefenderTransition::activate() {
    // After a failure the same tap means going back, not skipping.
    if (failed_) {
        if (ScreenSwitcher* screens = context().screens.get()) screens->change_to<ProfileSelect>(context());
        return;
    }
    // Only a wish: process() acts on it once the camp exists, so an early tap is not lost.
    if (!leaving_) skip_ = true;
}

void DefenderTransition::process(double dt) {
    // Comes first because it may call fail(), and the checks further down need to see that in the
    // same frame.
    if (camp_to_make_) make_camp();
    clock_ += dt;
    if (ornament_) ornament_->queue_redraw();
    // Does not look at failed_, so the curtain still opens after a failed camp and the message
    // under it can be read.
    if (arriving_ && curtain_ && !leaving_) {
        arrive_sec_ += dt;
        curtain_->set_opacity(1.0 - arrive_sec_ / ARRIVE_FADE_SEC);
        if (arrive_sec_ >= ARRIVE_FADE_SEC) arriving_ = false;
    }
    if (closing_) {
        close_sec_ += dt;
        // Rises from clear to black as the time runs from 0 to CLOSE_SEC.
        if (curtain_) curtain_->set_opacity(close_sec_ / CLOSE_SEC);
        if (close_sec_ >= CLOSE_SEC) {
            closing_ = false;
            enter_camp();
        }
        // While the curtain closes, the start conditions below must not be tested again.
        return;
    }
    // After a successful change leaving_ stays true, so a further frame of this screen cannot
    // start the change twice.
    if (leaving_ || failed_) return;
    // A tap shortens the wait but never goes ahead without a finished camp.
    if (camp_.screen && (skip_ || clock_ >= MIN_SHOW_SEC)) {
        leaving_ = true;
        // Stops the arrival fade, so that only the closing writes the curtain's opacity.
        arriving_ = false;
        if (status_) status_->set_text("Your camp awaits");
        closing_ = true;
        close_sec_ = 0;
    }
}

void DefenderTransition::enter_camp() {
    ScreenSwitcher* screens = context().screens.get();
    // The made camp is moved into the call, so a refusal is not retried with it but ends in
    // fail().
    if (!screens || !screens->open_made(std::move(camp_)).accepted()) {
        // The curtain is fully black at this point and would hide the failure text.
        if (curtain_) curtain_->set_opacity(0.0);
        fail();
        return;
    }
    // A curtain of the game's own lifts over the camp once this screen has gone.
    if (tree()) {
        // Added at the root because a child of this screen would go away with it. It starts black,
        // matching the closed curtain, so the camp does not flash up in between.
        auto& lifting = tree()->root().add_child<ArrivalCurtain>();
        lifting.set_opacity(1.0);
        lifting.lift();
    }
}

void DefenderTransition::fail() {
    failed_ = true;
    // Clearing both flags stops the change under way, while failed_ keeps process() from starting
    // another and turns the next tap into the way back.
    leaving_ = false;
    closing_ = false;
    if (status_) status_->set_text("Camp could not be opened. Tap to return.");
    spdlog::warn("DefenderTransition: could not open the camp");
}

engine::Vec2 DefenderTransition::crest_centre() const {
    if (!crest_space_) return size() * 0.5;
    const engine::Rect2 r = crest_space_->global_rect();
    // Turns the strip's global place into this screen's own coordinates, which the full-size
    // ornament layer shares. On a screen at the origin, a strip at y 300 and 280 high has its
    // centre at 440.
    return r.position - global_position() + r.size * 0.5;
}

void DefenderTransition::draw_ornament(engine::Canvas& canvas, engine::Vec2 area) const {
    const double t = clock_;
    // The floor of 1 keeps fmod() from getting a zero divisor, which would give NaN positions.
    const double w = std::max(area.x, 1.0), h = std::max(area.y, 1.0);
    for (int i = 0; i < 48; ++i) {
        const double x = std::fmod(137.0 * i + 30.0 * std::sin(0.3 * t + i), w);
        // Embers rise at 22 to 46 units per second, depending on i % 5, and start again at the
        // bottom after leaving the top.
        const double y = h - std::fmod(97.0 * i + t * (22.0 + 6.0 * (i % 5)), h);
        const double s = std::sin(i + t);
        // fmod() keeps the sign, so the sideways sway can take the first ember below 0; adding the
        // width brings it in at the right edge, -12 becoming 1908 on a width of 1920. The squared
        // sine keeps alpha between 0.16 and 0.44.
        canvas.draw_circle({x < 0 ? x + w : x, y}, 2.0 + (i % 3), with_alpha(EMBER, 0.16 + 0.28 * s * s));
    }
    const engine::Vec2 c = crest_centre();
    const engine::Color gold = field_guide_style::GOLD;
    canvas.draw_arc(c, 126, 0, 2 * std::numbers::pi, 96, with_alpha(gold, 0.18), 1.0, true);
    const double start = 0.28 * t;
    // An open ring covering 72% of the circle. At 0.28 radians per second it takes about 22 s to
    // go round.
    canvas.draw_arc(c, 117, start, start + 0.72 * 2 * std::numbers::pi, 72, with_alpha(gold, 0.65), 2.0, true);
    if (engine::TextureCache* pictures = engine::context_of(*this).textures) {
        if (engine::TexturePtr shield = pictures->load(SHIELD)) {
            std::array<engine::Vec2, SHIELD_OUTLINE.size()> points;
            std::array<engine::Vec2, SHIELD_OUTLINE.size()> uvs;
            for (std::size_t i = 0; i < SHIELD_OUTLINE.size(); ++i) {
                uvs[i] = SHIELD_OUTLINE[i] / SHIELD_PIXELS;
                // The outline is given in picture pixels. Dividing by the picture's size gives
                // texture coordinates, and taking off half puts the picture's middle on the
                // crest's centre.
                points[i] = c + (uvs[i] - engine::Vec2{0.5, 0.5}) * CREST_SIZE;
            }
            const engine::Color white = engine::Color::white();
            canvas.draw_polygon(points, std::span<const engine::Color>(&white, 1), uvs, shield);
        }
    }
    const engine::Color rule = with_alpha(gold, 0.35);
    // The side rules start 151 units from the centre, 25 outside the outer ring's radius of 126.
    canvas.draw_line(c + engine::Vec2{-305, 0}, c + engine::Vec2{-151, 0}, rule, 1.0);
    canvas.draw_line(c + engine::Vec2{151, 0}, c + engine::Vec2{305, 0}, rule, 1.0);
}

}  // namespace game
