/*
 * Decides on every frame which coaching tip suits the state of the battle, and passes it to the
 * tutorial manager. process() first asks for tips, from the stage 1 walkthrough and then the
 * one-shots, and afterwards holds or releases the wave countdown according to the tip that is
 * active. Result cards take another path: setup() listens for nodes added to the field, and a
 * deferred call leads to result_tip(). No walkthrough step is stored; it is worked out anew from
 * the towers, the open widgets and the tips already seen.
 */
#include "game/battle_ui/battle_tips.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/core/canvas_item.h"
#include "engine/core/scene_tree.h"
#include "engine/geom/curve_2d.h"
#include "engine/geom/path_2d.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle/tower_plot.h"
#include "game/battle/tower_report.h"
#include "game/battle_ui/defeat_screen.h"
#include "game/battle_ui/level_victory.h"
#include "game/data/balance.h"
#include "game/data/favour_table.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/kit/tip_callout.h"
#include "game/kit/tutorial_manager.h"

namespace game {

namespace {

// Rounds instead of truncating: 0.29 * 100 is slightly under 29 in floating point, and a plain
// cast would print 28.
int percent(double ratio) { return static_cast<int>(std::lround(ratio * 100)); }

// The control's rectangle on screen while it shows; empty otherwise.
TipTarget::RectSource shown_rect(engine::Control* control) {
    // The tip calls this source later, possibly after the control is gone, so it holds a NodeRef
    // and checks it on each call instead of keeping the raw pointer.
    engine::NodeRef<engine::Control> ref(control);
    return [ref]() -> std::optional<engine::Rect2> {
        if (!ref || !ref->is_inside_tree() || !ref->is_visible_in_tree()) return engine::Rect2{};
        return TipTarget::control(*ref).screen_rect(0, {});
    };
}

// Calling an empty std::function throws, so widget sources are read through these two helpers,
// which turn an unset one into null or false.
engine::Control* asked(const BattleTipsWidgets::ControlSource& source) { return source ? source() : nullptr; }
bool asked(const std::function<bool()>& question) { return question && question(); }

// The first tower standing, or null.
engine::Node2D* first_tower(const Battle& battle) {
    // A tower already queued for deletion counts as gone, so the walkthrough does not point at it.
    for (const auto& [tower, plot] : battle.tower_plots())
        if (tower && !tower->is_queued_for_deletion()) return tower;
    return nullptr;
}

int first_tower_cost(const Battle* battle) {
    // Falls back to the default options, so text_for("fb_buy") has a price even before setup() or
    // when the battle offers no towers.
    if (!battle || battle->tower_options().empty()) return Battle::default_tower_options().front().cost;
    return battle->tower_options().front().cost;
}

}  // namespace

BattleTips::BattleTips() : engine::Node("BattleTips") {}

BattleTips::~BattleTips() = default;

void BattleTips::setup(Battle& battle, BattleTipsWidgets widgets) {
    // Only the first call takes effect; a second would add another node_added listener.
    if (battle_) return;
    battle_ = &battle;
    widgets_ = std::move(widgets);
    set_name("BattleTips");
    // Fixed once here: a replay of level 1 gets no walkthrough and no held countdown, though the
    // one-shot tips still apply to it.
    stage_one_ = battle.settings().level_number == 1 && !battle.state().is_replay;
    engine::Node* field = battle.field().root;
    // Listening needs the tree, so this runs at once if the node is already inside it and
    // otherwise on the first tree_entered.
    auto watch = [this, field] {
        if (!tree()) return;
        tree()->node_added.connect(
            [this, field](engine::Node& node) {
                // node_added reports nodes from the whole tree; only direct children of the
                // field's root go further.
                if (node.parent() != field) return;
                // Only layers and the result cards can be a result; enemies and shots are not.
                if (!dynamic_cast<engine::CanvasLayer*>(&node) && !dynamic_cast<LevelVictory*>(&node) &&
                    !dynamic_cast<DefeatScreen*>(&node))
                    return;
                // The node may be freed before the deferred call runs, hence a NodeRef that is
                // tested there.
                engine::NodeRef<engine::Node> layer(&node);
                // By the end of the frame the layer has its name and content.
                call_deferred([this, layer] {
                    if (layer) result_tip(*layer);
                });
            },
            this);
    };
    if (tree())
        watch();
    else
        tree_entered.connect_once(watch, this);
}

std::string BattleTips::text_for(std::string_view id) const {
    if (id == "fb_plot") return "Tap a bare plot by the road to build there.";
    if (id == "fb_buy") return fmt::format("A Basic Tower costs {} gold. Tap it to build.", first_tower_cost(battle_));
    if (id == "fb_inspect") return "Tap your tower to inspect it.";
    if (id == "fb_card")
        return fmt::format(
            "[b]Upgrade[/b] raises damage for gold. [b]Target[/b] picks who it shoots: tap the ‹ › ends. "
            "[b]Sell[/b] returns {}%.",
            percent(TowerReport::SELL_REFUND_RATIO));
    if (id == "fb_start") {
        std::string text =
            "Build more if your purse allows, then Start Wave. The ring counts down and starts it for you.";
        if (DesktopHotkeys::enabled(*this)) text += "\nH shows the keys.";
        return text;
    }
    if (id == "battle_menu") return "☰ pauses the fight. Settings and Back to map live in there.";
    if (id == "battle_break")
        return fmt::format(
            "{} seconds between waves. AUTO cuts that to {} and stays on for every stage. 1× / 2× speeds the fight.",
            static_cast<int>(std::lround(Battle::WAVE_BREAK_SECONDS)),
            static_cast<int>(std::lround(Battle::AUTO_WAVE_GRACE)));
    if (id == "battle_items")
        return "Your supplies. A free nuclear bomb waits here: it wins any non-boss stage outright, once. Keep it for "
               "a bad night.";
    if (id == "battle_salvage")
        return fmt::format("Salvage: {}% of what stood when you fell is back in your purse for this try.",
                           percent(balance::DEFEAT_REFUND_RATIO));
    if (id == "battle_defeat") return "Part of what stood on the road waits at this stage for your next attempt.";
    if (id == "battle_victory") return "Every star is a skill point. Spend them in Skills at camp.";
    if (id == "battle_rank_cap")
        return "Ranks are capped for now. Each new zone lifts the cap; a plaque will tell you.";
    if (id == "battle_favour")
        return fmt::format("A guide's favour marches with you. It is spent now; they rest for {} battles.",
                           campfire_data::REST_BATTLES);
    if (id == "battle_abilities") return "Your abilities. They only fire while a wave is running.";
    return {};
}

TipCallout* BattleTips::ask(TutorialManager& tips, const std::string& id, TipTarget target, TipOptions options) {
    // The "fb_" prefix marks a walkthrough tip. It brings the portrait here and lets
    // hold_for_teaching() stop the countdown, so a new walkthrough id needs the prefix to get
    // both.
    if (id.starts_with("fb_")) options.portrait = std::string(PORTRAIT);
    return tips.tip(id, std::move(target), text_for(id), std::move(options));
}

engine::Node2D* BattleTips::nearest_plot() const {
    engine::Path2D* road = battle_ ? battle_->main_road() : nullptr;
    const engine::Curve2D* curve = road ? road->curve() : nullptr;
    if (!curve || !battle_->field().root) return nullptr;
    engine::Node2D* best = nullptr;
    double best_distance = std::numeric_limits<double>::infinity();
    for (const auto& child : battle_->field().root->children()) {
        auto* plot = dynamic_cast<TowerPlot*>(child.get());
        // Hidden or unpickable plots cannot be tapped, so the walkthrough must not send the player
        // to one.
        if (!plot || !plot->visible() || !plot->pickable()) continue;
        // The curve's points are in the road's own space, so the plot is brought into that space
        // before measuring.
        const engine::Vec2 local = road->to_local(plot->global_position());
        const double distance = (curve->closest_point(local) - local).length();
        // Equal distances (to rounding) keep the earlier plot.
        if (distance < best_distance - 1e-6) {
            best_distance = distance;
            best = plot;
        }
    }
    return best;
}

// The walkthrough teaches before the first wave may punish: while one of its tips is up the
// countdown holds. The last, which points at Start Wave and says the ring counts down, lets it
// run.
void BattleTips::hold_for_teaching(TutorialManager* tips) {
    // Without a manager the id is empty, so teaching comes out false and a hold still in force is
    // released. The end of the level or the start of a wave releases it in the same way.
    const std::string id = tips ? tips->active_id() : std::string();
    const BattleState& state = battle_->state();
    const bool teaching =
        stage_one_ && !state.level_over && state.wave_index == 0 && id.starts_with("fb_") && id != "fb_start";
    // hold_break() is called only when the answer changes, not on every frame.
    if (teaching == teaching_) return;
    teaching_ = teaching;
    battle_->hold_break(teaching);
}

void BattleTips::process(double) {
    if (!battle_) return;
    TutorialManager* tips = tutorials.get();
    // Asking comes first so that a walkthrough tip raised in this frame already holds the
    // countdown in this frame.
    ask_for_tips(tips);
    hold_for_teaching(tips);
}

void BattleTips::ask_for_tips(TutorialManager* tips) {
    // Once the level is over nothing more is asked from here; result_tip() handles the cards that
    // follow.
    if (battle_->state().level_over) return;
    if (!tips || !tips->enabled() || tips->busy()) return;
    if (asked(widgets_.briefing_showing)) return;
    if (stage_one_ && battle_->state().wave_index == 0) {
        first_battle(*tips);
        // The walkthrough goes first. When it has put up a tip the one-shots wait; when it has
        // nothing to show they get their turn in the same frame.
        if (tips->busy()) return;
    }
    one_shots(*tips);
}

// Picks one step from the present state. Without a tower it is fb_buy if the build menu is open,
// else fb_plot; with a tower it is fb_inspect, then fb_card, then fb_start.
void BattleTips::first_battle(TutorialManager& tips) {
    const Battle& battle = *battle_;
    const BattleTipsWidgets& w = widgets_;
    // These lambdas are copied into the tips' until callbacks and run after this function returns.
    // The references they capture lead to widgets_ and the battle, not to locals, so both must
    // live as long as the tip.
    auto menu_open = [&w] { return asked(w.open_tower_menu) != nullptr; };
    auto card_open = [&w] { return asked(w.open_tower_card) != nullptr; };
    engine::Node2D* tower = first_tower(battle);
    if (!tower) {
        auto tower_built = [&battle] { return first_tower(battle) != nullptr; };
        if (engine::Control* menu = asked(w.open_tower_menu)) {
            engine::Control* slot = asked(w.first_build_slot);
            // With no slot to point at, nothing is asked; the next frame tries again.
            if (!slot) return;
            TipOptions options;
            options.avoid = shown_rect(menu);
            // The tip ends on either outcome: the menu was closed without buying, or a tower now
            // stands.
            options.until = [menu_open, tower_built] { return !menu_open() || tower_built(); };
            ask(tips, "fb_buy", TipTarget::control(*slot), std::move(options));
        } else {
            engine::Node2D* plot = nearest_plot();
            if (!plot) return;
            TipOptions options;
            options.radius = 56;
            options.until = [menu_open, tower_built] { return menu_open() || tower_built(); };
            ask(tips, "fb_plot", TipTarget::object(*plot), std::move(options));
        }
        return;
    }
    engine::Control* card = asked(w.open_tower_card);
    // An open card goes straight to fb_card, even if fb_inspect was never seen. With the card
    // closed, fb_inspect is asked only while both are unseen. If fb_inspect was seen and the card
    // is closed, the walkthrough moves on to fb_start instead of waiting for the card.
    if ((card || !tips.has_seen("fb_inspect")) && !tips.has_seen("fb_card")) {
        if (card) {
            TipOptions options;
            options.button = "Next";
            options.gap = 4;
            options.until = [card_open] { return !card_open(); };
            ask(tips, "fb_card", TipTarget::from(shown_rect(card)), std::move(options));
        } else {
            TipOptions options;
            options.radius = 72;
            options.offset = {0, -40};
            // Starting the wave also ends this tip, so a player who ignores the tower is not left
            // with it.
            options.until = [card_open, &battle] { return card_open() || battle.state().wave_index > 0; };
            ask(tips, "fb_inspect", TipTarget::object(*tower), std::move(options));
        }
        return;
    }
    if (engine::Control* start = asked(w.start_wave_button)) {
        TipOptions options;
        options.until = [&battle] { return battle.state().wave_index > 0; };
        ask(tips, "fb_start", TipTarget::control(*start), std::move(options));
    }
}

// There is no busy check between these asks, so several may reach the manager in one frame, in the
// order written here.
void BattleTips::one_shots(TutorialManager& tips) {
    const BattleState& state = battle_->state();
    const BattleTipsWidgets& w = widgets_;
    const int wave = state.wave_index;
    if (wave >= 1 && state.wave_in_progress) {
        if (engine::Control* menu = asked(w.pause_menu_button)) ask(tips, "battle_menu", TipTarget::control(*menu), {});
    }
    if (wave >= 1 && !state.wave_in_progress) {
        if (engine::Control* toggle = asked(w.auto_wave_toggle))
            ask(tips, "battle_break", TipTarget::control(*toggle), {});
        // The supplies tip waits for stage 2 and for battle_break to have been seen, so the two do
        // not compete during the same first break.
        if (battle_->settings().level_number >= 2 && tips.has_seen("battle_break"))
            if (engine::Control* supplies = asked(w.supplies_toggle))
                ask(tips, "battle_items", TipTarget::control(*supplies), {});
    }
    // These concern what the player brings into the battle, so they are asked only before the
    // first wave.
    if (wave == 0) {
        if (state.salvage_carried_in > 0)
            if (engine::Control* purse = asked(w.gold_purse))
                ask(tips, "battle_salvage", TipTarget::control(*purse), {});
        if (engine::Control* chip = asked(w.favour_chip)) ask(tips, "battle_favour", TipTarget::control(*chip), {});
        if (engine::Control* abilities = asked(w.abilities_toggle))
            ask(tips, "battle_abilities", TipTarget::control(*abilities), {});
    }
    // The upgrade button is what the tip points at, so the card must be open and unfolded as well
    // as held by the rank cap.
    if (asked(w.open_tower_card) && !asked(w.tower_card_folded) && asked(w.tower_card_rank_capped)) {
        auto card_open = [&w] { return asked(w.open_tower_card) != nullptr; };
        TipOptions options;
        options.until = [card_open] { return !card_open(); };
        ask(tips, "battle_rank_cap", TipTarget::from([&w, card_open]() -> std::optional<engine::Rect2> {
                // The rectangle is asked for again whenever the tip needs it. A closed card or a
                // missing button gives an empty one.
                if (!card_open() || !w.tower_card_upgrade_rect) return engine::Rect2{};
                return w.tower_card_upgrade_rect().value_or(engine::Rect2{});
            }),
            std::move(options));
    }
}

void BattleTips::result_tip(engine::Node& layer) {
    TutorialManager* tips = tutorials.get();
    if (!tips) return;
    std::string id;
    engine::Control* target = nullptr;
    TipOptions options;
    if (layer.name() == "VictoryScreen") {
        id = "battle_victory";
        target = layer.find<engine::Control>("StarsLabel");
        options.side = {"below", "above", "right", "left"};
    } else if (layer.name() == "DefeatScreen") {
        id = "battle_defeat";
        // The name alone does not prove the type; if the cast fails the target stays null and no
        // tip is shown.
        if (auto* defeat = dynamic_cast<DefeatScreen*>(&layer)) target = defeat->refund_label();
    } else {
        return;
    }
    // A battle tip still on screen is closed as soon as a result card appears, even when the card
    // has no target for a tip of its own.
    tips->dismiss_active("completed");
    if (!target) return;
    options.layer = RESULT_TIP_LAYER;
    tips->tip(id, TipTarget::control(*target), text_for(id), std::move(options));
}

}  // namespace game
