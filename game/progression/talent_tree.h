// One tower's talent tree on the skills screen: fifteen talents in five tiers of three
// branches, the tier gates down the left, and arrows from each talent's prerequisites in
// this tree. A press trains through SkillManager; the screen rebuilds the whole tree on the
// manager's skills_changed, so the tree holds nothing of its own across a change.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/data/skill_table.h"
#include "game/progression/skills_look.h"

namespace engine {
class Label;
}

namespace game {

class SkillManager;

// What a talent's button says under its effect, the first row that applies.
enum class TalentState { Mastered, Trainable, Locked, NoPoints, BuildComplete };

// The state from the rank and the manager's refusal text.
TalentState talent_state(int rank, std::string_view refusal);
std::string_view talent_state_word(TalentState state);

// A talent's button: a face, its emblem in a ring (the child "EmblemRing") and three lines
// of text: the name and rank, the effect of one rank, and the state word.
class TalentButton : public engine::Button {
public:
    TalentButton(std::string name, engine::Color accent);

    // What the face shows; called by the tree when it builds.
    void show(int rank, TalentState state, std::string emblem_path);
    TalentState state() const { return state_; }
    int rank() const { return rank_; }
    // The emblem's tint and the ring's colour, as drawn.
    engine::Color emblem_tint() const;
    engine::Color ring_color() const;
    const std::string& emblem() const { return emblem_; }

    void draw(engine::Canvas& canvas) override;

protected:
    // The tree places and sizes its buttons; their long text sets no minimum.
    engine::Vec2 minimum_size() const override { return {}; }

private:
    engine::Color accent_;
    int rank_ = 0;
    TalentState state_ = TalentState::Locked;
    std::string emblem_;
};

class TalentTree : public engine::Control {
public:
    static constexpr std::array<std::string_view, 3> BRANCHES{"ferocity", "tempo", "vigilance"};
    static constexpr std::array<std::string_view, 3> HEADINGS{"FEROCITY · Damage", "TEMPO · Attack speed",
                                                              "VIGILANCE · Reach"};
    static constexpr double EMBLEM_SIZE = 60;
    static constexpr double EMBLEM_INSET = 16;
    static constexpr double DIAGONAL_INSET = 14.0;
    static constexpr double ROW_PITCH = 140;
    static constexpr double GATE_WIDTH = 156;
    static constexpr double MIN_HEIGHT = 44 + 4 * ROW_PITCH + 104 + 12;
    static constexpr std::string_view EMBLEM_DIR = "assets/ui/talent_emblems/";
    static constexpr std::string_view TRAIN_TIP = "Spend one star to train this talent.";

    // tower_label: the screen's TowerLabel, where a refused press says why (may be null).
    TalentTree(std::string tower_id, engine::Color accent, SkillManager& skills, engine::Label* tower_label);

    // One arrow from a prerequisite's button to its talent's, in tree coordinates.
    struct Arrow {
        std::string from, to;
        engine::Vec2 start, end;
        bool met = false;
    };

    const std::string& tower_id() const { return tower_id_; }
    const std::vector<const skills::SkillRecord*>& skills() const { return skills_; }
    const std::vector<TalentButton*>& nodes() const { return nodes_; }
    TalentButton* node(std::string_view id) const;
    const std::array<engine::Label*, 3>& headings() const { return headings_; }
    const std::array<engine::Label*, 5>& gates() const { return gates_; }
    const std::vector<Arrow>& arrows() const { return arrows_; }

    // The emblem of a talent: its branch (column clamped to 0..2) and its tier + 1.
    static std::string emblem_path(const skills::SkillRecord& talent);
    // A button's three lines and its tooltip.
    static std::string button_text(const SkillManager& skills, const skills::SkillRecord& talent);
    static std::string tooltip(const SkillManager& skills, const skills::SkillRecord& talent);

    // The arrows of a tree: one from each prerequisite among talents (at rects, same order) to
    // its talent; prerequisites in other trees get none. Lit when rank_of reaches the rank asked.
    static std::vector<Arrow> lay_arrows(const std::vector<const skills::SkillRecord*>& talents,
                                         const std::vector<engine::Rect2>& rects,
                                         const std::function<int(std::string_view)>& rank_of);

    void draw(engine::Canvas& canvas) override;

protected:
    void on_ready() override;

private:
    void build();
    void layout();
    void train(const std::string& id);

    std::string tower_id_;
    engine::Color accent_;
    SkillManager& manager_;
    engine::NodeRef<engine::Label> tower_label_;
    std::vector<const skills::SkillRecord*> skills_;
    std::vector<TalentButton*> nodes_;
    std::map<std::string, std::size_t, std::less<>> index_of_;
    std::array<engine::Label*, 3> headings_{};
    std::array<engine::Label*, 5> gates_{};
    std::vector<Arrow> arrows_;
    bool built_ = false;
};

}  // namespace game
