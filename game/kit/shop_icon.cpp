/*
 * Runs a small coin simulation and the scale tweens of a picture. on_enter_tree() finds the
 * picture and hangs a coin layer below it; until then the hover and press events do nothing. Those
 * events toss coins and replace the running tween, while process() moves the picture's offset,
 * counts down to the next toss and ages the coins. The coin list belongs to the icon, and the
 * layer calls back into draw_coins() to paint it.
 */
#include "game/kit/shop_icon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"
#include "engine/render/sprite.h"
#include "game/services/settings_manager.h"

namespace game {

namespace {

using engine::Vec2;

// The coins' own drawing layer under the picture, so they share its pixels and scale.
class CoinLayer : public engine::Node2D {
public:
    explicit CoinLayer(const ShopIcon& icon) : engine::Node2D(std::string(ShopIcon::COIN_LAYER)), icon_(icon) {}
    void draw(engine::Canvas& canvas) override { icon_.draw_coins(canvas); }

private:
    // The layer keeps no coins of its own; it reads the icon's current ones at each draw.
    const ShopIcon& icon_;
};

}  // namespace

ShopIcon::ShopIcon(std::string name) : engine::Button({}, std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_focus_mode(engine::FocusMode::None);
}

bool ShopIcon::motion() const { return SettingsManager::effects_in(*this).motion; }

void ShopIcon::on_enter_tree() {
    engine::Button::on_enter_tree();
    // Entering the tree again must not add a second coin layer or take a scale in mid-pop as the
    // resting one.
    if (started_) return;
    auto* picture = dynamic_cast<engine::Sprite*>(find_node(PICTURE, false));
    if (!picture) {
        set_processing(false);
        return;
    }
    started_ = true;
    picture_ = *picture;
    base_scale_ = picture->scale();
    coin_layer_ = picture->add_child<CoinLayer>(*this);
    next_toss_sec_ = wait_in(idle_interval);
}

// The limit is checked for each coin, so with 14 in the air a toss of 5 adds only 2.
void ShopIcon::toss(int count) {
    if (!motion()) return;
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(coins_.size()) >= MAX_COINS) return;
        Coin coin;
        coin.pos = toss_origin + Vec2{random_.range_real(-toss_spread, toss_spread), random_.range_real(-6.0, 6.0)};
        // Upward is negative. At 420 to 540 pixels per second against GRAVITY a coin climbs about
        // 98 to 162 pixels and is back at its starting height after 0.93 to 1.2 seconds.
        coin.vel = {random_.range_real(-70.0, 110.0), random_.range_real(-540.0, -420.0)};
        coin.radius = random_.range_real(15.0, 21.0);
        coin.tilt = random_.range_real(-0.35, 0.35);
        coin.spin = random_.range_real(0.0, 2.0 * std::numbers::pi);
        coin.spin_speed = random_.range_real(6.0, 11.0) * (random_.chance(0.5) ? 1.0 : -1.0);
        coins_.push_back(coin);
    }
}

// Keeps a single tween on the scale; two at once would fight over it.
void ShopIcon::stop_pop() {
    if (pop_) pop_->kill();
    pop_.reset();
}

// The target is a multiple of base_scale_, not of the current scale, so repeated hovers cannot
// make the picture grow. Callers check picture_ first.
void ShopIcon::tween_scale(double factor, double duration_sec) {
    if (!motion() || !is_inside_tree()) return;
    stop_pop();
    engine::Sprite* s = picture_.get();
    auto& tween = create_tween();
    tween
        .tween_property<Vec2>(
            s, [s] { return s->scale(); }, [s](Vec2 v) { s->set_scale(v); }, base_scale_ * factor, duration_sec)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
    pop_ = &tween;
}

void ShopIcon::hover_started() {
    if (!picture_) return;
    hovered_ = true;
    toss(2);
    // Hovering can only bring the next toss forward: with 3 seconds left it drops to 0.7 or less,
    // while 0.1 seconds left stays.
    next_toss_sec_ = std::min(next_toss_sec_, wait_in(hover_interval));
    tween_scale(1.05, 0.18);
}

void ShopIcon::hover_ended() {
    if (!picture_) return;
    hovered_ = false;
    next_toss_sec_ = wait_in(idle_interval);
    tween_scale(1.0, 0.25);
}

void ShopIcon::pressed_down() {
    if (!picture_ || !motion() || !is_inside_tree()) return;
    toss(5);
    stop_pop();
    engine::Sprite* s = picture_.get();
    auto set = [s](Vec2 v) { s->set_scale(v); };
    auto get = [s] { return s->scale(); };
    auto& tween = create_tween();
    tween.tween_property<Vec2>(s, get, set, base_scale_ * 0.93, 0.07).set_trans(engine::Trans::Sine);
    // Settles at the hover size if the pointer is still there. hovered_ is read at the press; a
    // hover change midway replaces this tween through tween_scale().
    tween.tween_property<Vec2>(s, get, set, base_scale_ * (hovered_ ? 1.05 : 1.0), 0.22)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
    pop_ = &tween;
}

void ShopIcon::redraw_coins() {
    if (engine::Node2D* layer = coin_layer_.get()) layer->queue_redraw();
}

void ShopIcon::process(double dt_sec) {
    engine::Sprite* picture = picture_.get();
    if (!picture) return;
    // Checked each frame, so switching motion off mid-flight drops the coins and puts the picture
    // back at rest.
    if (!motion()) {
        stop_pop();
        picture->set_scale(base_scale_);
        picture->set_offset({});
        coins_.clear();
        coins_drawn_ = false;
        redraw_coins();
        return;
    }
    bob_clock_sec_ += dt_sec;
    picture->set_offset({0.0, std::sin(bob_clock_sec_ * bob_speed) * bob_height});

    next_toss_sec_ -= dt_sec;
    if (next_toss_sec_ <= 0.0) {
        toss(random_.chance(0.65) ? 1 : 2);
        // The wait is set anew, not added to the remainder, so one long frame gives one toss and
        // not a burst.
        next_toss_sec_ = wait_in(hovered_ ? hover_interval : idle_interval);
    }

    for (auto it = coins_.rbegin(); it != coins_.rend(); ++it) {
        Coin& c = *it;
        c.vel.y += GRAVITY * dt_sec;
        c.pos += c.vel * dt_sec;
        c.spin += c.spin_speed * dt_sec;
        c.tilt += c.spin_speed * 0.08 * dt_sec;
        const double depth = c.pos.y - toss_origin.y;
        // Coins fade only below the toss origin: with catch_depth 34, a coin 17 below has alpha
        // 0.5 and one 34 below is removed. The tiny minimum avoids dividing by zero when
        // catch_depth is 0.
        if (depth > 0.0) c.alpha = std::clamp(1.0 - depth / std::max(catch_depth, 1e-6), 0.0, 1.0);
    }
    std::erase_if(coins_, [](const Coin& c) { return c.alpha <= 0.0; });

    // One more redraw after the last coin has gone, or it would stay on the layer.
    if (!coins_.empty() || coins_drawn_) redraw_coins();
    coins_drawn_ = !coins_.empty();
}

void ShopIcon::draw_coins(engine::Canvas& canvas) const {
    const engine::Transform2D kept = canvas.transform();
    for (const Coin& c : coins_) {
        // The cosine narrows the coin as it turns; the minimum keeps it from vanishing edge-on, so
        // a radius of 20 never gets narrower than 2.4.
        const double squash = std::max(std::abs(std::cos(c.spin)), MIN_SQUASH);
        canvas.set_transform(kept * engine::Transform2D::make(c.pos, c.tilt, {squash, 1.0}));
        const auto faded = [&](engine::Color colour, double alpha) {
            colour.a = alpha;
            return colour;
        };
        canvas.draw_circle({}, c.radius, faded(RIM_COLOR, c.alpha));
        canvas.draw_circle({}, 0.76 * c.radius, faded(FACE_COLOR, c.alpha));
        canvas.draw_circle({-0.26 * c.radius, -0.3 * c.radius}, 0.2 * c.radius, faded(GLINT_COLOR, 0.9 * c.alpha));
    }
    canvas.set_transform(kept);
}

}  // namespace game
