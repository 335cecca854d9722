// Who sits where at the campfire, which way they look, and the footer's line.
#include <gtest/gtest.h>

#include <set>

#include "game/camp/campfire_guests.h"

using namespace game::campfire;

namespace {

// Seats the first `count` companions of the table as if only they had been met. A guest is
// recognised by address, so this relies on seat_guests() passing the table's own rows and not
// copies. The count must not exceed the table's ten rows.
std::vector<Placement> seat_first(int count) {
    return seat_guests([count](const Guest& g) {
        for (int i = 0; i < count; ++i)
            if (&guests()[static_cast<std::size_t>(i)] == &g) return true;
        return false;
    });
}

TEST(CampfireSeating, CompanionsFillTheSeatsInMeetingOrderAndFaceTheFire) {
    const auto alone = seat_first(1);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].guest->name, "Rowan Thorn");
    EXPECT_EQ(alone[0].seat.foot, (engine::Vec2{650, 925}));
    EXPECT_DOUBLE_EQ(alone[0].seat.scale, 1.0);
    EXPECT_FALSE(mirrored(alone[0])) << "left of the fire, looking right: already faces it";
    EXPECT_TRUE(fire_on_right(alone[0]));

    const auto two = seat_first(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].guest->name, "Silas Reed");
    EXPECT_EQ(two[1].seat.foot, (engine::Vec2{1270, 925}));
    EXPECT_FALSE(mirrored(two[1])) << "right of the fire, looking left: already faces it";
    EXPECT_FALSE(fire_on_right(two[1]));

    // Every figure ends up looking toward the fire, whichever way its picture looks.
    const auto all = seat_first(10);
    ASSERT_EQ(all.size(), 10u);
    for (const Placement& p : all) {
        // Mirroring flips the way a picture looks, so a figure ends up looking right when exactly
        // one of the two holds: drawn facing right, or mirrored.
        const bool looks_right = (p.guest->faces > 0) != mirrored(p);
        // Seats left of the fire need a figure looking right, and the others one looking left; 650
        // and 1270 lie on opposite sides.
        EXPECT_EQ(looks_right, p.seat.foot.x < FIRE.x) << p.guest->name;
    }
}

TEST(CampfireSeating, FartherRowsAreDrawnFirstAndASeatDependsOnlyOnWhoIsMet) {
    const auto all = seat_first(10);
    // The list is in drawing order: a greater y is nearer the viewer and must come later, to be
    // painted over those behind. Seats on the same row go by slot, which keeps the order fixed.
    for (std::size_t i = 1; i < all.size(); ++i) {
        EXPECT_LE(all[i - 1].seat.foot.y, all[i].seat.foot.y) << "back rows first";
        if (all[i - 1].seat.foot.y == all[i].seat.foot.y) {
            EXPECT_LT(all[i - 1].slot, all[i].slot);
        }
    }
    // Meeting only the third and the ninth companion seats them in the two front seats.
    const auto pair =
        seat_guests([](const Guest& g) { return g.art == "eira_frostward" || g.art == "vael_duskwatch"; });
    // These are the very seats the first two companions get in the test above, so a seat follows
    // from a guest's place among those met and not from the place in the whole table.
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0].seat.foot, (engine::Vec2{650, 925}));
    EXPECT_EQ(pair[1].seat.foot, (engine::Vec2{1270, 925}));
}

TEST(CampfireSeating, TablesAndLines) {
    EXPECT_EQ(guest_by_art("dorian_ashseal")->name, "Dorian Ashseal");
    EXPECT_EQ(guest_by_art("nobody"), nullptr);
    // Zones shared by two companions would collapse here and leave fewer than ten.
    std::set<int> zones;
    for (const Guest& g : guests()) zones.insert(g.zone());
    EXPECT_EQ(zones.size(), 10u) << "one companion per zone";
    EXPECT_EQ(guests()[0].zone(), 1);
    EXPECT_EQ(guest_by_art("caelan_dawnscar")->zone(), 10);

    EXPECT_EQ(group_name("garran_cinderwatch"), "GuestGarranCinderwatch");
    EXPECT_EQ(capitalised_words("goblin_scout"), "Goblin Scout");
    // Warmth is asked of a seat alone, whoever sits there: two seats share 0.7 and another gets
    // 0.5.
    EXPECT_DOUBLE_EQ(seat_warmth(seats()[1]), 0.7);
    EXPECT_DOUBLE_EQ(seat_warmth(seats()[3]), 0.7);
    EXPECT_DOUBLE_EQ(seat_warmth(seats()[4]), 0.5);

    // With nobody met the line is an invitation instead of a count. Once there are guests, a
    // carried favour replaces the prompt to choose a companion, while the count stays.
    EXPECT_EQ(footer_text("", 0), "The fire is waiting. Meet your first guide in Grimwood.");
    EXPECT_EQ(footer_text("", 3), "Choose a companion to talk  ·  3 gathered by the fire");
    EXPECT_EQ(footer_text("Captain's Mark", 2), "Carrying Captain's Mark  ·  2 gathered by the fire");

    // With the flag off the light is exactly 1 at whatever time is given. With it on, the value
    // stays in a narrow band, from 0.955 to 1.005, at each time sampled.
    EXPECT_DOUBLE_EQ(flicker(12.3, false), 1.0);
    for (double t : {0.0, 0.4, 7.7, 100.0}) {
        EXPECT_GE(flicker(t, true), 0.955);
        EXPECT_LE(flicker(t, true), 1.005);
    }
}

}  // namespace
