// The Player Abilities tab of the skills screen: the belt with its three sheaths (the
// loadout the battle's ability bar reads), the scroll of the five abilities with a train and
// an equip button each, and the film reel that plays the ability under the pointer. Every
// button calls SkillManager; the screen replaces the whole panel on skills_changed.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/box_container.h"
#include "game/data/skill_table.h"
#include "game/progression/skills_look.h"

namespace engine {
class Button;
class Content;
class Control;
class Label;
}  // namespace engine

namespace game {

class AbilityReel;
class SkillManager;

class AbilityLoadoutPanel : public engine::HBoxContainer {
public:
    static constexpr double MIN_HEIGHT = 704;
    static constexpr double BELT_WIDTH = 330;
    static constexpr double SLOT_SIZE = 112;
    static constexpr double ROW_PORTRAIT = 64;
    static constexpr std::string_view EMPTY_TIP = "Pick an ability on the scroll";
    static constexpr std::string_view BELT_FULL = "The belt is full. Empty a sheath first.";

    // Built whole here, before it joins the screen, so that its many containers lay out once
    // rather than at every row added. content: where the portraits are looked for.
    AbilityLoadoutPanel(SkillManager& skills, const engine::Content* content, engine::Color accent = skills_look::GOLD);
    ~AbilityLoadoutPanel() override;

    // The portrait of an ability; empty for an id without one.
    static std::string portrait_path(std::string_view id);
    // The status line under a row's description.
    static std::string status_text(const SkillManager& skills, const skills::SkillRecord& ability);

    const std::vector<const skills::SkillRecord*>& skills() const { return skills_; }
    engine::Control* row(std::string_view id) const;
    AbilityReel& reel() const { return *reel_; }
    const std::string& hovered_id() const { return hovered_id_; }
    const std::string& pinned_id() const { return pinned_id_; }

    // A portrait's press: pins that ability, or unpins it when it is the pinned one.
    void toggle_pin(const std::string& id);

protected:
    void process(double dt_sec) override;

private:
    void build();
    void build_belt();
    void build_scroll();
    void add_row(engine::Control& list, const skills::SkillRecord& ability);
    void show(const std::string& id);
    std::string name_of(std::string_view id) const;

    SkillManager& manager_;
    const engine::Content* content_ = nullptr;
    engine::Color accent_;
    std::vector<const skills::SkillRecord*> skills_;
    std::map<std::string, engine::Control*, std::less<>> rows_;
    std::vector<std::string> row_ids_;
    std::string hovered_id_;
    std::string pinned_id_;
    AbilityReel* reel_ = nullptr;
};

}  // namespace game
