// The boon ledger over a descent, "RiftBoonLedger" ("Your Boons"): what the descent's rules, its
// tide, the boons bought and the mutations in force add up to, and every boon held. Built once
// when it opens, from the run-modifier stack, and changing nothing in it. It pauses the battle
// unless the offer already holds the pause, and gives the keyboard focus back when it closes.
// The driver decides when it may open. `describe` and `totals` are the wording and the grouping
// of its NET EFFECT column, pure functions over effect entries.
#pragma once

#include <string>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/math.h"
#include "engine/core/pause_hold.h"
#include "engine/core/weak_handle.h"
#include "game/data/run_modifiers.h"
#include "game/kit/screen_contracts.h"

namespace engine {
class Button;
class Control;
class ScrollContainer;
}  // namespace engine

namespace game {

namespace boon_ledger {

// One line of the NET EFFECT column: "Frost tower fire rate", "+25%", and whether it helps the
// player (+1), hurts (−1) or neither (0).
struct Line {
    std::string label;
    std::string value;
    int tone = 0;
    bool operator==(const Line&) const = default;
};
Line describe(const EffectEntry& entry);
// Green for a help, red for a hurt, pale for neither.
engine::Color tone_color(int tone);

// A named group of entries ("Towers", "Enemies", …) in the column's order.
struct Group {
    std::string name;
    std::vector<EffectEntry> entries;
};
// The entries grouped and ordered; for one key and kind the last entry wins; empty groups dropped.
std::vector<Group> totals(const std::vector<EffectEntry>& entries);

}  // namespace boon_ledger

// What the descent tells the ledger as it opens.
struct LedgerContext {
    const RunModifiers* mods = nullptr;
    int wave = 0;
    int mutation_waves_left = 0;
    bool over_offer = false;
    bool desktop_hotkeys = false;
};

class RiftBoonLedger : public engine::CanvasLayer, public RequestsBack {
public:
    static constexpr int LAYER = 45;
    static constexpr std::string_view NAME = "RiftBoonLedger";
    static constexpr double FADE_IN_SEC = 0.25;

    RiftBoonLedger();
    ~RiftBoonLedger() override;

    // Before it enters: the descent it reads, and the control that takes the focus back (none: nothing).
    // Without a stack it frees itself on entering.
    void setup(LedgerContext context, engine::Control* return_focus);
    // Closes it once: the pause it took goes back, the focus returns, it leaves.
    void dismiss();
    // The battle's back chain closes it.
    void request_back() override { dismiss(); }

    bool owns_pause() const { return hold_.held(); }
    engine::Control* card() const { return card_.get(); }
    engine::Button* close_button() const { return close_.get(); }
    engine::ScrollContainer* totals_scroll() const { return totals_.get(); }
    engine::ScrollContainer* held_scroll() const { return held_.get(); }
    // Every label's text under the node (the card when none), in tree order.
    std::vector<std::string> texts(const engine::Node* under = nullptr) const;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    void process(double dt_sec) override;
    void input(engine::InputEvent& ev) override;
    void unhandled_input(engine::InputEvent& ev) override;

private:
    void build();
    void build_totals(engine::Control& column);
    void build_held(engine::Control& column);

    LedgerContext context_;
    bool built_ = false;
    engine::NodeRef<engine::Control> card_;
    engine::NodeRef<engine::Button> close_;
    engine::NodeRef<engine::ScrollContainer> totals_;
    engine::NodeRef<engine::ScrollContainer> held_;
    engine::NodeRef<engine::Control> return_focus_;
    engine::PauseHold hold_;
    double shown_sec_ = 0.0;
    bool closing_ = false;
};

}  // namespace game
