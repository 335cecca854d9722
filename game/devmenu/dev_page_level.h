// The developer menu's Level page: the battle summary and the cheats, the wave flow (start,
// finish, win, lose), spawns, lives and wave jumps, the zone boss, the battle's supplies
// through the real inventory and the factors for what spawns next. The battle is found
// anew at every press; without one the level-only buttons are greyed and do nothing.
#pragma once

namespace engine {
class VBoxContainer;
}

namespace game {

class DevMenu;
class StageScreen;

namespace dev_level {

// "Finish wave": the spawns of the running wave are done; with no enemy alive the wave
// ends (or cues a due boss), otherwise every enemy is killed.
void finish_wave(StageScreen& level);
// Every enemy on the field takes a killing blow.
void kill_all(StageScreen& level);
// Jumps to that wave (1-based) for the next start; false, doing nothing, while a wave runs.
bool jump_to_wave(StageScreen& level, int wave);
// Spawns the zone boss now unless it came already; false when it did.
bool spawn_boss_now(StageScreen& level);
// Four skeleton guards on the boss's road at its place (the main road's start without a boss).
void summon_guards(StageScreen& level);
// Stores the automatic wave start and switches the battle's AUTO toggle as a player would.
void set_auto_waves(DevMenu& menu, bool on);
// Uses one supply at the road's middle, stocking one of each first when none is owned.
bool use_supply(DevMenu& menu, StageScreen& level, const char* id);

}  // namespace dev_level

void build_level_page(DevMenu& menu, engine::VBoxContainer& page);

}  // namespace game
