// What a tower reports to its card: the sale and surge prices from the gold standing in it, and
// the texts for the card and the encyclopedia (name, mastery, the Maelstrom's attunement).
#include "game/battle/tower_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/basic_tower.h"
#include "game/battle/tower_field.h"

using game::BasicTower;
using game::EffectEntry;
using game::TowerReport;
using tower_test::Field;

namespace {

// Answers true to the endless battle question, so a field given this asker is judged under that
// condition rather than as a plain level.
struct Asker : game::ModifierAsker {
    bool endless_battle() const override { return true; }
};

// The expected prices fit three quarters of the gold for a sale, 450 * 0.75 = 337.5 cut to 337,
// and 35% for a surge, 1520 * 0.35 = 532. For 50 gold, 35% would come to about 18, so the minimum
// of 60 applies instead.
TEST(TowerReportTest, SellsAndOverchargesAtTheirPrices) {
    Field f;
    BasicTower& basic = f.tower("basic_tower");
    EXPECT_EQ(TowerReport(basic).sell_value(50 + 400), 337);
    EXPECT_EQ(TowerReport(basic).overcharge_cost(50), 60) << "the floor, not 18";
    BasicTower& sniper = f.tower("sniper_tower");
    EXPECT_EQ(TowerReport(sniper).overcharge_cost(120 + 1400), 532);
}

TEST(TowerReportTest, TextsForTheCardAndTheEncyclopedia) {
    Field plain;
    BasicTower& b = plain.tower("basic_tower");
    EXPECT_EQ(b.tower_name(), "Basic Tower");
    EXPECT_EQ(TowerReport(b).attunement_text(), "");
    EXPECT_DOUBLE_EQ(TowerReport(b).attunement(), 1.0);
    EXPECT_EQ(TowerReport(b).mastery(), "Third archer: +1 arrow / volley at half damage");
    EXPECT_EQ(b.get_meta("sfx", "").get<std::string>(), "stone_light");

    // The field's modifiers are handed this object's address, so it has to outlive rift.
    static const Asker maelstrom;
    Field rift;
    // The text shows the gain over normal: a factor of 3.0 reads as (3.0 - 1) * 100 = +200%, while
    // attunement() gives the factor itself.
    rift.mods->set_rules({EffectEntry::factor("tower.basic_tower.damage", 3.0)}, "Attunement", &maelstrom);
    BasicTower& r = rift.tower("basic_tower");
    EXPECT_EQ(TowerReport(r).attunement_text(), "+200% damage");
    EXPECT_DOUBLE_EQ(TowerReport(r).attunement(), 3.0);

    struct FreezeCase {
        double mult;
        std::string text;
    };
    // The base freeze is 2 seconds, so 1.25 gives 2.5s, and a whole number prints without a
    // decimal. A factor of zero swaps the whole sentence. Each case has its own field, so the
    // boons do not add up.
    for (const FreezeCase& c : std::vector<FreezeCase>{{1.0, "2 hits: freeze 2s, switch targets"},
                                                       {1.25, "2 hits: freeze 2.5s, switch targets"},
                                                       {0.0, "Freeze sealed in the Maelstrom"}}) {
        Field f;
        f.boon({EffectEntry::factor("special.freeze_seconds", c.mult)});
        EXPECT_EQ(TowerReport(f.tower("frost_tower")).mastery(), c.text) << c.mult;
    }
}

}  // namespace
