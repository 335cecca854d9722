// The Maelstrom's first-time tips against the real tutorial service over a bare screen: which tip
// opens first, one per frame, the boon tip only after an offer, none while the offer or the ledger
// is open or once the battle is over, the pickup tips only for a pickup still there, and the texts.
#include "game/maelstrom/rift_tips.h"

#include <gtest/gtest.h>

#include "engine/core/canvas_item.h"
#include "engine/ui/control.h"
#include "game/kit/tutorial_manager.h"
#include "game/support/tips_fixture.h"

using namespace game;

namespace {

// Puts the tips on a bare screen with plain controls as their targets. Tests steer them by
// changing the fixture's fields and nodes, then stepping frames, and read the result from the list
// of shown ids.
class RiftTipsTest : public test_support::TipsFixture {
public:
    RiftTipsTest() {
        tips.set_tool_run(true);
        screen = &tree.set_current_scene(std::make_unique<engine::Control>("Screen"));
        purse = control("GoldPurse", {1500, 20});
        boons = control("BoonChip", {1100, 20});
        mutation = control("MutationChip", {800, 20});
        card = control("TowerCard", {900, 500});
        // Both start hidden, and their sources return null while they are. A test that wants the
        // mutation or overcharge tip must show the control first.
        mutation->hide();
        card->hide();
        driver = &screen->add_child<engine::Node2D>("Driver");
        // Ids are kept in the order the tips open. Comparing the whole list therefore catches a
        // wrong order, an extra tip and a repeated one.
        tips.tip_shown.connect([this](const std::string& id) { shown.push_back(id); });
        // The callbacks capture the fixture and read its fields at each call, so assigning to
        // over, wave or hotkeys takes effect without another setup. The overlay check looks under
        // driver for a node by name, so a plain node with the right name can stand in for the
        // picker or the ledger.
        RiftTips::Sources s{
            .running = [this] { return !over; },
            .overlay_open =
                [this] {
                    return driver->find_node(RiftTips::PICKER, false) || driver->find_node(RiftTips::LEDGER, false);
                },
            .wave_index = [this] { return wave; },
            .desktop_hotkeys = [this] { return hotkeys; },
            .gold_purse = [this] { return purse; },
            .boon_chip = [this] { return boons; },
            .mutation_chip = [this]() -> engine::Control* { return mutation->visible() ? mutation : nullptr; },
            .tower_card = [this]() -> engine::Control* { return card->visible() ? card : nullptr; },
            .overcharge_rect = [this]() -> engine::Rect2 {
                return card->visible() ? engine::Rect2{{930, 640}, {120, 40}} : engine::Rect2{};
            },
        };
        rift_tips = &driver->add_child<RiftTips>();
        rift_tips->setup(*driver, &tips, std::move(s));
    }
    engine::Control* control(const char* name, engine::Vec2 at) {
        auto& c = screen->add_child<engine::Control>(name);
        c.set_position(at);
        c.set_size({200, 60});
        return &c;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(1.0 / 60);
    }
    // Closes the card that shows and lets the next frame come.
    void got_it() {
        tips.dismiss_active("got_it");
        // The tip that is due next has opened by the time this returns, which is why tests check
        // the list straight after it.
        frames(2);
    }

    engine::Node* screen = nullptr;
    engine::Node2D* driver = nullptr;
    engine::Control *purse = nullptr, *boons = nullptr, *mutation = nullptr, *card = nullptr;
    RiftTips* rift_tips = nullptr;
    std::vector<std::string> shown;
    bool over = false, hotkeys = false;
    int wave = 0;
};

TEST_F(RiftTipsTest, TipsOpenOneAFrameInTheirOrderAndTheBoonTipWaitsForAnOffer) {
    // With both controls visible, the purse, mutation and overcharge tips all have a target from
    // the start, so the list shows which goes first.
    mutation->show();
    card->show();
    frames(1);
    EXPECT_EQ(shown, std::vector<std::string>{"rift_shards"}) << "the purse comes first, alone";
    EXPECT_EQ(tips.active_id(), "rift_shards");
    got_it();
    // The two frames inside got_it have already run, so the mutation tip checked below opened
    // while the wave was still 0.
    wave = 1;
    EXPECT_EQ(shown, (std::vector<std::string>{"rift_shards", "rift_mutation"})) << "no boon tip before an offer";
    got_it();
    EXPECT_EQ(shown.back(), "rift_overcharge");
    got_it();
    // An offer opens: nothing while it is up, the boon tip once it has closed.
    engine::Node& picker = driver->add_child<engine::Node>(RiftTips::PICKER);
    // The offer counts as seen from here, but the picker still stands under driver, so the three
    // frames below must add no fourth tip.
    EXPECT_TRUE(rift_tips->offer_seen());
    frames(3);
    EXPECT_EQ(shown.size(), 3u) << "no tip while the offer is open";
    picker.queue_free();
    // queue_free is deferred: the picker has to leave the tree before the overlay check lets the
    // boon tip through.
    frames(2);
    EXPECT_EQ(shown.back(), "rift_boons");
    ASSERT_NE(tips.active_id(), "");
    got_it();
    frames(5);
    EXPECT_EQ(shown.size(), 4u) << "each tip once";
}

TEST_F(RiftTipsTest, NoTipWhileTheLedgerIsOpenOrOnceTheBattleIsOver) {
    // The purse is there and the wave is 0, so the shards tip is due at once and only the ledger
    // holds it back.
    engine::Node& ledger = driver->add_child<engine::Node>(RiftTips::LEDGER);
    frames(3);
    EXPECT_TRUE(shown.empty()) << "the ledger holds the tips back";
    ledger.queue_free();
    // Set before any frame is stepped, so there is no moment with both the ledger gone and the
    // battle running.
    over = true;
    frames(3);
    EXPECT_TRUE(shown.empty()) << "no tip after defeat";
    // The shards tip still opens now, so being held back did not use it up.
    over = false;
    frames(1);
    EXPECT_EQ(shown, std::vector<std::string>{"rift_shards"});
}

TEST_F(RiftTipsTest, ThePickupTipsPointAtAPickupStillThere) {
    // At wave 0 the purse tip would open first, as in the tests above. At wave 3 it stays away,
    // which leaves the list to the pickup tips.
    wave = 3;
    engine::Node2D& gone = driver->add_child<engine::Node2D>(RiftTips::CACHE);
    // Freed before the first frame, so the cache is still a child when that frame begins and gone
    // by its end.
    gone.queue_free();
    frames(2);
    EXPECT_TRUE(shown.empty()) << "a cache gone by the frame's end asks nothing";
    engine::Node2D& wisp = driver->add_child<engine::Node2D>(RiftTips::WISP);
    wisp.set_position({600, 400});
    frames(1);
    ASSERT_EQ(shown, std::vector<std::string>{"rift_wisp"});
    got_it();
    // This is the first cache to last out a frame. Its tip still opens, so the one freed earlier
    // did not spend it.
    driver->add_child<engine::Node2D>(RiftTips::CACHE).set_position({300, 300});
    frames(1);
    EXPECT_EQ(shown.back(), "rift_cache");
    got_it();
    driver->add_child<engine::Node2D>(RiftTips::CACHE).set_position({500, 300});
    frames(2);
    EXPECT_EQ(shown.size(), 2u) << "a profile that has seen the cache tip never sees it again";
}

TEST(RiftTipsTexts, KeyLinesOnlyWithHotkeysAndTheCountsFilledIn) {
    EXPECT_EQ(RiftTips::text_of("rift_boons", false),
              "Every 4 waves the Maelstrom offers boons. This plate opens the ledger of what you hold.");
    EXPECT_EQ(RiftTips::text_of("rift_boons", true),
              "Every 4 waves the Maelstrom offers boons. This plate opens the ledger of what you hold. B does too.");
    EXPECT_EQ(
        RiftTips::text_of("rift_overcharge", true),
        "Overcharge burns a tower hot for a while, for shards. AUTO does it for you whenever it is ready.\nO from "
        "the keyboard; Shift+O surges every ready tower.");
    // Without hotkeys the keyboard line must go. Only its shortcut is searched for, not the whole
    // text.
    EXPECT_EQ(RiftTips::text_of("rift_overcharge", false).find("Shift+O"), std::string::npos);
    // This tip has no key line even with hotkeys on. The full string is compared, so a count left
    // unfilled would fail.
    EXPECT_EQ(RiftTips::text_of("rift_cache", true), "A shard cache. It fades in 4 seconds: tap it.");
    EXPECT_EQ(RiftTips::text_of("rift_mutation", true),
              "The Maelstrom mutates every 5 waves. This plate names what changed.");
    EXPECT_EQ(RiftTips::text_of("rift_shards", true),
              "Rift Shards are the purse down here: kills pay them, towers cost them, nothing carries out. Every "
              "descent starts fresh.");
}

}  // namespace
