// The campaign battle's coaching: on the first play of stage 1 a walkthrough of the
// opening (pick a plot, buy the Basic Tower, inspect it, read its card, start the wave),
// and in every campaign battle one-shot tips for the pause menu, the break, the supplies,
// salvage, a favour, the abilities, rank caps and the result cards. It draws nothing:
// every tip goes through the tip service, which shows each at most once per profile.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.h"

namespace engine {
class Node2D;
}

namespace game {

class BattleTipsHost;
class TipCallout;
class TipTarget;
class TutorialManager;
struct TipOptions;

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

    // Watches its battle, which owns it (as a child) and outlives it.
    void setup(BattleTipsHost& level);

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

    BattleTipsHost* level_ = nullptr;
    void ask_for_tips(TutorialManager* tips);
    void hold_for_teaching(TutorialManager* tips);

    bool stage_one_ = false;
    bool teaching_ = false;
};

}  // namespace game
