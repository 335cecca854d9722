// The floating hit numbers: their text and size, their rise and fade, and the cap of 48
// alive at once in a tree with the 49th dropped.
#include "game/battle/damage_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/battle/tower_field.h"
#include "game/services/battle_effects.h"

using game::DamageNumber;

namespace {

// Pins down the hit numbers' text, size, motion and limit. Most tests build a tower_test::Field,
// add a source node, run it once with no time passing, and then call DamageNumber::pop on the
// source. The count of living numbers belongs to the battle effects of that field's library, so
// separate fields do not affect each other. Time moves only through run, which lets the tests
// place a number at an exact point of its life.
struct TextCase {
    double amount;
    std::string text;
    int size;
};

TEST(DamageNumberTest, TextAndSizeByAmount) {
    // Size follows the raw amount while the text is rounded: 4.96 reads "5" but gets 32, where a
    // true 5 gets 33. Small whole results drop their decimal, so 7.04 is "7", yet shortened ones
    // keep it, as in "3.0B". From 20 upward the listed sizes stay at 46.
    const std::vector<TextCase> cases{{5, "5", 33},      {4.96, "5", 32},  {4.5, "4.5", 32},   {10, "10", 37},
                                      {20, "20", 46},    {35, "35", 46},   {1234, "1.2k", 46}, {2500000, "2.5M", 46},
                                      {3e9, "3.0B", 46}, {0.3, "0.3", 28}, {7.04, "7", 34}};
    for (const TextCase& c : cases) {
        EXPECT_EQ(DamageNumber::text_for(c.amount), c.text) << c.amount;
        EXPECT_EQ(DamageNumber::font_size_for(c.amount), c.size) << c.amount;
    }
    EXPECT_EQ(DamageNumber::text_for(1e9), "1.0B");
}

TEST(DamageNumberTest, AtMostFortyEightAliveAndTheNextOneShowsOnceOneEnds) {
    tower_test::Field f;
    auto& source = f.scene->add_child<engine::Node2D>("Source");
    f.run(0.0);
    game::BattleEffects& effects = f.library->battle_effects();
    ASSERT_EQ(effects.damage_number_count(), 0u);
    // A zero amount or a null source gives no number, and neither may use up one of the 48 places.
    EXPECT_EQ(DamageNumber::pop(&source, {0, 0}, 0.0), nullptr);
    EXPECT_EQ(DamageNumber::pop(nullptr, {0, 0}, 5.0), nullptr);
    std::vector<DamageNumber*> made;
    // The pops are 0.01 s apart, so their ages differ: after the loop the first is 0.48 s old and
    // the last 0.01 s.
    for (int i = 0; i < 48; ++i) {
        made.push_back(DamageNumber::pop(&source, {10, 100}, 5.0));
        ASSERT_NE(made.back(), nullptr);
        f.run(0.01);
    }
    EXPECT_EQ(effects.damage_number_count(), 48u);
    EXPECT_EQ(DamageNumber::pop(&source, {0, 0}, 5.0), nullptr) << "the 49th is dropped";
    EXPECT_EQ(made.front()->name(), "DamageNumber");
    EXPECT_EQ(made.front()->z_index(), 100);
    // A number lives 0.85 s. The first is now 0.855 s old and gone, while the second, at 0.845 s,
    // is still alive, so exactly one place opens.
    f.run(0.375);  // the first ends (it is 0.48 s old)
    EXPECT_EQ(effects.damage_number_count(), 47u);
    EXPECT_NE(DamageNumber::pop(&source, {0, 0}, 5.0), nullptr);
    ASSERT_EQ(effects.damage_number_count(), 48u);
    // Holding the returned pointer keeps the node alive, which shows that leaving the tree, not
    // being destroyed, lowers the count.
    const std::unique_ptr<engine::Node> taken_out = made.back()->parent()->remove_child(*made.back());
    EXPECT_EQ(effects.damage_number_count(), 47u) << "a number taken out of the tree no longer counts";
    f.run(1.0, 2);
    EXPECT_EQ(effects.damage_number_count(), 0u);
}

TEST(DamageNumberTest, EachTreeCountsItsOwnNumbersAndATreeWithoutTheLibraryShowsNone) {
    tower_test::Field full;
    tower_test::Field other;
    auto& a = full.scene->add_child<engine::Node2D>("Source");
    auto& b = other.scene->add_child<engine::Node2D>("Source");
    full.run(0.0);
    other.run(0.0);
    for (int i = 0; i < 48; ++i) ASSERT_NE(DamageNumber::pop(&a, {0, 0}, 5.0), nullptr);
    EXPECT_EQ(DamageNumber::pop(&a, {0, 0}, 5.0), nullptr);
    EXPECT_NE(DamageNumber::pop(&b, {0, 0}, 5.0), nullptr) << "a full battle elsewhere leaves this one room";
    EXPECT_EQ(other.library->battle_effects().damage_number_count(), 1u);

    // This tree has a scene and a source but no library, so there are no battle effects to count
    // in and pop returns null.
    engine::SceneTree bare;
    bare.set_current_scene(std::make_unique<engine::Node2D>("Battle"));
    auto& c = bare.current_scene()->add_child<engine::Node2D>("Source");
    bare.step(0.0);
    EXPECT_EQ(DamageNumber::pop(&c, {0, 0}, 5.0), nullptr);
}

TEST(DamageNumberTest, TheDriftRepeatsForASeed) {
    auto drifts = [](std::uint64_t seed) {
        tower_test::Field f;
        // Seeded before the first pop, so all six drifts come from the known sequence. They are
        // copied out as plain numbers because the field and its nodes end with the call.
        f.library->battle_effects().drift_random().set_seed(seed);
        auto& source = f.scene->add_child<engine::Node2D>("Source");
        f.run(0.0);
        std::vector<double> out;
        for (int i = 0; i < 6; ++i) out.push_back(DamageNumber::pop(&source, {0, 0}, 5.0)->drift());
        return out;
    };
    const std::vector<double> first = drifts(11);
    EXPECT_EQ(drifts(11), first);
    EXPECT_NE(drifts(12), first);
    for (double d : first) EXPECT_LE(std::abs(d), DamageNumber::DRIFT);
}

TEST(DamageNumberTest, RisesDriftsAndFadesOverItsLife) {
    tower_test::Field f;
    auto& source = f.scene->add_child<engine::Node2D>("Source");
    f.run(0.0);
    DamageNumber* n = DamageNumber::pop(&source, {100, 200}, 12.0, DamageNumber::Kind::Frost);
    ASSERT_NE(n, nullptr);
    // The number starts 46 above the given point: 200 less 46 is 154.
    EXPECT_EQ(n->position(), (engine::Vec2{100, 154}));
    EXPECT_EQ(n->color(), (engine::Color{0.62, 0.86, 1.0}));
    EXPECT_LE(std::abs(n->drift()), 22.0);
    f.run(0.425);  // half its life: eased 0.75, still at full opacity
    // The rise slows down: at t = 0.5 it has covered 1 - 0.5 * 0.5 = 0.75 of its 62, which puts y
    // at 107.5. The sideways drift is linear and stands at half.
    EXPECT_NEAR(n->position().y, 154 - 62 * 0.75, 1e-6);
    EXPECT_NEAR(n->position().x, 100 + n->drift() * 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(n->opacity(), 1.0);
    EXPECT_NEAR(n->scale().x, 1.0, 1e-9) << "the pop has settled";
    f.run(0.2125);  // t = 0.75: halfway through the fade
    // Fading starts at t = 0.55 and takes the remaining 0.45, so at 0.75 the opacity is 1 - 0.2 /
    // 0.45, about 0.56.
    EXPECT_NEAR(n->opacity(), 1.0 - 0.2 / 0.45, 1e-6);
}

}  // namespace
