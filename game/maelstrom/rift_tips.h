// The Maelstrom's first-time tips ("RiftTips"): the shard purse before the first wave, the boon
// chip once an offer has opened, the mutation chip, the tower card's overcharge button, and a
// shard cache or a wisp when one first appears. Each asks `TutorialManager::tip`, which shows an
// id once per profile and one card at a time, so at most one tip opens per frame.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/weak_handle.h"

namespace engine {
class Control;
class Node2D;
}  // namespace engine

namespace game {

class RiftScreen;
class TutorialManager;

class RiftTips : public engine::Node {
public:
    static constexpr const char* NAME = "RiftTips";
    static constexpr double WIDE = 480.0;
    static constexpr double PICKUP_RING = 44.0;
    static constexpr const char* PICKER = "RiftBoonPicker";
    static constexpr const char* LEDGER = "RiftBoonLedger";
    static constexpr const char* CACHE = "ShardCache";
    static constexpr const char* WISP = "RiftWisp";

    // What the tips read of the battle, each asked as it stands.
    struct Sources {
        // The battle runs: the driver is there and the descent is not over.
        std::function<bool()> running;
        // The boon offer or the ledger is open.
        std::function<bool()> overlay_open;
        std::function<int()> wave_index;
        std::function<bool()> desktop_hotkeys;
        std::function<engine::Control*()> gold_purse;
        std::function<engine::Control*()> boon_chip;
        std::function<engine::Control*()> mutation_chip;
        // The tower card while it shows, is not minimised and offers its button rectangles.
        std::function<engine::Control*()> tower_card;
        // The card's overcharge button on screen; empty once the card hides.
        std::function<engine::Rect2()> overcharge_rect;
    };

    // The text of a tip, with its key line when `keys`; "" for an unknown id.
    static std::string text_of(std::string_view id, bool keys);
    // The sources of a rift screen.
    static Sources sources_of(RiftScreen& level);

    RiftTips();
    // Listens to the driver's children entering; the tips come from `tutorials` (none: no tips).
    void setup(engine::Node& driver, TutorialManager* tutorials, Sources sources);
    bool offer_seen() const { return offer_seen_; }

protected:
    void process(double dt_sec) override;

private:
    void on_child_entered(engine::Node& child);
    void ask_pickups();

    engine::NodeRef<engine::Node> driver_;
    TutorialManager* tutorials_ = nullptr;
    Sources sources_;
    bool offer_seen_ = false;
    struct Pickup {
        std::string id;
        engine::NodeRef<engine::Node2D> node;
    };
    std::vector<Pickup> pickups_;
};

}  // namespace game
