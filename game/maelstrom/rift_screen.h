// The Maelstrom's battle screen: the stage screen over a `Battle` with `RiftRules`. It shows
// what the descent shows (the endless nameplate, the wave readout without a total, the depth
// record) and routes the descent's own moments to its widgets; the empty members below are where
// the run chips, the lanes and stonework, the tips and the results screen come in. Made by the
// "rift_level" scene type.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/weak_handle.h"
#include "game/maelstrom/rift_rules.h"
#include "game/stage/stage_screen.h"

namespace engine {
class Label;
}

namespace game {

class RiftResults;

// The Maelstrom's scene.
inline constexpr std::string_view RIFT_SCENE = "scenes/levels/rift";

class RiftScreen : public StageScreen {
public:
    static constexpr const char* ZONE_LINE = "ENDLESS  /  THE MAELSTROM";

    explicit RiftScreen(StageSettings settings = {}, ScreenContext context = {},
                        RiftRules::SeedSource seed_source = {});

    // The rules of this descent (the battle owns them).
    RiftRules& rift() const { return *rift_; }
    // The card a lost descent ends on; null before.
    RiftResults* results() const { return results_.get(); }

    // ---- where the later parts of the Maelstrom come in (each empty for now) ----
    // Start-up, before the base: the background's backdrop and the lanes along both arms.
    void set_backdrop() {}
    void draw_lanes() {}
    // Start-up, after the base: the run chips and the roster, the stonework, the first-time tips.
    void build_run_chips() {}
    void add_stonework() {}
    void attach_tips() {}
    // Each wave start, last: the mutation banner and chip.
    void announce_mutations(int) {}
    // Defeat: an open boon offer is dismissed.
    void dismiss_offer() {}

protected:
    void on_ready() override;
    void update_lives_label() override;
    void on_ended(BattleOutcome outcome) override;
    // A window closing or an application going to the background keeps the descent.
    void input(engine::InputEvent& ev) override;

private:
    // Defeat: the results card.
    void show_results();

    RiftRules* rift_ = nullptr;
    bool readied_ = false;
    engine::NodeRef<RiftResults> results_;
};

// The one line a headless descent ends with: "Descent summary: waves survived 12 | lives lost 6 |
// kills 340 | shards earned 2210 | outcome defeat" (or "left" while the descent still runs).
std::string descent_summary(const RiftScreen& level);

}  // namespace game
