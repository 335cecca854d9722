/*
 * Exercises the shop's purse, supplies, achievement rewards and voice lines, and how they are read
 * from and written to the profile's JSON file. Most tests write a file, load it through a real
 * ShopManager, act on it and compare three things: the state in memory, the file on disk and the
 * signals announced. Changes to diamonds and supplies are expected to be saved before they are
 * announced and undone when the save fails, while the voice markers keep their change and log the
 * failure. Reloading the same shop plays the part of a restart or a profile switch.
 */
#include "game/services/shop_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_player.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/json_store.h"
#include "game/app/runtime_setup.h"
#include "game/services/profile_manager.h"
#include "support/store_files.h"
#include "support/temp_dir.h"

using namespace game;
using nlohmann::json;

namespace {

// Everything the wallet announced, in order.
struct Announcements {
    std::vector<std::string> events;
    // The handlers write into this object through its address, so it has to stay in place as long
    // as the shop may emit. One shared list, rather than one per signal, lets a test check the
    // order between signals.
    void listen(ShopManager& shop) {
        shop.diamonds_changed.connect([this](long long d) { events.push_back("diamonds " + std::to_string(d)); });
        shop.inventory_changed.connect([this] { events.push_back("inventory"); });
        shop.item_purchased.connect([this](std::string id) { events.push_back("purchased " + id); });
    }
};

// Gives each test its own folder, profiles and tree, with a shop that has plain features and no
// provider installed by the fixture.
class ShopManagerTest : public ::testing::Test {
protected:
    ShopManager& start() {
        ShopManager& s = tree.root().add_child<ShopManager>(profiles, dir, ShopFeatures{});
        // The count is read from the member at each question, so a test can earn more achievements
        // later by changing unlocked.
        s.set_unlocked_achievements([this] { return unlocked; });
        s.load_game();
        // Listening begins after the first load, so the list holds what follows it.
        said.listen(s);
        return s;
    }
    // Replaces the whole file. Keys left out are truly absent, which is how the tests imitate
    // older files.
    void write(const json& j) { ASSERT_TRUE(dir.write_atomic("shop_data.json", j.dump())); }
    json file() { return test_support::read_store_file(dir, "shop_data.json"); }
    void break_saves() { ASSERT_TRUE(test_support::block_writes(dir, "shop_data.json")); }

    // The folder is declared first and the tree after the services, so on destruction the shop
    // goes before what it refers to.
    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    ProfileManager profiles{dir};
    engine::SceneTree tree;
    int unlocked = 0;
    Announcements said;
};

TEST_F(ShopManagerTest, NewProfileGetsOneFreeNuclearBombOnce) {
    ShopManager& shop = start();
    EXPECT_EQ(shop.owned_count("nuclear_bomb"), 1);
    EXPECT_EQ(file()["free_nuke_granted"], true);
    // The gift is saved as part of loading, with its marker, so it does not depend on a later
    // save.
    EXPECT_EQ(file()["owned"], json({{"nuclear_bomb", 1}}));
    EXPECT_FALSE(shop.state.shop_intro_played) << "a new profile hears the one-time lines";
    EXPECT_FALSE(shop.state.shop_farewell_played);
    EXPECT_TRUE(said.events.empty()) << "loading announces nothing";

    ASSERT_TRUE(shop.consume("nuclear_bomb"));
    // The marker on disk, not the count of bombs, decides about the gift; a player who has used
    // the bomb does not get another.
    shop.load_game();
    EXPECT_EQ(shop.owned_count("nuclear_bomb"), 0) << "no second gift";

    // A file from before the gift gets it once; a file from before the voice markers skips the one-time lines.
    write({{"diamonds", 10}});
    shop.load_game();
    // Without the gift marker the file counts as not yet gifted. The voice markers go the other
    // way: absent from an existing file they read as true, while a profile with no file starts
    // with false.
    EXPECT_EQ(shop.owned_count("nuclear_bomb"), 1);
    EXPECT_TRUE(shop.state.shop_intro_played);
    EXPECT_TRUE(shop.state.shop_farewell_played);
    // The file was written with one key; giving the gift saved the full state back.
    EXPECT_EQ(file().size(), 12u) << "the file holds exactly the twelve keys";
}

TEST_F(ShopManagerTest, LoadingTakesEachKeyOnItsOwn) {
    const std::string code = "0123456789abcdef0123456789ABCDEF";
    // Good and bad values stand side by side, so a bad one that spoiled its neighbours would show.
    write({{"diamonds", -40},
           {"achievement_milestones_paid", 1},
           {"claimed_achievement_milestones", {0, 2, 2, -1, "3", 4, 3.0}},
           {"owned", {{"freeze", -3}, {"dynamite", 2}, {"old_supply", 4}, {"area_freeze", "x"}}},
           {"free_nuke_granted", true},
           {"shop_opener_index", -2},
           {"shop_farewell_index", 7},
           {"pending_purchase", {{"token", code}, {"pack", "diamonds_2500"}, {"started", 1700000000}}},
           {"claimed_tokens", {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 12, "short", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"}},
           {"revoked_tokens", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}});
    ShopManager& shop = start();
    const ShopState& s = shop.state;
    EXPECT_EQ(s.diamonds, 0);
    // 0 and -1 are below the first milestone, the second 2 is a duplicate and "3" is text, so they
    // are dropped. 3.0 is a whole number and is taken as 3, and the order of the file is kept.
    EXPECT_EQ(s.claimed_achievement_milestones, (std::vector<int>{2, 4, 3}));
    // Milestone 1 is not in the list; it counts because the separate paid number is 1.
    EXPECT_TRUE(shop.is_achievement_reward_claimed(1)) << "milestones up to the paid number count as claimed";
    EXPECT_FALSE(shop.is_achievement_reward_claimed(5));
    EXPECT_EQ(shop.owned_count("freeze"), 0);
    EXPECT_EQ(shop.owned_count("dynamite"), 2);
    EXPECT_EQ(shop.owned_count("old_supply"), 4) << "ids outside the table are kept";
    EXPECT_EQ(shop.owned_count("area_freeze"), 0);
    EXPECT_EQ(shop.owned_count("nuclear_bomb"), 0) << "the gift was given before";
    EXPECT_EQ(s.shop_opener_index, 0);
    // The stored 7 is wrapped over the three farewell clips: 7 % 3 = 1.
    EXPECT_EQ(s.shop_farewell_index, 1);
    ASSERT_TRUE(s.pending_purchase.has_value());
    // Codes are brought to lower case when read, so later comparisons need not care about case.
    EXPECT_EQ(s.pending_purchase->token, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(s.pending_purchase->pack, "diamonds_2500");
    EXPECT_EQ(s.pending_purchase->started, 1700000000);
    EXPECT_EQ(s.claimed_tokens, (std::vector<std::string>{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}))
        << "only codes of the order-code form are kept";
    // The text would be a valid code, but it is not inside a list, so it is ignored.
    EXPECT_TRUE(s.revoked_tokens.empty());

    // A token of 31 digits, one with a letter outside hex, a number instead of text, and a list
    // instead of an object: each reads as no order.
    for (const json& order :
         {json({{"token", "0123456789abcdef0123456789abcde"}}), json({{"token", "0123456789abcdef0123456789abcdeg"}}),
          json({{"token", 12}}), json::array()}) {
        // The gift marker is set in these files so that the free bomb does not come into play.
        write({{"free_nuke_granted", true}, {"pending_purchase", order}});
        shop.load_game();
        EXPECT_FALSE(shop.has_pending_purchase()) << order.dump();
    }
}

TEST_F(ShopManagerTest, NumbersInTheFileAreCutAndHeldInTheirRange) {
    struct Case {
        const char* key;
        json stored;
        long long expected;
    };
    // Picks the field a row is about; the last return stands for shop_farewell_index.
    const auto value = [](const ShopState& s, std::string_view key) -> long long {
        if (key == "diamonds") return s.diamonds;
        if (key == "achievement_milestones_paid") return s.achievement_milestones_paid;
        if (key == "shop_opener_index") return s.shop_opener_index;
        return s.shop_farewell_index;
    };
    // Fractions are cut toward zero, and text, true and null count as 0 instead of being
    // converted. Numbers too big for the field are held at its top, which must happen before the
    // conversion because C++ does not define casting 1e300 to an integer. The farewell index is
    // cut, held, then wrapped: 5.5 becomes 5, and 5 % 3 = 2. The opener index is not wrapped on
    // loading, as the number of clips is given only when one is taken.
    const Case cases[] = {
        {"diamonds", 12.9, 12},
        {"diamonds", -0.5, 0},
        {"diamonds", json::parse("18446744073709551615"), 1'000'000'000'000'000LL},
        {"diamonds", 1e300, 1'000'000'000'000'000LL},
        {"diamonds", "500", 0},
        {"diamonds", true, 0},
        {"achievement_milestones_paid", 3.99, 3},
        {"achievement_milestones_paid", 1e12, 2147483647},
        {"achievement_milestones_paid", nullptr, 0},
        {"shop_opener_index", 4.5, 4},
        {"shop_farewell_index", 5.5, 2},
        {"shop_farewell_index", 1e12, 2147483647 % 3},
    };
    ShopManager& shop = start();
    for (const Case& c : cases) {
        write({{"free_nuke_granted", true}, {c.key, c.stored}});
        shop.load_game();
        EXPECT_EQ(value(shop.state, c.key), c.expected) << c.key << " = " << c.stored.dump();
    }
}

TEST_F(ShopManagerTest, DamagedFileIsKeptAsideAndGivesNoGift) {
    // Valid JSON up to the point where it breaks off, with both closing braces missing, like a
    // file whose writing was interrupted.
    const std::string garbage = R"({"diamonds": 90000, "owned": {"freeze": 3)";
    ASSERT_TRUE(dir.write_atomic("shop_data.json", garbage));
    // Capturing must begin before start(), since the message comes from the load.
    engine::log::Capture log;
    ShopManager& shop = start();
    EXPECT_EQ(shop.diamonds(), 0);
    EXPECT_EQ(shop.owned_count("nuclear_bomb"), 0) << "the damaged file may have had its gift already";
    EXPECT_EQ(dir.read("shop_data.json.bad"), garbage);
    EXPECT_EQ(log.count("ShopManager: shop_data.json could not be read"), 1u);

    // Exactly the price of one dynamite, so the purchase goes through and saves.
    shop.state.diamonds = 50;
    ASSERT_TRUE(shop.purchase("dynamite"));
    EXPECT_EQ(dir.read("shop_data.json.bad"), garbage) << "the save replaces the file, not the copy";
    // The withheld gift is recorded as not given, which is what lets the next load hand it over.
    EXPECT_EQ(file()["free_nuke_granted"], false);
    shop.load_game();
    EXPECT_EQ(shop.owned_count("nuclear_bomb"), 1) << "the load after a good save gives the gift";
}

TEST_F(ShopManagerTest, SupplyPurchaseNeedsTheWholeCost) {
    ShopManager& shop = start();
    // One diamond short of the price of 350.
    shop.state.diamonds = 349;
    ASSERT_TRUE(shop.save_game());
    // The raw text is compared, so even a save that rewrote other values would be noticed.
    const auto before = dir.read("shop_data.json");
    EXPECT_FALSE(shop.can_afford("emergency_health"));
    EXPECT_FALSE(shop.purchase("emergency_health"));
    EXPECT_FALSE(shop.purchase("no_such_supply"));
    EXPECT_EQ(dir.read("shop_data.json"), before) << "a refused purchase saves nothing";
    EXPECT_TRUE(said.events.empty());

    shop.state.diamonds = 350;
    ASSERT_TRUE(shop.purchase("emergency_health"));
    EXPECT_EQ(shop.diamonds(), 0);
    EXPECT_EQ(shop.owned_count("emergency_health"), 1);
    // The balance is announced before the inventory, and the purchase itself comes last, so a
    // listener to the purchase finds both already announced.
    EXPECT_EQ(said.events, (std::vector<std::string>{"diamonds 0", "inventory", "purchased emergency_health"}));
    EXPECT_EQ(file()["diamonds"], 0);
    EXPECT_EQ(file()["owned"]["emergency_health"], 1);

    // Enough for two at 50 each.
    shop.state.diamonds = 100;
    ASSERT_TRUE(shop.purchase("dynamite"));
    ASSERT_TRUE(shop.purchase("dynamite")) << "supplies may be bought again while one is owned";
    EXPECT_EQ(shop.owned_count("dynamite"), 2);

    ASSERT_TRUE(shop.consume("emergency_health"));
    EXPECT_EQ(shop.owned_count("emergency_health"), 0);
    EXPECT_FALSE(shop.is_owned("emergency_health"));
    // The last one used leaves a count of 0 under its key; the key is not removed.
    EXPECT_EQ(file()["owned"]["emergency_health"], 0);
    EXPECT_FALSE(shop.consume("emergency_health")) << "a battle cannot use more than the satchel holds";
    EXPECT_FALSE(shop.consume("old_supply"));
}

TEST_F(ShopManagerTest, CountsAtTheTopOfTheirRangeStayThere) {
    // The largest value of a 32-bit int. Adding one to it would overflow, which C++ leaves
    // undefined for signed numbers, so the shop has to stop before it.
    constexpr int TOP = 2147483647;
    // The free bomb lands on a satchel already full of them.
    write({{"owned", {{"nuclear_bomb", TOP}, {"dynamite", 1e12}}}, {"free_nuke_granted", false}, {"diamonds", 5000}});
    ShopManager& shop = start();
    EXPECT_EQ(shop.owned_count("nuclear_bomb"), TOP);
    EXPECT_EQ(file()["owned"]["nuclear_bomb"], TOP);
    EXPECT_EQ(file()["free_nuke_granted"], true) << "the gift is spent even when it had no room";

    // Buying one more cannot be delivered, so it is refused and costs nothing.
    EXPECT_EQ(shop.owned_count("dynamite"), TOP) << "clamped when read";
    // Taken after the load, which has already saved the gift marker and the clamped counts.
    const auto before = dir.read("shop_data.json");
    EXPECT_FALSE(shop.purchase("dynamite"));
    EXPECT_EQ(shop.diamonds(), 5000);
    EXPECT_EQ(shop.owned_count("dynamite"), TOP);
    EXPECT_EQ(dir.read("shop_data.json"), before);
    EXPECT_TRUE(said.events.empty());

    // Makes room for exactly one, so the purchase after it brings the count back to the top.
    ASSERT_TRUE(shop.consume("dynamite"));
    ASSERT_TRUE(shop.purchase("dynamite")) << "with room again it sells";
    EXPECT_EQ(shop.owned_count("dynamite"), TOP);
}

TEST_F(ShopManagerTest, FailedSaveUndoesTheChangeAndAnnouncesNothing) {
    // Five achievements make one milestone, so there is a reward to claim.
    unlocked = 5;
    ShopManager& shop = start();
    shop.state.diamonds = 400;
    ASSERT_TRUE(shop.save_game());
    break_saves();
    // A full copy of the state to compare with, taken after the last good save.
    const ShopState before = shop.state;

    // 400 diamonds cover the price of 350, the free bomb is in the satchel and milestone 1 is
    // earned. The failed save is thus what stops each of the three calls.
    EXPECT_FALSE(shop.purchase("emergency_health"));
    EXPECT_FALSE(shop.consume("nuclear_bomb"));
    EXPECT_EQ(shop.claim_achievement_reward(1), 0);
    EXPECT_EQ(shop.diamonds(), before.diamonds);
    EXPECT_EQ(shop.state.owned, before.owned);
    EXPECT_TRUE(shop.state.claimed_achievement_milestones.empty());
    // The milestone must remain open, or the player would lose the reward without having received
    // it.
    EXPECT_EQ(shop.available_achievement_rewards(), 1);
    EXPECT_TRUE(said.events.empty());

    // The voice markers keep their change and say why.
    engine::log::Capture log;
    shop.mark_shop_intro_played();
    // The clip to play is returned even though the save fails, and the index moves on in memory,
    // so the welcome still rotates during this session.
    EXPECT_EQ(shop.take_shop_opener_index(3), 0);
    shop.play_shop_farewell();
    EXPECT_TRUE(shop.state.shop_intro_played);
    EXPECT_EQ(shop.state.shop_opener_index, 1);
    EXPECT_TRUE(shop.state.shop_farewell_played);
    // The three messages are counted separately, so each marker has to log its own failure.
    EXPECT_EQ(log.count("ShopManager: Could not save the shop welcome marker."), 1u);
    EXPECT_EQ(log.count("ShopManager: Could not save the shop opener rotation."), 1u);
    EXPECT_EQ(log.count("ShopManager: Could not save the shop farewell rotation."), 1u);
}

TEST_F(ShopManagerTest, MilestonesPayOncePerFiveHonours) {
    unlocked = 14;
    ShopManager& shop = start();
    // 14 / 5 = 2 whole milestones; the four achievements left over pay nothing.
    EXPECT_EQ(shop.available_achievement_rewards(), 2);
    // Milestones can be claimed out of order. Number 1 stays available, which is why the count
    // below is still 1.
    EXPECT_EQ(shop.claim_achievement_reward(2), 25);
    EXPECT_EQ(shop.diamonds(), 25);
    EXPECT_EQ(said.events, (std::vector<std::string>{"diamonds 25"}));
    EXPECT_EQ(shop.claim_achievement_reward(2), 0) << "claimed already";
    EXPECT_EQ(shop.claim_achievement_reward(3), 0) << "not earned";
    // Milestones are numbered from 1.
    EXPECT_EQ(shop.claim_achievement_reward(0), 0);
    EXPECT_EQ(shop.available_achievement_rewards(), 1);
    EXPECT_EQ(file()["claimed_achievement_milestones"], json({2}));
    unlocked = 15;
    // The fifteenth achievement earns number 3, which joins the unclaimed number 1.
    EXPECT_EQ(shop.available_achievement_rewards(), 2);
    EXPECT_EQ(shop.claim_achievement_reward(3), 25);
}

TEST_F(ShopManagerTest, WelcomeRotation) {
    // An index beyond the clips, as if there had once been more of them.
    write({{"free_nuke_granted", true}, {"shop_opener_index", 5}});
    ShopManager& shop = start();
    // With three clips, 5 % 3 = 2 is played, and the next index (2 + 1) % 3 = 0 is saved.
    EXPECT_EQ(shop.take_shop_opener_index(3), 2);
    EXPECT_EQ(file()["shop_opener_index"], 0);
    const auto saved = dir.read("shop_data.json");
    // Zero clips has to be handled before the wrap, because a remainder by zero is undefined in
    // C++.
    EXPECT_EQ(shop.take_shop_opener_index(0), 0);
    EXPECT_EQ(dir.read("shop_data.json"), saved) << "no clips: nothing changes";
    EXPECT_EQ(shop.take_shop_opener_index(3), 0);
    EXPECT_EQ(shop.take_shop_opener_index(3), 1);
    shop.mark_shop_intro_played();
    EXPECT_EQ(file()["shop_intro_played"], true);
}

TEST_F(ShopManagerTest, FarewellPlaysThroughTheMixerInRotation) {
    engine::AudioServer mixer{bus_layout()};
    tree.set_context({.audio = &mixer});
    // The players let go of the mixer before it goes.
    struct Restore {
        engine::SceneTree& tree;
        // The tree belongs to the fixture and outlives the mixer, a local of this test. Declared
        // after the mixer, this object is destroyed before it, even when an ASSERT leaves the test
        // early.
        ~Restore() { tree.set_context({}); }
    } restore{tree};
    // The marker is written as false explicitly, because a file without it would count as having
    // heard the one-time line.
    write({{"free_nuke_granted", true}, {"shop_farewell_played", false}});
    ShopManager& shop = start();
    std::vector<std::string> asked;
    std::set<std::string> missing;
    shop.set_voice_source([&](std::string_view clip) -> std::optional<engine::AudioStream> {
        // The name is noted before the missing check, so the list shows what the shop asked for
        // and not just what it got.
        asked.emplace_back(clip);
        if (missing.contains(std::string(clip))) return std::nullopt;
        // Two seconds of quiet tone stand in for the recording.
        return engine::AudioStream::from_pcm(std::vector<float>(2 * 96000, 0.1f), 48000, std::string(clip));
    });
    // Looks the player up anew each time. A pointer kept from before would go stale, since a new
    // farewell replaces the player and the end of the line removes it.
    auto voice = [&] { return shop.find<engine::AudioPlayer>("ShopkeeperFarewell", false); };

    shop.play_shop_farewell();
    ASSERT_NE(voice(), nullptr);
    EXPECT_TRUE(voice()->playing());
    EXPECT_EQ(voice()->bus(), "SFX");
    EXPECT_EQ(voice()->process_mode(), engine::ProcessMode::Always) << "it speaks on while the game is paused";
    EXPECT_NEAR(voice()->playback_position_sec(), 0.78, 1e-3) << "the one-time line starts 0.78 s in";
    EXPECT_EQ(mixer.active_voice_count(), 1);

    for (int i = 0; i < 4; ++i) shop.play_shop_farewell();
    // The one-time line does not use up a turn: the rotation begins at leaver1, runs through three
    // clips and wraps on the fifth call.
    EXPECT_EQ(asked, (std::vector<std::string>{"assets/audio/1 time ending.mp3", "assets/audio/leaver1.mp3",
                                               "assets/audio/leaver2.mp3", "assets/audio/leaver3.mp3",
                                               "assets/audio/leaver1.mp3"}));
    EXPECT_EQ(shop.child_count(), 1u) << "a new farewell replaces the one playing";
    EXPECT_EQ(mixer.active_voice_count(), 1);
    // The late start belongs to the one-time line; the rotating clips begin at 0.
    EXPECT_NEAR(voice()->playback_position_sec(), 0.0, 1e-3);
    EXPECT_EQ(file()["shop_farewell_played"], true);
    // Four rotating clips were played from index 0, and 4 % 3 = 1.
    EXPECT_EQ(file()["shop_farewell_index"], 1);

    // The line ends: the player goes.
    for (int i = 0; i < 30; ++i) {
        // Each round moves sound and tree by a tenth of a second, 4800 frames at 48000 Hz. Thirty
        // rounds make 3 seconds, longer than the 2 second clip, so its end is surely passed.
        mixer.render_frames(4800);
        mixer.update();
        tree.step(0.1);
    }
    EXPECT_EQ(voice(), nullptr);

    // A missing clip is silent, and the rotation still moves on.
    missing.insert("assets/audio/leaver2.mp3");
    // The index stood at 1, which is leaver2. It moves to 2 all the same, so one absent recording
    // cannot hold up the rotation.
    shop.play_shop_farewell();
    EXPECT_EQ(voice(), nullptr);
    EXPECT_EQ(shop.state.shop_farewell_index, 2);
    // An empty function means there is no source of recordings at all; the farewell is then
    // skipped without a player.
    shop.set_voice_source({});
    shop.play_shop_farewell();
    EXPECT_EQ(voice(), nullptr);
    EXPECT_EQ(mixer.active_voice_count(), 0);
}

TEST_F(ShopManagerTest, EachProfileHasItsOwnPurse) {
    ShopManager& shop = start();
    // 60 less the 50 for one dynamite leaves the 10 that must be found again at the end.
    shop.state.diamonds = 60;
    ASSERT_TRUE(shop.purchase("dynamite"));
    ASSERT_TRUE(profiles.select_profile(2, "Second"));
    shop.load_game();
    EXPECT_EQ(shop.diamonds(), 0);
    EXPECT_EQ(shop.owned_count("dynamite"), 0);
    EXPECT_EQ(shop.owned_count("nuclear_bomb"), 1) << "every new profile gets its gift";
    // The second profile's file carries a prefix, while the first uses the plain shop_data.json
    // that the fixture's helpers read and write.
    EXPECT_TRUE(dir.exists("profile_2_shop_data.json"));
    ASSERT_TRUE(profiles.select_profile(1, "First"));
    shop.load_game();
    EXPECT_EQ(shop.diamonds(), 10);
}

}  // namespace
