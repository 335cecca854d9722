// A scripted player for headless battles: a small JSON list of builds and upgrades by plot
// index, each waiting for a wave or a battle time, played against the current stage driver;
// and the one summary line a headless battle ends with.
//
//   {"version": 1, "call_waves_early": true,
//    "actions": [{"wave": 0, "plot": 3, "build": 0}, {"time": 40, "plot": 3, "upgrade": true}]}
//
// "wave": N waits until N waves have started (0: from the start); "time": T waits until T
// seconds of battle time have passed. An action that the purse cannot pay yet waits for the
// gold; one that can never happen (a built plot, no tower to raise) is dropped with a warning.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"

namespace game {

class StageScreen;

struct ScriptAction {
    int wave = 0;
    double time_sec = 0.0;
    int plot = 0;
    // A build slot 0..3, or nothing for an upgrade.
    std::optional<int> build;
};

struct BattleScript {
    static constexpr int VERSION = 1;
    // A script file longer than this is refused unread; ten thousand actions fit in a third of it.
    static constexpr std::size_t MAX_BYTES = std::size_t{1} << 20;
    // Starts each wave as soon as the field is clear instead of waiting out the break.
    bool call_waves_early = true;
    std::vector<ScriptAction> actions;
};

// The script in text, or nothing with the reason in why.
std::optional<BattleScript> parse_battle_script(std::string_view text, std::string& why);

// Plays a script against the stage driver that is the tree's current scene, once per frame.
class ScriptedPlayer : public engine::Node {
public:
    explicit ScriptedPlayer(BattleScript script);

    // The driver it plays, once the battle has started.
    StageScreen* level() const;
    std::size_t actions_left() const { return script_.actions.size() - next_; }

protected:
    void process(double dt_sec) override;

private:
    // True when the action is done (or dropped), false while it waits.
    bool play(StageScreen& level, const ScriptAction& action);

    BattleScript script_;
    std::size_t next_ = 0;
    double battle_sec_ = 0.0;
};

// "Battle summary: stage 1 [normal] victory | stars 3 | lives lost 0 | waves 5/5 | kills 87 | gold 412".
std::string battle_summary(const StageScreen& level, std::string_view difficulty);

}  // namespace game
