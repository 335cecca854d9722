// The developer menu's Towers page: what stands on the field, free towers on every free
// plot, free ranks up to the stage's cap, clearing the field without a refund, one target
// mode for every tower, the Maelstrom's overcharge, and the player abilities. Everything goes through the battle's own
// commands, with the price put in the purse first, so the purse ends where it was.
#pragma once

#include <string>
#include <vector>

namespace engine {
class VBoxContainer;
}

namespace game {

class DevMenu;
class SkillManager;
class StageScreen;

namespace dev_towers {

inline constexpr int FILL_BUTTONS = 4;
// The target modes' captions, index = mode.
inline const std::vector<std::string> TARGET_CAPTIONS = {"First in Range", "Highest HP", "First", "Last", "Lowest HP"};

// "Not in a stage. ..." without a battle; else "basic x3, frost2 x1 · 7 free plot(s)".
std::string summary(StageScreen* level);
// A Fill button's caption: the option's name less " Tower", or "Tower %d" without one.
std::string fill_caption(StageScreen* level, int option);
// Builds that option on every free plot at no cost; the towers built.
int fill(StageScreen& level, int option);
// Ranks every tower up once (or, with all, until its first refusal) at no cost; the ranks given.
int upgrade_all(StageScreen& level, bool to_the_cap);
// Takes every tower off without a refund; the plots can be built again.
int clear(StageScreen& level);
// Sets every tower's target mode (a TargetMode number).
void set_targeting(StageScreen& level, int mode);

// Overcharges every tower that can, at no cost; the towers started.
int overcharge_all(StageScreen& level);
// AUTO overcharge on or off for every tower.
void set_auto_all(StageScreen& level, bool on);

// "*Rallying r2, Vine r0, ... (* = equipped)", then the battle's cooldowns ("cooling: Vine 12s")
// or "all ready".
std::string abilities_line(const SkillManager* skills, StageScreen* level);
// Every ability at rank 1 at least, the first three seated; saved and announced. A running
// battle's caster gets all five, ready.
void learn_and_equip(SkillManager& skills, StageScreen* level);
// The abilities' ranks and the loadout emptied; saved and announced.
void forget_abilities(SkillManager& skills);
// The cooldowns at 0 and Last Stand usable again.
void clear_cooldowns(StageScreen& level);
// Casts the ability on the middle of the road (Marked Prey on the first enemy, Rallying Cry
// on the first tower); whether it was cast.
bool cast_on_road(DevMenu& menu, StageScreen& level, const std::string& id);

}  // namespace dev_towers

void build_towers_page(DevMenu& menu, engine::VBoxContainer& page);

}  // namespace game
