/*
 * Hangs a row of three stars under a map button, gold for those earned and dark sockets for the
 * rest. hang_under() sizes, places and delays the meter before adding it beside the button.
 * process() then turns elapsed time into one pop progress per star, and draw() turns that progress
 * into a radius. Motion effects stop only the twinkle's clock; the pops run on regardless.
 */
#include "game/camp/stage_star_meter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/render/canvas.h"
#include "engine/ui/control.h"
#include "game/camp/camp_look.h"
#include "game/camp/camp_map_layout.h"

namespace game {

// The map's painter lays the stars' ledge where the meter hangs under a stage button.
static_assert(camp_layout::STARS_BELOW_CENTRE ==
              camp_layout::STAGE_BUTTON_SIDE / 2 + StageStarMeter::GAP_BELOW_BUTTON + StageStarMeter::STAR_RADIUS);

namespace {

using engine::Color;
using engine::Vec2;

// Ten corners 36 degrees apart, starting straight up: even ones are the tips, odd ones the notches
// at 0.45 of the radius.
std::array<Vec2, 10> star_points(Vec2 centre, double radius) {
    std::array<Vec2, 10> pts;
    for (int i = 0; i < 10; ++i) {
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 ? 0.45 * radius : radius;
        pts[static_cast<std::size_t>(i)] = centre + Vec2{std::cos(a) * r, std::sin(a) * r};
    }
    return pts;
}

}  // namespace

StageStarMeter::StageStarMeter(int stage_number, int stars_earned)
    : engine::Node2D("StageStarMeter" + std::to_string(stage_number)),
      stage_(stage_number),
      stars_(std::clamp(stars_earned, 0, 3)) {}

StageStarMeter& StageStarMeter::hang_under(engine::Control& button, int stage_number, int stars_earned,
                                           double delay_sec) {
    auto meter = std::make_unique<StageStarMeter>(stage_number, stars_earned);
    StageStarMeter& ref = *meter;
    const Vec2 scale = button.scale();
    ref.set_scale(scale);
    // The gap and star radius are scaled along with the button, so the row keeps its relative
    // place at any button scale.
    ref.set_position(button.position() + Vec2{button.size().x * scale.x / 2,
                                              button.size().y * scale.y + (GAP_BELOW_BUTTON + STAR_RADIUS) * scale.y});
    ref.delay_left_ = std::max(0.0, delay_sec);
    if (engine::Node* parent = button.parent()) {
        parent->add_child_node(std::move(meter));
        parent->move_child(ref, button.index_in_parent() + 1);
    }
    return ref;
}

// Runs from 0 at pop 0 to 1 at pop 1 and overshoots on the way: at 0.6 it gives about 1.10, so a
// star swells past its size and settles.
double StageStarMeter::pop_scale(double pop) {
    const double u = pop - 1.0;
    return 1.0 + 2.70158 * u * u * u + 1.70158 * u * u;
}

void StageStarMeter::process(double dt_sec) {
    const CampLook look = camp_look(*this);
    // Kept for draw(), which picks the plain or the shining stars by it.
    glow_ = look.glow;
    if (look.motion) t_ += dt_sec;
    if (since_start_ < 0.0) {
        delay_left_ -= dt_sec;
        if (delay_left_ > 0.0) return;
        // Carries the time beyond the delay into the first pop.
        since_start_ = -delay_left_;
    } else {
        since_start_ += dt_sec;
    }
    bool popping = false;
    for (int i = 0; i < 3; ++i) {
        const double begin = i * (POP_SEC + POP_GAP_SEC);
        const double p = std::clamp((since_start_ - begin) / POP_SEC, 0.0, 1.0);
        // Exact comparison works here because the clamp returns exactly 0 or 1 outside a star's
        // own window, so a finished star no longer asks for redraws.
        if (p != pops_[static_cast<std::size_t>(i)]) popping = true;
        pops_[static_cast<std::size_t>(i)] = p;
    }
    if (popping || redraws_every_frame()) queue_redraw();
}

void StageStarMeter::draw(engine::Canvas& canvas) {
    for (int i = 0; i < 3; ++i) {
        const double p = pops_[static_cast<std::size_t>(i)];
        // A star whose turn hasn't come shows nothing, not even its socket.
        if (p <= 0.0) continue;
        const Vec2 centre{(i - 1) * STAR_SPACING, 0};
        const double r = STAR_RADIUS * pop_scale(p);
        canvas.draw_colored_polygon(star_points(centre + Vec2{0.8, 1.2}, r), SHADOW);
        const auto pts = star_points(centre, r);
        // Earned stars fill from the left: with 2 earned, the left and middle are gold and the
        // right is a socket.
        if (i < stars_) {
            // With glow off the twinkle is 0 and the fill stays plain GOLD.
            const double twinkle = glow_ ? 0.5 + 0.5 * std::sin(2.6 * t_ + 1.9 * i + stage_) : 0.0;
            canvas.draw_colored_polygon(pts, GOLD.lerp_to(GOLD_SHINE, 0.35 * twinkle));
            if (glow_) {
                Color shine = GOLD_SHINE;
                shine.a = 0.35 + 0.35 * twinkle;
                // A smaller star shifted up and to the left serves as the highlight, its alpha
                // moving between 0.35 and 0.7.
                canvas.draw_colored_polygon(star_points(centre + Vec2{-1.2, -1.6}, 0.45 * r), shine);
            }
            canvas.draw_polyline(pts, GOLD_RIM, 1.1, true, true);
        } else {
            canvas.draw_colored_polygon(pts, SOCKET);
            canvas.draw_polyline(pts, SOCKET_RIM, 0.9, true, true);
        }
    }
}

}  // namespace game
