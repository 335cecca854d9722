// The looks of the creature kinds: the bag of six, its seeded repeat, and the lookups of
// names, materials and equipment.
#include "game/services/mob_variations.h"

#include <gtest/gtest.h>

#include <set>

#include "game/battle/battle_fixture.h"
#include "game/data/mob_palettes.h"

using game::MobVariations;

namespace {

// Looks come back in the order drawn. The draws use up the kind's bag, so a second call goes on
// where the first stopped.
std::vector<int> draws(MobVariations& looks, const std::string& kind, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(looks.next_variant(kind));
    return out;
}

TEST(MobVariationsTest, EachRunOfSixShowsEveryLookOnce) {
    battle_test::Battle b;
    MobVariations& mv = b.library->looks();
    // The seed keeps the EXPECT_NE below repeatable: two independent orders of six agree about
    // once in 720 times, so without it the test could fail by chance.
    mv.random().set_seed(7);
    const std::vector<int> first = draws(mv, "wraith", 6);
    const std::vector<int> second = draws(mv, "wraith", 6);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 6u);
    EXPECT_EQ(std::set<int>(second.begin(), second.end()).size(), 6u);
    EXPECT_NE(first, second) << "the seventh starts a new random order";
    // Bags are per kind: another kind's draws do not disturb this one's run.
    mv.reset();
    mv.random().set_seed(7);
    const std::vector<int> some = draws(mv, "wraith", 3);
    // The wraith bag is half used at this point. If these four draws took from it, the last three
    // wraith draws could not complete the six looks.
    draws(mv, "orc_brute", 4);
    const std::vector<int> rest = draws(mv, "wraith", 3);
    std::set<int> run(some.begin(), some.end());
    run.insert(rest.begin(), rest.end());
    EXPECT_EQ(run.size(), 6u);
}

TEST(MobVariationsTest, TheSameSeedRepeatsTheSameLooks) {
    battle_test::Battle b;
    MobVariations& mv = b.library->looks();
    mv.random().set_seed(1234);
    // Eighteen draws are three whole bags, so the comparison covers the refills as well as the
    // first order.
    const std::vector<int> once = draws(mv, "goblin_scout", 18);
    // A saved run restores the generator's state and the bags start afresh from it.
    mv.reset();
    mv.random().set_seed(1234);
    EXPECT_EQ(draws(mv, "goblin_scout", 18), once);
    // An unknown kind gets look 0, the number that variant_name calls "Original".
    EXPECT_EQ(mv.next_variant("no_such_kind"), 0);

    // Two libraries with one seed (two runs of the game) show the same looks.
    battle_test::Battle other;
    other.library->looks().random().set_seed(1234);
    EXPECT_EQ(draws(other.library->looks(), "goblin_scout", 18), once);
}

TEST(MobVariationsTest, NamesMaterialsAndEquipment) {
    battle_test::Battle b;
    MobVariations& mv = b.library->looks();
    EXPECT_EQ(MobVariations::variant_name("swamp_slime", 2), "Amber");
    EXPECT_EQ(MobVariations::variant_name("ice_imp", 5), "Deep Ice");
    // Named looks run from 1 to 5. The 0, a number past the end and a kind with no looks of its
    // own share this one name instead of failing.
    EXPECT_EQ(MobVariations::variant_name("swamp_slime", 0), "Original");
    EXPECT_EQ(MobVariations::variant_name("swamp_slime", 6), "Original");
    EXPECT_EQ(MobVariations::variant_name("boss", 1), "Original");
    EXPECT_EQ(MobVariations::key("swamp_slime", 2), "swamp_slime_2");

    const engine::MaterialPtr m = mv.material_for("swamp_slime", 2);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, mv.material_for("swamp_slime", 2)) << "loaded once and shared";
    // Null stands for no recolour, and it comes back in the same three cases that are named
    // "Original" above.
    EXPECT_EQ(mv.material_for("swamp_slime", 0), nullptr);
    EXPECT_EQ(mv.material_for("swamp_slime", 6), nullptr);
    EXPECT_EQ(mv.material_for("boss", 1), nullptr);

    const auto frames = b.creature_frames("swamp_slime");
    EXPECT_EQ(mv.frames_for("swamp_slime", 2, frames), frames) << "no equipment: a recolour of the skin";
    // The original look and a number outside the range also give back the frames that were passed
    // in.
    EXPECT_EQ(mv.frames_for("swamp_slime", 0, frames), frames);
    EXPECT_EQ(mv.frames_for("swamp_slime", 9, frames), frames);
}

// Every variant's packaged material uses the palette shader with the table's colour.
TEST(MobVariationsTest, EveryPackagedMaterialCarriesItsColour) {
    battle_test::Battle b;
    MobVariations& mv = b.library->looks();
    int count = 0;
    for (const auto& row : game::mob_palettes::PALETTES)
        for (int v = 1; v <= 5; ++v) {
            // The assertions stop the test at the first material or shader that is missing, since
            // the lines after them go through these pointers.
            const engine::MaterialPtr m = mv.material_for(row.id, v);
            ASSERT_NE(m, nullptr) << MobVariations::key(row.id, v);
            ASSERT_NE(m->shader(), nullptr) << MobVariations::key(row.id, v);
            EXPECT_NE(m->shader()->uniform("palette_color"), nullptr);
            EXPECT_NE(m->shader()->uniform("palette_strength"), nullptr);
            const auto c = m->get("palette_color");
            // The parameter may be absent or hold another type, so both are ruled out first;
            // std::get would throw on a wrong type.
            ASSERT_TRUE(c && std::holds_alternative<engine::Color>(*c)) << MobVariations::key(row.id, v);
            EXPECT_TRUE(
                std::get<engine::Color>(*c).is_equal_approx(*game::mob_palettes::variant_color(row.id, v), 1e-6))
                << MobVariations::key(row.id, v);
            EXPECT_GT(m->get_float("palette_strength"), 0.0);
            ++count;
        }
    // Five looks for each of 18 kinds. The fixed total makes the test fail when the table loses or
    // gains a row, which the loop alone would not notice.
    EXPECT_EQ(count, 90);
}

}  // namespace
