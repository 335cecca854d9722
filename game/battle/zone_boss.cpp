/*
 * Gives a walking enemy one of ten boss abilities, chosen by its catalogue index. Each unfrozen
 * frame advances the clocks, resets speed, armour and status to their plain values, and lets the
 * current ability change them again, so an effect ends by itself when its time runs out. The base
 * enemy's step follows, and then the walk animation is matched to the resulting speed. Damage, the
 * ring and dome, and the boss bar's text all read the fields this leaves behind.
 */
#include "game/battle/zone_boss.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/runtime_context.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_cache.h"
#include "game/data/boss_catalog.h"
#include "game/services/creature_library.h"
#include "game/services/material_file.h"
#include "game/services/services.h"

namespace game {

namespace {

// These numbers are positions in the boss catalogue, since boss_index also picks the row, the
// frames and the picture; reorder both together.
constexpr int THORN_RUSH = 0;
constexpr int FUNERAL_TOLL = 1;
constexpr int GLACIAL_BULWARK = 2;
constexpr int LAST_MARCH = 3;
constexpr int SPORE_BLOOM = 4;
constexpr int ROYAL_GUARD = 5;
constexpr int WRECK_SHELL = 6;
constexpr int FURNACE_SURGE = 7;
constexpr int VOID_VEIL = 8;
constexpr int WORLDBREAK = 9;

constexpr double HEAL_SHARE = 0.01;   // of max health per second
constexpr double BURN_SHARE = 0.005;  // of max health per second
// A multiplier on damage taken, not a share blocked: 0.7 lets 70% through, which the status line
// shows as 30% armor.
constexpr double SHELL_ARMOUR = 0.7;
constexpr double VEILED_OPACITY = 0.55;
constexpr double RING_WIDTH = 3.0;
constexpr double DOME_WIDTH = 5.0;
constexpr double RING_CALM = 0.3;
constexpr double RING_WARN = 0.8;

const char* const APPROACHING = "Approaching";
const char* const BELL_SILENT = "The bell falls silent";

const boss_catalog::Boss& row(int index) {
    return boss_catalog::BOSSES[static_cast<std::size_t>(std::clamp(index, 0, boss_catalog::COUNT - 1))];
}

std::string shell_status() { return "Wreck Shell \u00b7 30% armor"; }

}  // namespace

ZoneBoss::ZoneBoss(std::string name) : BasicEnemy(std::move(name)) {}

bool ZoneBoss::periodic() const {
    switch (boss_index) {
        case LAST_MARCH:
        case ROYAL_GUARD:
        case WRECK_SHELL:
            return false;
        default:
            return true;
    }
}

bool ZoneBoss::warning() const {
    if (!periodic() || ability_clock < WARN_FROM) return false;
    // After its third toll this boss has nothing left to announce, although its clock keeps
    // cycling.
    return !(boss_index == FUNERAL_TOLL && summon_casts >= TOLL_CASTS);
}

double ZoneBoss::ring_radius() const {
    // While warning, the radius swings between 40 and 48. It follows motion_clock, which advances
    // by movement_pace, so the pulse changes tempo with the boss's walk.
    return warning() ? RING_RADIUS + 4.0 * std::sin(6.0 * motion_clock) : RING_RADIUS;
}

double ZoneBoss::ring_opacity() const { return warning() ? RING_WARN : RING_CALM; }

engine::Color ZoneBoss::color() const {
    return parse_color(row(boss_index).color).value_or(engine::Color(1.0, 1.0, 1.0, 1.0));
}

// Tries the frame set from the library first, then a one-frame walk made from the still picture.
// Whichever is used is scaled so that its longer side measures SPRITE_SIDE: a 400 by 250 frame
// gets 200 / 400 = 0.5 on both axes.
void ZoneBoss::take_frames() {
    auto* s = dynamic_cast<engine::AnimatedSprite*>(get_node("AnimatedSprite2D"));
    if (!s) return;
    const std::string frames_path = boss_catalog::frames_path(boss_index);
    CreatureLibrary* library = find_service<CreatureLibrary>(*this);
    FramesPtr frames;
    if (library) frames = library->frame_sets().load(frames_path, true);
    if (!frames || !frames->has_animation("walk")) {
        spdlog::warn("ZoneBoss: missing boss animation: {}", frames_path);
        // The still picture walks as a single frame.
        engine::TextureCache* pictures = engine::context_of(*this).textures;
        engine::TexturePtr still = pictures ? pictures->load(boss_catalog::picture_path(boss_index)) : nullptr;
        if (still) {
            auto made = std::make_shared<engine::SpriteFrames>();
            made->add_animation("walk", 1.0, true);
            made->add_frame("walk", engine::TextureRegion{still, {}});
            if (library) library->frame_sets().tag(made, frames_path, "");
            frames = std::move(made);
        }
    }
    // Without either picture the boss keeps whatever frames its scene gave it.
    if (frames) s->set_frames(frames);
    if (!s->frames() || !s->frames()->has_animation("walk")) return;
    const auto* walk = s->frames()->animation("walk");
    if (walk && !walk->frames.empty()) {
        const engine::TextureRegion& first = walk->frames.front();
        // A region without width stands for the whole texture, so the texture's own size is used.
        const engine::Vec2 size = first.region.size.x > 0.0 ? first.region.size
                                  : first.texture           ? first.texture->size()
                                                            : engine::Vec2{};
        const double side = std::max(size.x, size.y);
        if (side > 0.0) s->set_scale({SPRITE_SIDE / side, SPRITE_SIDE / side});
    }
    s->set_position(SPRITE_POSITION);
    s->play("walk");
}

void ZoneBoss::on_ready() {
    // Done first, because the frames, the colour and the ability are all chosen by this index.
    boss_index = std::clamp(boss_index, 0, boss_catalog::COUNT - 1);
    take_frames();
    // Saved before the base class runs, so that the spawner's value can be put back afterwards.
    base_speed = speed;
    if (auto* bar = dynamic_cast<engine::Node2D*>(get_node("HealthBar"))) bar->set_position(BAR_POSITION);
    BasicEnemy::on_ready();
    // The boss wears no creature kind: its speed and health stay as the spawner set them.
    speed = base_speed;
    status_text = boss_index == WRECK_SHELL ? shell_status() : APPROACHING;
    // Set here as well as in the frame update, so the armour and its dome are present before the
    // first frame.
    if (boss_index == WRECK_SHELL) damage_factor = SHELL_ARMOUR;
}

void ZoneBoss::process(double dt_sec) {
    if (resolved) return;
    if (!is_frozen() && !nuclear_death_pending) {
        ability_clock += dt_sec;
        motion_clock += dt_sec * movement_pace();
        // Counted down before update_ability, so a new activation starts with its full 3 seconds.
        active_left = std::max(0.0, active_left - dt_sec);
        update_ability(dt_sec);
        if (auto* s = sprite()) {
            engine::Color look = s->modulate();
            // Written every unfrozen frame, so the sprite turns opaque again once the veil ends.
            look.a = boss_index == VOID_VEIL && active() ? VEILED_OPACITY : 1.0;
            s->set_modulate(look);
        }
    }
    BasicEnemy::process(dt_sec);
    // Runs after the base step, so a boss that was resolved during it stops its walk in the same
    // frame.
    sync_walk();
    queue_redraw();
}

void ZoneBoss::update_ability(double dt_sec) {
    // A latch: a boss healed back above half does not trigger again. The Royal Guard sends its
    // request here, while Last March and Wreck Shell read the flag in apply_rule.
    if (!half_triggered && current_health <= HALF_HEALTH * max_health) {
        half_triggered = true;
        if (boss_index == ROYAL_GUARD) request("skeleton_soldier", 4);
    }
    if (periodic() && ability_clock >= CYCLE_SECONDS) {
        // Any overshoot is dropped: a clock of 8.02 restarts at 0, not 0.02.
        ability_clock = 0.0;
        active_left = ACTIVE_SECONDS;
        ++phase;
        if (boss_index == FUNERAL_TOLL && summon_casts < TOLL_CASTS) {
            ++summon_casts;
            request("grave_zombie", 2);
        }
    }
    // Back to plain values before the rule is applied. Without this, a boost would outlast its
    // activation.
    speed = base_speed;
    damage_factor = 1.0;
    status_text = APPROACHING;
    apply_rule(dt_sec);
    if (periodic()) update_status();
    refresh_health_bar();
}

void ZoneBoss::apply_rule(double dt_sec) {
    const bool on = active();
    switch (boss_index) {
        case THORN_RUSH:
            if (on) speed = base_speed * 1.8;
            break;
        case GLACIAL_BULWARK:
            if (on) damage_factor = 0.65;
            break;
        case LAST_MARCH:
            if (half_triggered) {
                speed = base_speed * 1.45;
                status_text = "Last March \u00b7 enraged";
            }
            break;
        case SPORE_BLOOM:
            // One percent of max health per second, so about 3% over a full activation, capped at
            // max health by heal.
            if (on) heal(HEAL_SHARE, dt_sec);
            break;
        case ROYAL_GUARD:
            status_text = half_triggered ? "Royal Guard \u00b7 summoned" : "Royal Guard at 50% health";
            break;
        case WRECK_SHELL:
            if (!half_triggered) {
                damage_factor = SHELL_ARMOUR;
                status_text = shell_status();
            } else {
                speed = base_speed * 1.35;
                status_text = "Shell shattered \u00b7 faster";
            }
            break;
        case FURNACE_SURGE:
            if (on) {
                speed = base_speed * 1.7;
                // The burn stops at 1 health and never lifts a boss that is already lower.
                if (current_health > 1.0)
                    current_health = std::max(1.0, current_health - BURN_SHARE * max_health * dt_sec);
            }
            break;
        case VOID_VEIL:
            if (on) {
                damage_factor = 0.5;
                speed = base_speed * 1.25;
            }
            break;
        case WORLDBREAK:
            if (on) {
                // The phase is raised as an activation begins, so the first one has phase 1 and
                // gives 0, the armour; phases 2 and 3 give speed and healing, and phase 4 returns
                // to armour. STAGES in update_status must keep this order.
                switch ((phase - 1) % 3) {
                    case 0:
                        damage_factor = 0.65;
                        break;
                    case 1:
                        speed = base_speed * 1.6;
                        break;
                    default:
                        heal(HEAL_SHARE, dt_sec);
                        break;
                }
            }
            break;
        default:
            break;
    }
}

void ZoneBoss::update_status() {
    const std::string ability(row(boss_index).ability);
    if (boss_index == FUNERAL_TOLL && summon_casts >= TOLL_CASTS) {
        status_text = BELL_SILENT;
        return;
    }
    // The active time is over at 3 seconds on the clock and the warning starts at 6.5, so the two
    // texts do not compete. In between, the line set by update_ability stays.
    if (active()) {
        if (boss_index == WORLDBREAK) {
            static const char* const STAGES[3] = {"Ice armor", "Fire rush", "Root healing"};
            status_text = STAGES[(phase - 1) % 3];
        } else {
            status_text = ability + " \u00b7 active";
        }
    } else if (ability_clock >= WARN_FROM) {
        char text[96];
        // Shows the time left in the cycle: at 6.5 on the clock it reads 1.5s.
        std::snprintf(text, sizeof text, "%s in %.1fs", ability.c_str(), CYCLE_SECONDS - ability_clock);
        status_text = text;
    }
}

void ZoneBoss::heal(double share_per_sec, double dt_sec) {
    current_health = std::min(max_health, current_health + share_per_sec * max_health * dt_sec);
}

void ZoneBoss::request(const char* skin, int count) { reinforcements_requested.emit(skin, count, progress()); }

double ZoneBoss::progress() const {
    const engine::PathFollower* follower = path_follow.get();
    return follower ? follower->progress_px() : 0.0;
}

double ZoneBoss::damage_after_resistance(double amount) const {
    double armour = damage_factor;
    // The shell is judged by health at the moment of the hit rather than by the last frame's
    // factor. At exactly half or below, damage_factor decides. The armour multiplies what is left
    // after the base resistance, so 100 becomes 70.
    if (boss_index == WRECK_SHELL && current_health > HALF_HEALTH * max_health) armour = SHELL_ARMOUR;
    return BasicEnemy::damage_after_resistance(amount) * armour;
}

void ZoneBoss::refresh_look() {
    BasicEnemy::refresh_look();
    // Repeated after the base has refreshed the look, so the walk speed agrees with the current
    // frozen state and pace.
    sync_walk();
}

void ZoneBoss::sync_walk() {
    engine::AnimatedSprite* s = sprite();
    if (!s) return;
    if (is_frozen() || resolved || !path_follow)
        s->set_speed_scale(0.0);
    else
        s->set_speed_scale(movement_pace() * speed / std::max(base_speed, 1.0));
}

void ZoneBoss::draw(engine::Canvas& canvas) {
    BasicEnemy::draw(canvas);
    engine::Color ring = color();
    ring.a = ring_opacity();
    canvas.draw_arc({}, ring_radius(), 0.0, 2.0 * std::numbers::pi, 48, ring, RING_WIDTH);
    if (dome_shown()) {
        engine::Color dome = color();
        dome.a = 0.8;
        // From pi to two pi is the upper half of the circle, as y grows downwards, so the dome
        // arches over the boss.
        canvas.draw_arc(DOME_CENTRE, DOME_RADIUS, std::numbers::pi, 2.0 * std::numbers::pi, 32, dome, DOME_WIDTH);
    }
}

}  // namespace game
