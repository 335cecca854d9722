/*
 * Plays the shop's farewell through a real mixer, with no window, and checks that the bubble and
 * its bus come and go with the voice and that the mouth follows the sound. The fixture feeds the
 * service a made tone and a dresser that hangs a bubble on each voice; the tests start a farewell
 * and then look both nodes up by name. Time moves only through the fixture's frame helper, which
 * renders sound, updates the mixer and then steps the tree. Leaked buses show up against the list
 * of names taken before the first farewell.
 */
#include "game/shop/shop_farewell_bubble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "game/app/runtime_setup.h"
#include "game/services/profile_manager.h"
#include "game/services/shop_manager.h"
#include "support/temp_dir.h"

using namespace game;
using engine::Vec2;

namespace {

constexpr double FRAME = 1.0 / 60.0;

TEST(ShopFarewellBubbleTest, TheMouthOpensWithTheVoicesPeak) {
    struct Case {
        double peak_db;
        double level;
    };
    // Both ends are clamped: -40 dB and silence give 0, while -10 dB already gives the same 1 as 0
    // dB. The -32 dB case sits just above closed, so a tolerance of 1e-3 would let a plain 0 pass
    // there.
    for (const Case& c : {Case{-40, 0.0}, Case{-32, 0.000416}, Case{-20, 0.2625}, Case{-10, 1.0},
                          Case{engine::SILENCE_DB, 0.0}, Case{0, 1.0}}) {
        SCOPED_TRACE(c.peak_db);
        EXPECT_NEAR(ShopFarewellBubble::level_for_peak_db(c.peak_db), c.level, 1e-5);
    }
}

// The shop service with the real mixer, headless: frames are pulled by hand.
class FarewellBubbleMixerTest : public ::testing::Test {
protected:
    FarewellBubbleMixerTest() {
        tree.set_context({.audio = &mixer});
        gui.set_viewport_size({1920, 1080});
        shop.load_game();
        // Two channels of 48000 samples for three seconds; an amplitude of 0.1 is 20 * log10(0.1)
        // = -20 dB, the 0.2625 case of the level test.
        shop.set_voice_source([](std::string_view clip) -> std::optional<engine::AudioStream> {
            // Three seconds of tone at -20 dB stands in for the recording.
            return engine::AudioStream::from_pcm(std::vector<float>(2 * 48000 * 3, 0.1f), 48000, std::string(clip));
        });
        shop.set_voice_dresser([](engine::AudioPlayer& voice) { voice.add_child<ShopFarewellBubble>(); });
        base_buses = mixer.bus_names();
    }
    // The shop leaves the tree while the context still names the mixer, so a bubble that is still
    // up can reach its bus on the way out.
    ~FarewellBubbleMixerTest() override {
        tree.root().remove_child(shop);
        tree.set_context({});
    }

    // 800 sample frames at 48 kHz are one 60th of a second, so sound and tree time advance
    // together.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            mixer.render_frames(800);
            mixer.update();
            tree.step(FRAME);
        }
    }
    // Looked up afresh on each call, because a second farewell replaces the voice and the end of
    // the line removes it; null when there is none.
    engine::AudioPlayer* voice() { return shop.find<engine::AudioPlayer>(ShopManager::FAREWELL_PLAYER, false); }
    ShopFarewellBubble* bubble() {
        return voice() ? voice()->find<ShopFarewellBubble>("FarewellBubble", false) : nullptr;
    }
    std::size_t extra_buses() const { return mixer.bus_names().size() - base_buses.size(); }

    // Declared first and so destroyed last: the tree's context points at it.
    engine::AudioServer mixer{bus_layout()};
    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    ProfileManager profiles{dir};
    engine::SceneTree tree;
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    ShopManager& shop = tree.root().add_child<ShopManager>(profiles, dir, ShopFeatures{});
    std::vector<std::string> base_buses;
};

TEST_F(FarewellBubbleMixerTest, TwoFarewellsInQuickSuccessionLeaveOneBubbleAndOneExtraBus) {
    shop.play_shop_farewell();
    ShopFarewellBubble* first = bubble();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(voice()->child_count(), 1u) << "the bubble is the voice's only child";
    EXPECT_EQ(first->layer(), ShopFarewellBubble::LAYER);
    EXPECT_EQ(first->process_mode(), engine::ProcessMode::Always);
    const std::string first_bus = first->bus_name();
    EXPECT_TRUE(first_bus.starts_with("TarnwickFarewell_"));
    EXPECT_EQ(mixer.bus_names().back(), first_bus) << "appended";
    EXPECT_EQ(mixer.bus_send(first_bus), "SFX");
    EXPECT_EQ(voice()->bus(), first_bus);
    engine::NodeRef<ShopFarewellBubble> first_ref(*first);
    frames(6);

    shop.play_shop_farewell();
    EXPECT_FALSE(first_ref) << "the first bubble goes at once";
    EXPECT_FALSE(mixer.has_bus(first_bus)) << "and its bus with it";
    ASSERT_NE(bubble(), nullptr);
    EXPECT_NE(bubble()->bus_name(), first_bus);
    EXPECT_EQ(extra_buses(), 1u);
    EXPECT_EQ(shop.child_count(), 1u);

    // The line ends: the bubble fades out, then the voice and the bubble and its bus go.
    std::size_t most = 0;
    bool faded = false;
    // 300 frames are five seconds, enough for the three-second tone and the fade; the bound makes
    // a voice that never ends fail instead of hanging.
    for (int i = 0; i < 300 && voice(); ++i) {
        frames(1);
        most = std::max(most, extra_buses());
        if (bubble() && bubble()->closing()) faded = true;
    }
    EXPECT_TRUE(faded);
    EXPECT_EQ(voice(), nullptr);
    EXPECT_LE(most, 1u);
    EXPECT_EQ(mixer.bus_names(), base_buses) << "no bus outlives its bubble";
}

TEST_F(FarewellBubbleMixerTest, TheBubblePopsInAtTheRightFollowsTheVoiceAndTakesNoPointerAlsoWhilePaused) {
    const engine::PauseHold paused = tree.hold_pause();
    shop.play_shop_farewell();
    ShopFarewellBubble* b = bubble();
    ASSERT_NE(b, nullptr);
    engine::Control* shape = b->bubble();
    ASSERT_NE(shape, nullptr);
    // The pivot of (86, 86) lands on (1612.8, 540), so the pop-in scales about a point 84% across
    // the screen at half its height.
    EXPECT_EQ(shape->position(), Vec2(0.84 * 1920 - 86, 540 - 86));
    EXPECT_EQ(shape->size(), Vec2(172, 202));
    EXPECT_EQ(shape->pivot_offset(), Vec2(86, 86));
    EXPECT_DOUBLE_EQ(shape->scale().x, 0.75);
    EXPECT_DOUBLE_EQ(shape->modulate().a, 0.0);
    auto* caption = shape->find<engine::Label>("Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "TARNWICK");
    std::vector<engine::Control*> all{shape};
    // Walked by index because the list grows as children are found, which could invalidate
    // iterators.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (const auto& child : all[i]->children())
            if (auto* c = dynamic_cast<engine::Control*>(child.get())) all.push_back(c);
    for (const engine::Control* c : all) EXPECT_EQ(c->mouse_filter(), engine::MouseFilter::Ignore) << c->name();

    frames(20);
    EXPECT_DOUBLE_EQ(shape->scale().x, 1.0) << "popped in while the game is paused";
    EXPECT_DOUBLE_EQ(shape->modulate().a, 1.0);
    EXPECT_GT(b->speaking(), 0.2) << "the -20 dB tone opens the mouth";
    EXPECT_LT(b->speaking(), 0.27);
    EXPECT_DOUBLE_EQ(b->portrait_material()->get_float("speaking"), b->speaking());

    // Muted, the mouth closes again within a few frames.
    mixer.set_bus_mute(b->bus_name(), true);
    frames(20);
    EXPECT_LT(b->speaking(), 0.01);
}

}  // namespace
