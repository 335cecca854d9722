/*
 * Casts the player's abilities and runs their effects on the battle. A chosen ability either fires
 * at once or goes into aiming; cast then checks it again, applies it and books its cooldown in the
 * battle's ledger. Lasting effects live in lists of patches, rallies, volleys and impacts, which
 * cast fills, process ages and draw_world paints. setup must succeed first: battle_ stays null
 * until then, and the other methods test it before they touch the ledger or the world.
 */
#include "game/battle_ui/player_abilities.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime_context.h"
#include "engine/geom/path_2d.h"
#include "engine/input/input_events.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle_ui/ability_rules.h"
#include "game/battle_ui/aim_overlay.h"
#include "game/battle_ui/demonic_barrage_fx.h"
#include "game/battle_ui/last_stand_fx.h"
#include "game/battle_ui/rally_aura.h"
#include "game/battle_ui/vine_patches.h"
#include "game/battle_ui/world_drawing.h"
#include "game/data/balance.h"
#include "game/data/run_modifiers.h"
#include "game/data/skill_table.h"
#include "game/kit/hud_scale.h"
#include "game/kit/ui_settings.h"
#include "game/services/skill_manager.h"

namespace game::battle_ui {

using namespace abilities;

PlayerAbilities::PlayerAbilities(UiSettings& settings, const SkillManager* skills)
    : engine::Node("PlayerAbilities"), settings_(settings), skills_(skills) {}

PlayerAbilities::~PlayerAbilities() = default;

void PlayerAbilities::setup(Battle& battle, DrawerHooks hooks) {
    // Without a skill manager the loadout is empty, so available refuses every ability.
    setup(battle, std::move(hooks), skills_ ? AbilityLoadout::from(*skills_) : AbilityLoadout{});
}

void PlayerAbilities::setup(Battle& battle, DrawerHooks hooks, const AbilityLoadout& given) {
    // Works once only, and needs both the world and the HUD; otherwise nothing is changed.
    if (battle_ || !hooks.world || !hooks.hud) return;
    battle_ = &battle;
    hooks_ = std::move(hooks);
    set_name("PlayerAbilities");
    auto drawing = std::make_unique<WorldDrawing>("AbilityEffects");
    drawing->set_z_index(DRAW_LEVEL);
    drawing->painted = [this](engine::Canvas& c) { draw_world(c); };
    effects_ = drawing.get();
    hooks_.world->add_child_node(std::move(drawing));
    auto patches_layer = std::make_unique<VinePatches>(*hooks_.world, settings_);
    vine_ground_ = patches_layer.get();
    hooks_.world->add_child_node(std::move(patches_layer));
    loadout.clear();
    ranks.clear();
    // The ledger gets the same shortened list as the loadout, so both know the same abilities when
    // more than MAX_LOADOUT are given.
    AbilityLoadout kept;
    for (const std::string& id : given.ids) {
        if (loadout.size() >= MAX_LOADOUT) break;
        loadout.push_back(id);
        ranks[id] = given.rank_of(id);
        kept.ids.push_back(id);
    }
    ledger_ = &battle.abilities();
    ledger_->reset(kept);
    ledger_->absorbed.connect(
        [this] {
            // The effect is looked up when the signal comes, so after a new cast the current
            // shield reacts and not the one it replaced.
            if (LastStandFx* fx = shield_fx_.get()) fx->absorb();
        },
        this);
    if (engine::TextureCache* cache = engine::context_of(*this).textures)
        if (cache->exists(demonic_barrage_fx::PICTURE)) banana_ = cache->load(demonic_barrage_fx::PICTURE);
    build_controls();
    close_menu();
    cancel_target();
    refresh_buttons();
}

// An ability without an entry has rank 0, which available treats as not owned.
int PlayerAbilities::rank_of(std::string_view id) const {
    const auto it = ranks.find(id);
    return it == ranks.end() ? 0 : it->second;
}

// Without run modifiers the factor is 1.0, and mod_add gives 0.0, so the formulas below need no
// special case.
double PlayerAbilities::mod_mult(std::string_view key) const {
    const RunModifiers* mods = battle_ ? battle_->run_mods() : nullptr;
    return mods ? mods->mult(key) : 1.0;
}

double PlayerAbilities::mod_add(std::string_view key) const {
    const RunModifiers* mods = battle_ ? battle_->run_mods() : nullptr;
    return mods ? mods->add(key) : 0.0;
}

double PlayerAbilities::snare_radius() const { return SNARE_RADIUS * mod_mult("ability.radius"); }

bool PlayerAbilities::motion() const { return settings_.motion_effects_enabled(); }

std::vector<const engine::Path2D*> PlayerAbilities::roads() const {
    if (!battle_) return {};
    if (const engine::Path2D* road = battle_->main_road()) return {road};
    return {};
}

// A tower exactly on the radius counts; one that is already queued for deletion does not.
std::vector<BasicTower*> PlayerAbilities::towers_near(engine::Vec2 at, double radius) const {
    std::vector<BasicTower*> inside;
    if (!battle_) return inside;
    for (BasicTower* t : standing_towers(*battle_)) {
        if (!t || t->is_queued_for_deletion()) continue;
        if (world_position(*hooks_.world, *t).distance_to(at) <= radius) inside.push_back(t);
    }
    return inside;
}

// Castable only while a wave is running, with the ability in the loadout, a rank above 0 and the
// ledger reporting it ready.
bool PlayerAbilities::available(std::string_view id) const {
    if (!battle_) return false;
    if (std::find(loadout.begin(), loadout.end(), id) == loadout.end()) return false;
    if (rank_of(id) <= 0) return false;
    if (battle_->state().level_over || battle_->state().nuclear_pending || !battle_->state().wave_in_progress)
        return false;
    return ledger_->ready(id);
}

void PlayerAbilities::select_ability(std::string_view id) {
    if (!available(id)) return;
    close_menu();
    // This one needs no aim: its place is worked out from the road, so the empty point passed here
    // goes unused.
    if (id == LAST_STAND) {
        cast(id, {});
        return;
    }
    close_field_panels(hooks_);
    close_supplies();
    start_aiming(id);
}

void PlayerAbilities::cancel_target() {
    target_id.clear();
    has_target = false;
    target_node.reset();
    if (AimOverlay* o = overlay_.get()) o->hide();
}

// Availability is tested again because the wave may have ended since aiming began. Every refusal
// returns before the cooldown is booked, so a cast that finds no tower, road or enemy costs
// nothing.
bool PlayerAbilities::cast(std::string_view id, engine::Vec2 at) {
    if (!available(id)) return false;
    const int r = rank_of(id);
    engine::Node2D& world = *hooks_.world;
    if (id == RALLYING_CRY) {
        const double radius = RALLY_RADIUS * mod_mult("ability.radius");
        const std::vector<BasicTower*> inside = towers_near(at, radius);
        if (inside.empty()) return false;
        const double bonus = rally_bonus(r) + mod_add("ability.rally_bonus");
        Rally rally{at, RALLY_SECONDS, {}, radius, bonus};
        for (BasicTower* t : inside) {
            // A tower inside an earlier, stronger rally keeps that bonus.
            t->set_rally_bonus(std::max(bonus, t->rally_bonus));
            // Listed even if a stronger rally sets its bonus now, so that this rally's bonus can
            // take over when the stronger one ends.
            rally.towers.emplace_back(t);
        }
        rallies.push_back(std::move(rally));
    } else if (id == VINE_SNARE || id == BANANA_BARRAGE) {
        // The aimed point is exchanged for one on the road; if none is found, the cast is refused.
        const auto road_point = road_target(world, roads(), at);
        if (!road_point) return false;
        if (id == VINE_SNARE) {
            patches.push_back({*road_point, snare_seconds(r) + mod_add("ability.snare_seconds"), 0.0});
        } else {
            // Damage is fixed at the cast and carried by each volley. All volleys of a cast share
            // one point and differ only in their delay.
            const double damage =
                barrage_base_damage(r) * balance::tower_damage_scale(battle_->settings().level_number);
            for (double delay : VOLLEY_DELAYS) volleys.push_back({*road_point, delay, damage});
        }
    } else if (id == MARKED_PREY) {
        BasicEnemy* prey = pick_enemy(world, field_enemies(*battle_), at);
        if (!prey || prey->resolved) return false;
        prey->apply_mark(mark_bonus(r), MARK_SECONDS);
    } else if (id == LAST_STAND) {
        // A negative addend never leaves the shield owing blocks.
        ledger_->raise_shield(SHIELD_SECONDS, r + static_cast<int>(std::trunc(mod_add("ability.shield_charges"))));
        // Only one shield effect is kept, so a repeated cast retires the old one first.
        if (LastStandFx* old = shield_fx_.get()) old->queue_free();
        auto fx = std::make_unique<LastStandFx>(settings_);
        if (const engine::Path2D* road = battle_->main_road()) {
            const ShieldPlace place = shield_place(world, *road, view_size_of(hooks_));
            // The place is in the world's space, but the effect becomes a child of the drawing, so
            // it goes through global coordinates into the drawing's own.
            fx->set_position(effects_->to_local(world.to_global(place.at)));
            fx->orient_to_road({place.direction.x, place.direction.y * 0.5});
        }
        shield_fx_ = fx.get();
        if (WorldDrawing* drawing = effects_.get()) drawing->add_child_node(std::move(fx));
    } else {
        return false;
    }
    // Reached only when the ability took effect. A 20 s cooldown with a factor of 0.8 is booked as
    // 16 s.
    if (const skills::SkillRecord* row = skills::find_skill(id))
        ledger_->book_cast(id, row->cooldown_sec * mod_mult("ability.cooldown"));
    refresh_buttons();
    if (WorldDrawing* drawing = effects_.get()) drawing->queue_redraw();
    return true;
}

// Expired entries are dropped before their effects are worked out, so snares and bonuses follow
// only what still runs. Once the level is over or the nuclear strike is pending, everything but
// the shield effect stands still.
void PlayerAbilities::process(double dt) {
    if (!battle_) return;
    const bool stopped = battle_->state().level_over || battle_->state().nuclear_pending;
    // The shield's own countdown is ticked further down, so its time is compared with dt here:
    // with no more than this frame's step left, it already counts as spent. This comes before the
    // early return so the effect also advances after the level has ended.
    if (LastStandFx* fx = shield_fx_.get())
        fx->advance(dt, ledger_->shield_left > dt && ledger_->shield_charges > 0 && !stopped);
    if (stopped) {
        if (!target_id.empty()) cancel_target();
        return;
    }
    // Cooldowns stand still between waves, while the shield, patches, rallies and volleys keep
    // running down.
    if (!battle_->state().wave_in_progress) {
        if (!target_id.empty()) cancel_target();
    } else {
        ledger_->tick_cooldowns(dt);
    }
    AimOverlay* o = overlay_.get();
    if (o && o->visible()) {
        BasicEnemy* picked = target_node.get();
        if (picked && !picked->is_queued_for_deletion()) {
            // The aim follows the picked enemy as it walks; if it is gone, the last point stays.
            target_at = world_position(*hooks_.world, *picked);
            o->queue_redraw();
        }
    }
    ledger_->tick_shield(dt);

    for (Patch& p : patches) {
        p.left -= dt;
        p.age += dt;
    }
    std::erase_if(patches, [](const Patch& p) { return p.left <= 0.0; });
    const double snare = snare_radius();
    engine::Node2D& world = *hooks_.world;
    // Walkers are snared only here and come on the field unsnared: once a frame has set every one
    // free with no patch on the road, none need be visited until a patch is laid again.
    if (!patches.empty() || snares_may_hold_) {
        for (BasicEnemy* e : field_enemies(*battle_)) {
            if (!e) continue;
            // Starting again from full pace each frame frees a walker that has left its patch. The
            // first patch in range settles it, so overlapping patches do not slow it twice.
            e->snare_factor = 1.0;
            if (patches.empty()) continue;
            const engine::Vec2 at = world_position(world, *e);
            for (const Patch& p : patches)
                if (at.distance_to(p.at) <= snare) {
                    e->snare_factor = SNARE_PACE;
                    break;
                }
        }
        // In the frame the last patch expires this is still true, so one more pass frees everyone;
        // it then turns false and the walk is skipped.
        snares_may_hold_ = !patches.empty();
    }

    std::vector<Rally> ended;
    for (Rally& rally : rallies) {
        rally.left -= dt;
        if (rally.left <= 0.0) ended.push_back(rally);
    }
    // Ended rallies leave the list before bonuses are worked out, or they would count themselves
    // as still running.
    std::erase_if(rallies, [](const Rally& r) { return r.left <= 0.0; });
    for (const Rally& rally : ended) {
        for (const auto& ref : rally.towers) {
            BasicTower* t = ref.get();
            if (!t || t->is_queued_for_deletion()) continue;
            // A tower that another running rally also boosts keeps that rally's bonus.
            double still = 0.0;
            // With rallies of 0.3 and 0.2 on one tower, the end of the stronger leaves 0.2, and
            // the end of the other then leaves 0.
            for (const Rally& other : rallies)
                for (const auto& boosted : other.towers)
                    if (boosted.get() == t) still = std::max(still, other.bonus);
            t->set_rally_bonus(still);
        }
    }

    // Older impacts age before this frame's are added, so a new one is first drawn at age 0.
    for (Impact& i : barrage_impacts) i.age += dt;
    std::erase_if(barrage_impacts, [](const Impact& i) { return i.age >= IMPACT_SECONDS; });

    std::vector<Volley> landed;
    for (Volley& v : volleys) {
        v.left -= dt;
        if (v.left <= 0.0) landed.push_back(v);
    }
    // The list is settled before any damage is dealt, so take_damage never runs while volleys is
    // being walked.
    std::erase_if(volleys, [](const Volley& v) { return v.left <= 0.0; });
    for (const Volley& v : landed) {
        barrage_impacts.push_back({v.at, 0.0});
        for (BasicEnemy* e : field_enemies(*battle_))
            if (e && !e->is_queued_for_deletion() && world_position(world, *e).distance_to(v.at) <= BARRAGE_RADIUS)
                e->take_damage(v.damage);
    }

    // Handed over every frame, even when empty, so the ground layer also drops the last patch.
    if (VinePatches* ground = vine_ground_.get()) {
        std::vector<VinePatches::Patch> shown;
        shown.reserve(patches.size());
        for (const Patch& p : patches) shown.push_back({p.at, p.left, p.age});
        ground->set_patches(shown);
    }
    refresh_buttons();
    if (WorldDrawing* drawing = effects_.get()) drawing->queue_redraw();
}

void PlayerAbilities::unhandled_input(engine::InputEvent& ev) {
    const auto* key = ev.as<engine::KeyEvent>();
    // Only a fresh press of Escape counts, not its repeats while held; the event is marked handled
    // only if handle_escape had a use for it.
    if (!key || !key->pressed || key->echo || key->keycode != SDLK_ESCAPE) return;
    if (handle_escape()) ev.set_handled();
}

void PlayerAbilities::draw_world(engine::Canvas& canvas) {
    WorldDrawing* drawing = effects_.get();
    if (!battle_ || !drawing) return;
    const bool moving = motion();
    engine::Node2D& world = *hooks_.world;
    // Effects are kept in the world's space but painted in the drawing's, so every point is
    // converted on the way.
    const auto here = [&](engine::Vec2 world_point) { return drawing->to_local(world.to_global(world_point)); };
    for (const Rally& rally : rallies) {
        std::vector<engine::Vec2> towers;
        std::vector<int> index;
        for (std::size_t i = 0; i < rally.towers.size(); ++i) {
            const BasicTower* t = rally.towers[i].get();
            if (!t || t->is_queued_for_deletion()) continue;
            towers.push_back(drawing->to_local(t->global_position()));
            // Keeps the tower's place in the rally rather than its place among those left: if the
            // second of three is gone, the others are still 0 and 2.
            index.push_back(static_cast<int>(i));
        }
        rally_aura::draw(canvas, here(rally.at), rally.left, rally.radius, towers, index, moving);
    }
    // Only the oldest waiting volley gets a ring, as the volleys of one cast all fall on the same
    // point.
    if (!volleys.empty()) demonic_barrage_fx::target_ring(canvas, here(volleys.front().at));
    for (const Volley& v : volleys) demonic_barrage_fx::volley(canvas, banana_, here(v.at), v.left, moving);
    for (const Impact& i : barrage_impacts) demonic_barrage_fx::impact(canvas, here(i.at), i.age, moving);
}

}  // namespace game::battle_ui
