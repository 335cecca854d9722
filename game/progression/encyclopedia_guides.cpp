/*
 * Composes the text of the chronicle's guide pages. A topic name goes into guide_page, which picks
 * one page builder; the builder lists headed sections, with figures read from the balance, battle
 * and service tables at that moment, and page_of turns them into one string of bracket mark-up.
 * Nothing is cached, so a changed constant shows the next time a page is composed, while the prose
 * around it is fixed text that has to be kept in step by hand. The functions after the unnamed
 * namespace build single fragments, such as price lists and rank caps, which the pages embed and
 * which can also be called on their own.
 */
#include "game/progression/encyclopedia_guides.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle/frost_projectile.h"
#include "game/battle/tower_report.h"
#include "game/data/id_words.h"
#include "game/data/rift_boon_data.h"
#include "game/data/rift_mutation_data.h"
#include "game/progression/chronicle_text.h"
#include "game/services/achievement_manager.h"
#include "game/services/level_manager.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"

namespace game::encyclopedia_guides {

using chronicle_text::bold;
using chronicle_text::join;
using chronicle_text::printf_text;
using chronicle_text::safe;
using encyclopedia_data::ChronicleSources;
namespace b = balance;

namespace {

// A heading and the lines under it.
struct Section {
    // Plain text: page_of makes it bold, so a heading carries no mark-up of its own.
    std::string heading;
    // Usually one element per line of text, though an element may itself hold line breaks, as the
    // joined supply and mutation lists and the attunement block do.
    std::vector<std::string> lines;
};

// Lines inside a section are parted by one line break and sections by two, which leaves a blank
// line between them. Sections A (a1, a2) and B (b1) come out as bold A, a1, a2, a blank line, bold
// B, b1.
std::string page_of(const std::vector<Section>& sections) {
    std::vector<std::string> out;
    for (const Section& s : sections) out.push_back(bold(s.heading) + "\n" + join(s.lines, "\n"));
    return join(out, "\n\n");
}

// One decimal, with a trailing ".0" dropped ("1.2", "2").
std::string one_decimal(double value) {
    // Rounding comes first and the text is tested afterwards, so 1.96 becomes "2.0" and then "2";
    // testing the number itself for being whole would leave "2.0" on the page.
    std::string s = printf_text("%.1f", value);
    if (s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
}

// The skill service names the tower when there is one. Without it the name is built from the words
// of the id, which is what lets attunement_text work with empty sources.
std::string tower_name(std::string_view id, const ChronicleSources& from) {
    return from.skills ? from.skills->tower_name(id) : capitalised_words(id);
}

// Finds the first row of a rarity by linear search, null when the table has none. Callers must
// spell out the row type, since it cannot be deduced from the arguments. The result points into
// the table itself, so the table has to outlive it.
template <typename Row>
const Row* row_of(const auto& table, std::string_view rarity) {
    for (const Row& row : table)
        if (row.rarity == rarity) return &row;
    return nullptr;
}

// The price before any growth with depth; boons_page asks b::rift_boon_price for the grown one. A
// rarity the table lacks gives 0, so the page would show "0 shards" instead of failing.
int base_price(std::string_view rarity) {
    const auto* row = row_of<b::RarityPrice>(b::RIFT_BOON_PRICE_BASE, rarity);
    return row ? row->shards : 0;
}

// Works as base_price does: a rarity without a row weighs 0.0.
double rarity_weight(std::string_view rarity) {
    const auto* row = row_of<b::RarityWeight>(b::RIFT_BOON_RARITY_WEIGHTS, rarity);
    return row ? row->weight : 0.0;
}

// The Maelstrom's enemy speeds, as its preset makes them.
double rift_speed(double speed) { return speed * b::RIFT_PRESET.speed; }

// The attunement's lines alone, for the rules layer's sentence of our own to head.
std::string attunement_line(const b::RuleEffect& rule, const FrostBaseline& frost, const ChronicleSources& from) {
    // Turns one rule into one line of text. A key either starts with "tower." and names a tower
    // and one of its stats, or is one of four fixed names about the frost bolt and the frost
    // tower's freeze. Any other key gives an empty string, which the caller drops.
    const std::string_view key = rule.key;
    const double mult = rule.mult;
    if (key.starts_with("tower.")) {
        // "tower." is six characters long, so what remains is the id, a dot and the stat. For
        // "tower.x.fire_rate" the rest is "x.fire_rate", the dot sits at index 1 and the stat is
        // "fire_rate".
        const std::string_view rest = key.substr(6);
        const auto dot = rest.find('.');
        // No dot, an empty id or nothing after the dot leaves no tower or no stat to name, so the
        // rule gets no line.
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) return {};
        const std::string_view stat = rest.substr(dot + 1);
        // The stat has to be a single word group; a key with a further dot is not one this wording
        // can express.
        if (stat.find('.') != std::string_view::npos) return {};
        std::string words(stat);
        // Stat names are shown as words, so "fire_rate" reads "fire rate".
        std::replace(words.begin(), words.end(), '_', ' ');
        // The multiplier is shown as a signed change: 1.15 reads "+15%" and 0.9 reads "-10%".
        // Rounding to the nearest whole number matters, because 1.15 - 1.0 is slightly under 0.15
        // in binary and cutting off the fraction would show 14.
        return printf_text("%s: %+d%% %s", safe(tower_name(rest.substr(0, dot), from)).c_str(),
                           b::nearest_int((mult - 1.0) * 100.0), safe(words).c_str());
    }
    // The multiplier acts on the percentage slowed, not on the share of speed that is left. From a
    // 40% slow, a multiplier of 1.5 reads "slows by 60% instead of 40%".
    if (key == "enemy.slow_strength")
        return printf_text("Frost bolt: slows by %d%% instead of %d%%", b::nearest_int(frost.slow_percent * mult),
                           b::nearest_int(frost.slow_percent));
    // Durations keep one decimal where radii and percentages are whole: 2 seconds times 1.25 reads
    // "2.5 seconds instead of 2".
    if (key == "enemy.slow_duration")
        return printf_text("Frost bolt: the slow lasts %s seconds instead of %s",
                           one_decimal(frost.slow_seconds * mult).c_str(), one_decimal(frost.slow_seconds).c_str());
    if (key == "special.chill_radius")
        return printf_text("Frost bolt: the chill reaches %d px instead of %d", b::nearest_int(frost.chill_px * mult),
                           b::nearest_int(frost.chill_px));
    if (key == "special.freeze_seconds") {
        // A multiplier of zero or less means there is no freeze left, so it has wording of its own
        // in place of "freezes for 0 seconds".
        const std::string what = mult <= 0.0 ? std::string("no longer freezes")
                                             : printf_text("freezes for %s seconds instead of %s",
                                                           one_decimal(frost.freeze_seconds * mult).c_str(),
                                                           one_decimal(frost.freeze_seconds).c_str());
        return "Frost tower at rank 5: " + what;
    }
    // A rule with an unknown key leaves no trace on the page; a new kind of rule needs a branch
    // above before players can read about it.
    return {};
}

std::string attunement_of(std::span<const b::RuleEffect> rules, const FrostBaseline& frost,
                          const ChronicleSources& from) {
    // The lines keep the order of the rules, and rules that yield no text are left out.
    std::vector<std::string> lines;
    for (const b::RuleEffect& rule : rules)
        if (std::string line = attunement_line(rule, frost, from); !line.empty()) lines.push_back(std::move(line));
    // With no line to show, the heading and its introduction are dropped too, so the caller can
    // append the result without checking it.
    if (lines.empty()) return {};
    // The leading blank line belongs to the result because maelstrom_page glues it to the end of a
    // sentence; this block is not a Section of its own.
    return "\n\n" + bold("ATTUNEMENT") +
           "\nEvery build is meant to reach about the same depth, so the towers are tuned here and nowhere else; "
           "the tower card shows the result.\n" +
           join(lines, "\n");
}

// ---- Fieldcraft ----------------------------------------------------------------------------

std::string campaign_page(int stage, const std::optional<StageFacts>& info, const ChronicleSources& from) {
    // The number of regions is a whole division, so 50 stages at 5 to a region would read 10, and
    // any remainder is dropped. The star thresholds are plain wording, not read from a table, so a
    // change to the rating rule has to be made here as well.
    std::vector<Section> page{
        {"THE CAMPAIGN",
         {printf_text("The campaign runs through %d stages across %d regions. Clearing a stage unlocks the next, and "
                      "the camp map shows only the regions you have reached.",
                      b::MAX_LEVEL, b::MAX_LEVEL / b::LEVELS_PER_ZONE)}},
        {"STAR RATINGS",
         {"3 stars: lose no lives.", "2 stars: lose fewer than half your starting lives.", "1 star: win the stage.",
          "Only your best rating on a stage counts, and each star is one permanent skill point. Win or lose, the "
          "battle brings you back to camp."}},
    };
    // A stage without facts still gets the general sections; only the block about the selected
    // stage is left out.
    if (info) {
        // One preset gives both the lives and the name printed below, so the two agree. With none
        // handed in, both are those of Normal.
        const b::Preset& difficulty = encyclopedia_data::difficulty_of(from);
        // Lives are the stage's own figure passed through the difficulty, and the wave count comes
        // from the balance rules by stage number; slots and gold are printed just as the stage
        // facts hold them.
        page.push_back(
            {printf_text("SELECTED STAGE %d", stage),
             {printf_text("Build slots: %d", info->plots), printf_text("Starting gold: %d", info->gold),
              printf_text("Starting lives: %d", b::starting_lives(info->lives, difficulty)),
              printf_text("Waves: %d", b::waves_in_level(stage)),
              printf_text("Difficulty: %s (chosen when the profile was created)", safe(difficulty.name).c_str())}});
    }
    return page_of(page);
}

std::string gold_page() {
    // Ratios are stored as fractions and multiplied by 100 for the page, so 0.25 reads "25%". The
    // tier count, the refund and the rank caps are read from the tower and balance code; the rules
    // on salvage and on what outlives a stage are prose and follow no constant.
    return page_of({
        {"ONE STAGE, ONE PURSE",
         {"Every stage opens with its own starting gold, and kills pay more as you fight. Nothing is carried in from "
          "other stages and nothing leaves when the stage ends, won or lost: the waves are tuned to what the stage "
          "itself pays, and a replay pays what the first visit did."}},
        {"SALVAGE",
         {printf_text("Lose a stage and %.0f%% of what you had on the field and in your purse waits for your next "
                      "attempt at that stage, on top of its starting gold.",
                      b::DEFEAT_REFUND_RATIO * 100.0),
          "The stage's plate on the map shows what is waiting. Salvage never stacks: what you carried in is taken off "
          "before the next salvage is counted, so failing twice pays what failing once does. Winning the stage "
          "clears it."}},
        {"BUILD · UPGRADE · SELL",
         {"Tap an empty plot to build. Tap a tower to inspect, upgrade or sell it.",
          printf_text("Towers have %d tiers.", BasicTower::MAX_UPGRADE_LEVEL),
          printf_text("Selling returns %.0f%% of build and upgrade spending, rounded down, and reopens the plot.",
                      TowerReport::SELL_REFUND_RATIO * 100.0)}},
        {"RANK CAPS",
         {printf_text("Early stages cap how far a tower can be upgraded, so a wide field beats one tall tower: %s. "
                      "The Maelstrom is never capped.",
                      rank_cap_text().c_str()),
          "Towers and their gold upgrades last only for the stage; your skill ranks stay with you."}},
    });
}

std::string waves_page(int stage) {
    // Only the damage factor depends on the stage given; the other figures are the same for any
    // stage. The growth constant is a factor, so 1 is taken off before it becomes a percentage:
    // 1.12 reads "12%".
    return page_of(
        {{"GROWING NUMBERS, CHANGING PRESSURE",
          {printf_text("Tower damage and enemy HP share a %.0f%% compound growth factor per stage: %.2f× at "
                       "stage %d.",
                       (b::GROWTH_PER_LEVEL - 1.0) * 100.0, b::tower_damage_scale(stage), stage),
           "Enemy health also moves with the wave's pressure, the defence the stage expects of you, the "
           "length of its road and the kind of wave:",
           "Normal: standard pace.", "Swarm: more frequent, lighter enemies.", "Rush: faster movement.",
           "Tank: slower, heavier enemies.",
           "The balance curve may cap health and change the spacing of spawns, so read these as roles, not "
           "fixed multipliers.",
           printf_text("Waves grow from %d at stage 1 to %d at stage %d.", b::waves_in_level(1),
                       b::waves_in_level(b::MAX_LEVEL), b::MAX_LEVEL),
           "A wave ends once all its enemies have spawned and left the field.",
           printf_text("Between waves: %.0f seconds; Start Wave skips the countdown.", Battle::WAVE_BREAK_SECONDS)}}});
}

std::string slows_page() {
    // Times, radii and damage come from Battle's constants and are printed without decimals, so a
    // freeze of 2.4 seconds would read "2". Give the format a decimal if such a constant stops
    // being a whole number.
    return page_of(
        {{"CONTROL THE ADVANCE",
          {"Frost bolts slow movement. A fresh slow keeps the strongest factor and the longest time left "
           "instead of multiplying slows together.",
           printf_text("Freeze stops movement for %.0f seconds.", Battle::FREEZE_SECONDS),
           "A frozen enemy still takes damage.",
           printf_text("Area Freeze affects enemies inside a %.0f px radius at activation.",
                       Battle::AREA_FREEZE_RADIUS),
           "Map Freeze also catches enemies that arrive while it lasts, and cannot be stacked while it is "
           "active.",
           printf_text("Area Bomb deals %.0f damage within %.0f px.", Battle::DYNAMITE_DAMAGE, Battle::DYNAMITE_RADIUS),
           "Magical Hearts add lives, even above the starting amount.",
           "Every player gets one free single-use nuclear bomb. It wins a regular campaign stage at any "
           "time but cannot be used on a boss stage; stars follow the usual lives rule, and the waves it "
           "skips earn no wave credit."}}});
}

std::string diamonds_page(const ChronicleSources& from) {
    // Without a shop service the page still opens and shows a balance of 0.
    const long long held = from.shop ? from.shop->diamonds() : 0;
    // The milestone sentence prints its parts and their result side by side: the interval, the
    // diamonds for each milestone, the size of the achievement table and the total from
    // free_diamonds. All four come from the same source, so the sum a reader can do on the page
    // matches. The supply list is one element holding a line for each item.
    return page_of({
        {"THE SECOND PURSE",
         {"Gold is won and spent inside a stage. Diamonds belong to your profile and buy the quartermaster's supplies "
          "in the Shop.",
          printf_text("You hold %lld.", held)}},
        {"EARNING THEM",
         {printf_text("Every %d achievements unlocked pays one milestone of %d diamonds. There are %d achievements in "
                      "all, so the campaign alone pays %d diamonds without spending anything.",
                      AchievementManager::REWARD_INTERVAL, AchievementManager::DIAMONDS_PER_MILESTONE,
                      static_cast<int>(AchievementManager::ACHIEVEMENTS().size()), free_diamonds()),
          "Milestones are claimed on the Achievements screen. Diamond packs are sold for real money too, but nothing "
          "in the chronicle costs diamonds and no supply is needed to finish the campaign."}},
        {"WHAT THEY BUY",
         {supply_price_list(),
          "Every player starts with one free single-use nuclear bomb. Supplies cannot be taken into the Maelstrom."}},
    });
}

// ---- Maelstrom -----------------------------------------------------------------------------

std::string maelstrom_page(const ChronicleSources& from) {
    // The attunement compares against the campaign's frost values, which is why the baseline is
    // taken from campaign_frost and not from anything tuned for the Maelstrom.
    const std::string attunement = attunement_of(b::RIFT_ATTUNEMENT, campaign_frost(), from);
    // Enemy speeds go through rift_speed because the constants are stored before the preset's
    // speed factor; printing one raw would disagree with the others here and on the caches page.
    // Spawn intervals and counts are shown as stored. The "ten campaign finales" and the
    // difficulty named in the text are fixed words, so changing either rule means editing them by
    // hand.
    return page_of({
        {"BEYOND WORLD'S END",
         {printf_text("The Maelstrom opens once stage %d is cleared, and it is the only battle with no last wave.",
                      LevelManager::FINAL_LEVEL),
          "Waves keep coming until the eye is breached, and the depth you reach is your score.",
          printf_text("Towers fight at stage %d strength from wave 1, so a maxed tower here hits as hard as it does "
                      "at World's End.",
                      b::RIFT_LEVEL)}},
        {"ONE DIFFICULTY",
         {"Every profile meets the same Maelstrom, whatever its campaign difficulty:",
          printf_text("%s, and waves, speeds and bosses at Insanity's strength.",
                      b::lives_text(b::rift_starting_lives()).c_str()),
          "So a depth means the same on every save, and the rankings keep a single Maelstrom board." + attunement}},
        {"THE DESCENT",
         {printf_text("Enemies start at %.0f px/s and gain %.2f px/s per wave, to a ceiling of %.0f px/s. Spawns "
                      "tighten from %.1f to %.1f seconds apart over %d waves, and a wave holds at most %d enemies (%d "
                      "under a swarm mutation). The expected defence is fully funded by wave %d; after that each wave "
                      "pays about %.0f%% of that field.",
                      rift_speed(b::RIFT_SPEED_FIRST), rift_speed(b::RIFT_SPEED_PER_WAVE),
                      rift_speed(b::RIFT_SPEED_MAX), b::RIFT_SPAWN_INTERVAL_FIRST, b::RIFT_SPAWN_INTERVAL_LAST,
                      b::RIFT_TIGHTEN_WAVES, b::RIFT_COUNT_MAX, b::RIFT_COUNT_MAX_MUTATED, b::RIFT_RAMP_WAVES,
                      b::RIFT_INCOME_AFTER_RAMP * 100.0)}},
        {"BOSSES",
         {printf_text("Every %d waves one of the ten campaign finales closes the wave, cycling through them. A boss "
                      "that reaches the eye costs %d lives instead of ending the run.",
                      b::RIFT_BOSS_EVERY, b::RIFT_BOSS_BREACH_LIVES)}},
        {"WHEN IT ENDS",
         {"The battle wallet is thrown away and shards turn into nothing. Your deepest wave is kept for the profile "
          "and posted to the rankings."}},
        {"LEAVING AND RETURNING",
         {printf_text("A descent is saved between waves. Quitting mid-wave replays that wave on resume and costs %s "
                      "— never below 1. Your best depth is safe either way.",
                      b::lives_text(b::RIFT_RESUME_PENALTY_LIVES).c_str())}},
    });
}

std::string shards_page() {
    // Takes nothing from the profile: the tier count and the boon interval are the only figures,
    // and the rest states the rules of the shard wallet. The closing section repeats in other
    // words what maelstrom_page says of a run's end, so the two should be changed together.
    return page_of({
        {"SHARDS, NOT GOLD",
         {"Inside the Maelstrom every kill pays Rift Shards, and shards buy towers, upgrades, boons and overcharge. "
          "Nothing carries in or out. Its battle has no supply drawer, so no diamond supply can be used there and a "
          "nuclear bomb cannot shorten a descent."}},
        {"WHAT SHARDS BUY",
         {printf_text("Towers and their %d tiers, at the same gold prices the campaign uses.",
                      BasicTower::MAX_UPGRADE_LEVEL),
          printf_text("Boons, every %d waves.", b::RIFT_BOON_EVERY), "Overcharge, on any built tower.",
          "Rerolling a boon offer."}},
        {"WHEN IT ENDS",
         {"The shard wallet is thrown away. Going in costs nothing and nothing is banked; your deepest wave is kept "
          "for the profile and posted to the rankings board at camp."}},
    });
}

std::string boons_page() {
    // The price lines are gathered before the page because they come from a loop; the explanation
    // of the formula is added last and so stands under the three base prices.
    std::vector<std::string> prices;
    for (std::string_view rarity : {"common", "rare", "epic"})
        prices.push_back(printf_text("%s     %d shards base", std::string(rift_boon_data::rarity_label(rarity)).c_str(),
                                     base_price(rarity)));
    // The formula is spelled out in words while the sample prices come from b::rift_boon_price, so
    // a change to that function needs a matching change here. By the formula as printed, a base of
    // 40 growing by 0.05 a wave doubles to 80 at wave 20.
    prices.push_back(printf_text(
        "Prices rise with depth: base × (1 + wave × %.2f). At wave %d that is %d / %d / %d shards. Rarity is weighted "
        "%.0f / %.0f / %.0f, and epic weight grows by %.1f every wave, so deep runs see better cards.",
        b::RIFT_BOON_PRICE_PER_WAVE, SAMPLE_WAVE, b::rift_boon_price("common", SAMPLE_WAVE),
        b::rift_boon_price("rare", SAMPLE_WAVE), b::rift_boon_price("epic", SAMPLE_WAVE), rarity_weight("common"),
        rarity_weight("rare"), rarity_weight("epic"), b::RIFT_BOON_EPIC_WEIGHT_PER_WAVE));
    // The example waves are the first three multiples of the boon interval, so an interval of 4
    // reads "waves 4, 8, 12 and so on". The number of boons is the size of the live table.
    return page_of({
        {printf_text("A CHOICE EVERY %d WAVES", b::RIFT_BOON_EVERY),
         {printf_text("%d boons exist. After waves %d, %d, %d and so on you are shown %d cards and may buy as many as "
                      "your shards allow, or none.",
                      static_cast<int>(rift_boon_data::BOONS().size()), b::RIFT_BOON_EVERY, 2 * b::RIFT_BOON_EVERY,
                      3 * b::RIFT_BOON_EVERY, b::RIFT_BOON_CARDS)}},
        {"RARITY & PRICE", prices},
        {"CURSED CARDS",
         {printf_text("About %.0f%% of offers hold one crimson card: a strong effect with a real cost. Never more than "
                      "one per offer.",
                      b::RIFT_BOON_CURSED_CHANCE * 100.0)}},
        {"STACKING",
         {"Most boons stack up to the limit on their card. A unique boon is offered once per run, and some need a "
          "boon you already hold."}},
        {"REROLL",
         {printf_text("Rerolling an offer costs %.0f%% of that wave's common price and doubles with each reroll inside "
                      "the same offer.",
                      b::RIFT_BOON_REROLL_RATIO * 100.0),
          "Boons last for that descent only."}},
    });
}

std::string mutations_page() {
    // The count of mutations and the list below it both come from the table in rift_mutation_data,
    // so a new mutation appears in both without an edit here.
    return page_of({
        {"THE MAP TURNS AGAINST YOU",
         {printf_text("A mutation is rolled at wave %d and every %d waves after, and it replaces the one before it. "
                      "From wave %d two run at once. %d exist; contradictory pairs never roll together.",
                      b::RIFT_MUTATION_FIRST, b::RIFT_MUTATION_EVERY, b::RIFT_MUTATION_DOUBLE_FROM,
                      static_cast<int>(rift_mutation_data::MUTATIONS().size())),
          "A mutation is never bought and cannot be refused; a banner announces it before the wave it governs."}},
        {"WHAT THEY TOUCH",
         {mutation_list(),
          "A mutation changes the coming waves, not the towers you own, and the boons you hold still apply beneath "
          "it."}},
    });
}

std::string pickups_page() {
    // Each reward is shown twice, as a base plus an amount per wave and as a worked value at
    // SAMPLE_WAVE from its own balance function; the two must describe the same rule. Enemy speeds
    // are scaled by rift_speed to match maelstrom_page, while the wisp's speed is printed as
    // stored.
    return page_of({
        {"THINGS TO TAP", {"Both are claimed by hand: nothing collects them for you, and one you miss is gone."}},
        {"SHARD CACHE",
         {printf_text("About %.0f%% of kills drop one, and every boss does. It is worth %d + %d × wave shards — %d at "
                      "wave %d — and fades after %.0f seconds.",
                      b::RIFT_CACHE_CHANCE * 100.0, b::RIFT_CACHE_BASE, b::RIFT_CACHE_PER_WAVE,
                      b::rift_cache_value(SAMPLE_WAVE), SAMPLE_WAVE, b::RIFT_CACHE_SECONDS)}},
        {"WISP",
         {printf_text("Every %d waves a wisp crosses one arm of the map at %.0f px/s. Enemies walk at %.0f–%.0f px/s "
                      "and a rush wave runs faster still, so it will not always be out in front. Catching it pays %d "
                      "+ %d × wave shards, %d at wave %d.",
                      b::RIFT_WISP_EVERY, b::RIFT_WISP_SPEED, rift_speed(b::RIFT_SPEED_FIRST),
                      rift_speed(b::RIFT_SPEED_MAX), b::RIFT_WISP_BASE, b::RIFT_WISP_PER_WAVE,
                      b::rift_wisp_value(SAMPLE_WAVE), SAMPLE_WAVE),
          "Both grow with depth, so one late cache is worth many early ones: they are what lets a deep run afford "
          "epic boons."}},
    });
}

std::string overcharge_page() {
    // The example tower's full spending, also printed in the sentence so that a reader can follow
    // the percentage.
    const int spent = maxed_sniper_cost();
    // The share is rounded first and then raised to the minimum. At a ratio of 0.1 and a minimum
    // of 25, spending 400 costs 40, while spending 100 would come to 10 and costs 25.
    const int cost = std::max(b::RIFT_OVERCHARGE_MIN_COST, b::nearest_int(spent * b::RIFT_OVERCHARGE_COST_RATIO));
    // The bold tags are written straight into the two timing lines since they wrap only part of a
    // sentence. The closing advice that the dark spell outlasts the surge is fixed text: it holds
    // only while RIFT_OVERCHARGE_DOWNTIME is greater than RIFT_OVERCHARGE_SECONDS.
    return page_of({
        {"BURN A TOWER HOT",
         {printf_text("Any built tower in the Maelstrom can be overcharged. It costs %.0f%% of what you paid to build "
                      "and upgrade it, never less than %d shards — a maxed sniper at %d gold spent runs about %d "
                      "shards.",
                      b::RIFT_OVERCHARGE_COST_RATIO * 100.0, b::RIFT_OVERCHARGE_MIN_COST, spent, cost),
          printf_text("Fires at [b]%.0f× rate[/b] for [b]%.0f seconds[/b].", b::RIFT_OVERCHARGE_RATE,
                      b::RIFT_OVERCHARGE_SECONDS),
          printf_text("Then goes dark for [b]%.0f seconds[/b] and cannot shoot at all.", b::RIFT_OVERCHARGE_DOWNTIME),
          "The dark spell is longer than the surge, so a tower left on auto spends more of a wave silent than firing "
          "fast. Keep overcharge for the wave that would otherwise break you."}},
        {"THE ROSTER",
         {"The column at the right edge lists every built tower in plot order. Tap a tile to select its tower; PICK A "
          "GROUP marks several, SURGE overcharges every cooled tower you can afford at once, and AUTO lets them do it "
          "themselves. A tile's bottom bar shows its tower's state: teal ready, dark teal too poor, amber surging, "
          "grey cooling. Campaign stages have no roster and no overcharge."}},
    });
}

}  // namespace

// Words the bands as one sentence fragment. Bands (rank 2, last stage 5) and (rank 3, last stage
// 10) give "rank 2 through stage 5, rank 3 through stage 10", then all tiers from stage 11. They
// must be in rising order of stage, because the last band decides where the cap ends.
std::string rank_cap_text(std::span<const b::RankBand> bands) {
    std::vector<std::string> items;
    for (const b::RankBand& band : bands)
        items.push_back(printf_text("rank %d through stage %d", band.rank, band.last_level));
    // With no bands the last stage counts as 0, so the text says that all tiers are open from
    // stage 1.
    items.push_back(printf_text("all %d from stage %d", BasicTower::MAX_UPGRADE_LEVEL,
                                (bands.empty() ? 0 : bands.back().last_level) + 1));
    return join(items, ", ");
}

// The frost values before attunement, read from a default-built bolt so that the page follows the
// projectile's own defaults.
FrostBaseline campaign_frost() {
    const FrostProjectile bolt;
    // The bolt stores the share of speed that is left, so a slow_factor of 0.6 becomes a slow of
    // 40 percent. The values are given by position: percentage, seconds, radius, then freeze time,
    // which belongs to the enemy and not to the bolt.
    return {(1.0 - bolt.slow_factor) * 100.0, bolt.slow_duration, bolt.chill_radius, BasicEnemy::FROST_FREEZE_SECONDS};
}

// The same block as on the Maelstrom page, but without a skill service, so towers are named from
// their ids.
std::string attunement_text(std::span<const b::RuleEffect> rules, const FrostBaseline& frost) {
    return attunement_of(rules, frost, ChronicleSources{});
}

// One line for each supply, in the order of the shop's table.
std::string supply_price_list() {
    std::vector<std::string> lines;
    // An item that names no currency is priced in gold.
    for (const shop::ShopItem& item : shop::SHOP_ITEMS)
        lines.push_back(printf_text("%s — %d %s", safe(item.name).c_str(), item.cost,
                                    safe(item.currency.empty() ? std::string_view("gold") : item.currency).c_str()));
    return join(lines, "\n");
}

// One line for each mutation, its name and its blurb, in table order. Both pass through safe
// before they join the mark-up.
std::string mutation_list() {
    std::vector<std::string> lines;
    for (const rift_mutation_data::Mutation& m : rift_mutation_data::MUTATIONS())
        lines.push_back(safe(m.name) + " — " + safe(m.blurb));
    return join(lines, "\n");
}

// The diamonds from unlocking every achievement once.
int free_diamonds() {
    const int count = static_cast<int>(AchievementManager::ACHIEVEMENTS().size());
    // The division has to come first, since only full milestones pay. With 23 achievements, one
    // milestone every 5 and 20 diamonds each, 23 / 5 is 4 and the result is 80; multiplying first
    // would give 92.
    return count / AchievementManager::REWARD_INTERVAL * AchievementManager::DIAMONDS_PER_MILESTONE;
}

// Build price plus every upgrade up to the top tier. With a build price of 100, upgrade costs of
// 50, 80 and 120 and five tiers, it is 100 + 50 + 80 + 120 + 120 = 470.
int maxed_sniper_cost() {
    int top = 0;
    // The tower is chosen by price, as the default option that costs the most to build, not by its
    // id.
    for (const TowerOption& option : Battle::default_tower_options()) top = std::max(top, option.cost);
    // Index of the last listed upgrade cost, used below to keep the lookup inside the array.
    constexpr int last = static_cast<int>(std::size(BasicTower::UPGRADE_COSTS)) - 1;
    // A built tower already has tier 1, so five tiers take four upgrades, steps 0 to 3. When there
    // are more steps than listed costs, the last cost is charged again.
    for (int step = 0; step <= BasicTower::MAX_UPGRADE_LEVEL - 2; ++step)
        top += BasicTower::UPGRADE_COSTS[std::min(step, last)];
    return top;
}

// Picks the page by exact name. The names must match FIELDCRAFT_TOPICS and MAELSTROM_TOPICS letter
// for letter, so renaming a topic there means renaming it here. Only the campaign page reads the
// stage facts, and only it and the waves page read the stage number.
std::string guide_page(std::string_view name, int stage, const std::optional<StageFacts>& stage_info,
                       const ChronicleSources& from) {
    if (name == "Campaign & stars") return campaign_page(stage, stage_info, from);
    if (name == "Gold & rebuilding") return gold_page();
    if (name == "Waves & scaling") return waves_page(stage);
    if (name == "Slows & freezing") return slows_page();
    if (name == "Diamonds & supplies") return diamonds_page(from);
    if (name == "The Maelstrom") return maelstrom_page(from);
    if (name == "Shards & depth") return shards_page();
    if (name == "Boons") return boons_page();
    if (name == "Mutations") return mutations_page();
    if (name == "Caches & wisps") return pickups_page();
    if (name == "Overcharge") return overcharge_page();
    // An unknown name is logged and gives an empty page, so a mismatch shows up in the log without
    // stopping the chronicle.
    spdlog::warn("Chronicle: no guide page is named \"{}\".", name);
    return {};
}

}  // namespace game::encyclopedia_guides
