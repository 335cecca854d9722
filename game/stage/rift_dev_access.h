// What the developer menu may do inside a running descent beyond what every battle offers, and
// to the saved descent from anywhere. The Maelstrom's screen answers the first and the game
// hands the menu the second, so the menu never names the Maelstrom's own types.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

struct Boon;
namespace rift_tide {
class Calendar;
}

class RiftDevAccess {
public:
    virtual ~RiftDevAccess() = default;

    // This descent's tide title ("" with none), and whether its relic is owed.
    virtual std::string dev_tide_title() const = 0;
    virtual bool dev_relic_due() const = 0;
    // The names of the mutations in force now.
    virtual std::vector<std::string> dev_mutation_names() const = 0;

    // The boon offer over the paused descent, as a cleared wave opens it.
    virtual void dev_offer_boons() = 0;
    virtual void dev_open_ledger() = 0;
    // The relic offered now; false without a tide on this descent or once it is held.
    virtual bool dev_offer_relic() = 0;
    // Grants the boon as a bought card applies it, with no price or limit.
    virtual void dev_grant_boon(const Boon& boon) = 0;
    // Forces the mutation (none for ""), the banner and chip following.
    virtual void dev_set_mutation(const std::string& id) = 0;
    // In a break only: `wave` comes next, with its mutations, the lives label and the countdown
    // face showing it; false while a wave runs.
    virtual bool dev_jump_to_wave(int wave) = 0;

    // Pickups; false when the descent has none to make.
    virtual bool dev_spawn_cache(engine::Vec2 at) = 0;
    virtual bool dev_spawn_wisp() = 0;

    // The overcharge roster: every ready tower surged (the number started), AUTO flipped for
    // the roster's pick, the roster panel folded or opened.
    virtual int dev_surge_ready() = 0;
    virtual void dev_group_auto() = 0;
    virtual void dev_flip_roster() = 0;

    // Turns saving on and writes a break save; the descent's refusals stand.
    virtual bool dev_save_now() = 0;
};

// The saved descent's file, reachable from every screen; each empty until the game fills it.
struct SavedDescentTools {
    std::function<std::string()> path;
    std::function<bool()> waiting;
    std::function<bool()> saving_on;
    // Turns saving on or off for every descent made from now on in this run.
    std::function<void(bool)> set_saving;
    std::function<void()> erase;
    // The file's text, or a line saying why there is none.
    std::function<std::string()> print;
};

// What the game hands the menu for the Maelstrom's page: the tide calendar the next descent
// reads, and the saved descent's file.
struct RiftDevTools {
    rift_tide::Calendar* tides = nullptr;
    SavedDescentTools saved;
};

}  // namespace game
