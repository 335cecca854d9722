// The campaign battle's coaching: on the first play of stage 1 a walkthrough of the
// opening (pick a plot, buy the Basic Tower, inspect it, read its card, start the wave),
// and in every campaign battle one-shot tips for the pause menu, the break, the supplies,
// salvage, a favour, the abilities, rank caps and the result cards. It draws nothing:
// every tip goes through the tip service, which shows each at most once per profile.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {
class Control;
class Node2D;
}  // namespace engine

namespace game {

class Battle;
class TipCallout;
class TipTarget;
class TutorialManager;
struct TipOptions;

// What the tips point at that the battle's screen built and hands over. Each is asked when a
// tip needs it, so it answers for the widget as it stands; one left empty answers null (or no).
struct BattleTipsWidgets {
    using ControlSource = std::function<engine::Control*()>;
    // The build menu while it is open, and its first slot's button.
    ControlSource open_tower_menu;
    ControlSource first_build_slot;
    // The tower card while it is open; whether it is folded and its tower held below its next
    // rank by the stage's rank cap, and its upgrade button on screen (nullopt while none shows).
    ControlSource open_tower_card;
    std::function<bool()> tower_card_folded;
    std::function<bool()> tower_card_rank_capped;
    std::function<std::optional<engine::Rect2>()> tower_card_upgrade_rect;
    ControlSource start_wave_button;
    ControlSource auto_wave_toggle;
    ControlSource pause_menu_button;
    // The supplies drawer's toggle; null where there is no drawer.
    ControlSource supplies_toggle;
    ControlSource gold_purse;
    // The campfire favour's chip in the status bar; null when no favour marches.
    ControlSource favour_chip;
    // The abilities drawer's toggle, when at least one ability is equipped.
    ControlSource abilities_toggle;
    // The stage briefing is up and not closing.
    std::function<bool()> briefing_showing;
};

class BattleTips : public engine::Node {
public:
    // The first zone's companion, who speaks the first briefing and coaches the first battle.
    static constexpr std::string_view PORTRAIT = "assets/characters/companions/rowan_thorn";
    // Above the victory (90) and defeat (100) cards.
    static constexpr int RESULT_TIP_LAYER = 101;

    BattleTips();

    // Set by the battle that makes it: the tips it asks for; none shows no tip.
    engine::NodeRef<TutorialManager> tutorials;
    ~BattleTips() override;

    // Watches its battle, whose screen owns it (as a child) and outlives it: the battle's state,
    // its plots and towers, its result cards on the field's root.
    void setup(Battle& battle, BattleTipsWidgets widgets);

    // The text of a tip by id, with its numbers filled in; "" for an unknown id.
    std::string text_for(std::string_view id) const;
    // The bare plot nearest the road; null without a road.
    engine::Node2D* nearest_plot() const;
    bool stage_one() const { return stage_one_; }
    // A first-battle tip is teaching: the first wave's countdown waits for it.
    bool teaching() const { return teaching_; }

protected:
    void process(double dt_sec) override;

private:
    void first_battle(TutorialManager& tips);
    void one_shots(TutorialManager& tips);
    void result_tip(engine::Node& layer);
    TipCallout* ask(TutorialManager& tips, const std::string& id, TipTarget target, TipOptions options);

    Battle* battle_ = nullptr;
    BattleTipsWidgets widgets_;
    void ask_for_tips(TutorialManager* tips);
    void hold_for_teaching(TutorialManager* tips);

    bool stage_one_ = false;
    bool teaching_ = false;
};

}  // namespace game
