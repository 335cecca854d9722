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
#include "game/battle/tower_plot.h"
#include "game/battle/tower_report.h"
#include "game/battle_ui/battle_tips_host.h"
#include "game/battle_ui/defeat_screen.h"
#include "game/battle_ui/level_victory.h"
#include "game/data/balance.h"
#include "game/data/favour_table.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/kit/tip_callout.h"
#include "game/kit/tutorial_manager.h"

namespace game {

namespace {

int percent(double ratio) { return static_cast<int>(std::lround(ratio * 100)); }

// The control's rectangle on screen while it shows; empty otherwise.
TipTarget::RectSource shown_rect(engine::Control* control) {
    engine::NodeRef<engine::Control> ref(control);
    return [ref]() -> std::optional<engine::Rect2> {
        if (!ref || !ref->is_inside_tree() || !ref->is_visible_in_tree()) return engine::Rect2{};
        return TipTarget::control(*ref).screen_rect(0, {});
    };
}

}  // namespace

BattleTips::BattleTips() : engine::Node("BattleTips") {}

BattleTips::~BattleTips() = default;

void BattleTips::setup(BattleTipsHost& level) {
    if (level_) return;
    level_ = &level;
    set_name("BattleTips");
    stage_one_ = level.level_number() == 1 && !level.is_replay();
    engine::Node* battle = &level.level_node();
    auto watch = [this, battle] {
        if (!tree()) return;
        tree()->node_added.connect(
            [this, battle](engine::Node& node) {
                if (node.parent() != battle) return;
                // Only layers and the result cards can be a result; enemies and shots are not.
                if (!dynamic_cast<engine::CanvasLayer*>(&node) && !dynamic_cast<LevelVictory*>(&node) &&
                    !dynamic_cast<DefeatScreen*>(&node))
                    return;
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
    if (id == "fb_buy")
        return fmt::format("A Basic Tower costs {} gold. Tap it to build.", level_ ? level_->first_tower_cost() : 50);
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
            static_cast<int>(std::lround(level_ ? level_->wave_break_seconds() : 60.0)),
            static_cast<int>(std::lround(level_ ? level_->auto_wave_grace() : 2.0)));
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
    if (id.starts_with("fb_")) options.portrait = std::string(PORTRAIT);
    return tips.tip(id, std::move(target), text_for(id), std::move(options));
}

engine::Node2D* BattleTips::nearest_plot() const {
    if (!level_) return nullptr;
    engine::Path2D* road = level_->road();
    const engine::Curve2D* curve = road ? road->curve() : nullptr;
    if (!curve) return nullptr;
    engine::Node2D* best = nullptr;
    double best_distance = std::numeric_limits<double>::infinity();
    for (const auto& child : level_->level_node().children()) {
        auto* plot = dynamic_cast<TowerPlot*>(child.get());
        if (!plot || !plot->visible() || !plot->pickable()) continue;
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
    const std::string id = tips ? tips->active_id() : std::string();
    const bool teaching =
        stage_one_ && !level_->level_over() && level_->wave_index() == 0 && id.starts_with("fb_") && id != "fb_start";
    if (teaching == teaching_) return;
    teaching_ = teaching;
    level_->hold_countdown(teaching);
}

void BattleTips::process(double) {
    if (!level_) return;
    TutorialManager* tips = tutorials.get();
    ask_for_tips(tips);
    hold_for_teaching(tips);
}

void BattleTips::ask_for_tips(TutorialManager* tips) {
    if (level_->level_over()) return;
    if (!tips || !tips->enabled() || tips->busy()) return;
    if (level_->briefing_showing()) return;
    if (stage_one_ && level_->wave_index() == 0) {
        first_battle(*tips);
        if (tips->busy()) return;
    }
    one_shots(*tips);
}

void BattleTips::first_battle(TutorialManager& tips) {
    BattleTipsHost& level = *level_;
    if (!level.first_tower()) {
        auto tower_built = [&level] { return level.first_tower() != nullptr; };
        if (level.tower_menu_open()) {
            engine::Control* slot = level.first_build_slot();
            if (!slot) return;
            TipOptions options;
            options.avoid = shown_rect(level.tower_menu());
            options.until = [&level, tower_built] { return !level.tower_menu_open() || tower_built(); };
            ask(tips, "fb_buy", TipTarget::control(*slot), std::move(options));
        } else {
            engine::Node2D* plot = nearest_plot();
            if (!plot) return;
            TipOptions options;
            options.radius = 56;
            options.until = [&level, tower_built] { return level.tower_menu_open() || tower_built(); };
            ask(tips, "fb_plot", TipTarget::object(*plot), std::move(options));
        }
        return;
    }
    if ((level.tower_card_open() || !tips.has_seen("fb_inspect")) && !tips.has_seen("fb_card")) {
        if (level.tower_card_open()) {
            TipOptions options;
            options.button = "Next";
            options.gap = 4;
            options.until = [&level] { return !level.tower_card_open(); };
            ask(tips, "fb_card", TipTarget::from(shown_rect(level.tower_card())), std::move(options));
        } else {
            TipOptions options;
            options.radius = 72;
            options.offset = {0, -40};
            options.until = [&level] { return level.tower_card_open() || level.wave_index() > 0; };
            ask(tips, "fb_inspect", TipTarget::object(*level.first_tower()), std::move(options));
        }
        return;
    }
    if (engine::Control* start = level.start_wave_button()) {
        TipOptions options;
        options.until = [&level] { return level.wave_index() > 0; };
        ask(tips, "fb_start", TipTarget::control(*start), std::move(options));
    }
}

void BattleTips::one_shots(TutorialManager& tips) {
    BattleTipsHost& level = *level_;
    const int wave = level.wave_index();
    if (wave >= 1 && level.wave_in_progress()) {
        if (engine::Control* menu = level.pause_menu_button()) ask(tips, "battle_menu", TipTarget::control(*menu), {});
    }
    if (wave >= 1 && !level.wave_in_progress()) {
        if (engine::Control* toggle = level.auto_wave_toggle())
            ask(tips, "battle_break", TipTarget::control(*toggle), {});
        if (level.level_number() >= 2 && tips.has_seen("battle_break"))
            if (engine::Control* supplies = level.supplies_toggle())
                ask(tips, "battle_items", TipTarget::control(*supplies), {});
    }
    if (wave == 0) {
        if (level.salvage_carried_in() > 0)
            if (engine::Control* purse = level.gold_purse())
                ask(tips, "battle_salvage", TipTarget::control(*purse), {});
        if (engine::Control* chip = level.favour_chip()) ask(tips, "battle_favour", TipTarget::control(*chip), {});
        if (engine::Control* abilities = level.abilities_toggle())
            ask(tips, "battle_abilities", TipTarget::control(*abilities), {});
    }
    if (level.tower_card_open() && !level.tower_card_folded() && level.tower_card_rank_capped()) {
        TipOptions options;
        options.until = [&level] { return !level.tower_card_open(); };
        ask(tips, "battle_rank_cap", TipTarget::from([&level]() -> std::optional<engine::Rect2> {
                return level.tower_card_open() ? level.tower_card_upgrade_rect().value_or(engine::Rect2{})
                                               : engine::Rect2{};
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
        if (auto* defeat = dynamic_cast<DefeatScreen*>(&layer)) target = defeat->refund_label();
    } else {
        return;
    }
    tips->dismiss_active("completed");
    if (!target) return;
    options.layer = RESULT_TIP_LAYER;
    tips->tip(id, TipTarget::control(*target), text_for(id), std::move(options));
}

}  // namespace game
