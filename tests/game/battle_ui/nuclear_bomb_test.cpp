// The Nuclear Bomb's confirmation and its eight-second sequence.
#include <gtest/gtest.h>

#include "engine/audio/audio_player.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "game/battle_ui/battle_item_confirmation.h"
#include "game/battle_ui/nuclear_blast.h"
#include "support/gui_fixture.h"

namespace {

using game::battle_ui::BattleItemConfirmation;
using game::battle_ui::NuclearBlast;

// Holds a focused button outside the dialog, so the tests can see the focus being taken on opening
// and given back on closing.
struct ConfirmationTest : test_support::GuiFixture {
    ConfirmationTest() : test_support::GuiFixture({1920, 1080}) {
        elsewhere.set_position({10, 10});
        elsewhere.set_size({200, 60});
        // Has to come before any open(), which records the current focus owner as the one to
        // return to.
        elsewhere.grab_focus();
    }
    engine::Button& elsewhere = screen.add_child<engine::Button>("ITEMS  +", "ToggleButton");
    BattleItemConfirmation& dialog = screen.add_child<BattleItemConfirmation>();
    int confirmed = 0;
};

TEST_F(ConfirmationTest, OpensOnKeepSupplySoAStrayEnterKeepsTheBomb) {
    dialog.confirmed.connect([this] { ++confirmed; });
    dialog.open();
    EXPECT_TRUE(dialog.visible());
    EXPECT_EQ(dialog.name(), "ItemConfirmation");
    EXPECT_EQ(dialog.previous_focus(), &elsewhere);
    EXPECT_EQ(gui.focus_owner(), dialog.cancel_button());
    EXPECT_EQ(dialog.restriction_label()->text(), "All nukes are single-use.\nCannot be used on boss stages.");
    // Enter presses whichever button has the focus. That is the cancel button, so the dialog
    // closes and the confirmed signal stays silent.
    key(SDLK_RETURN);
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(gui.focus_owner(), &elsewhere) << "the focus goes back where it was";
}

TEST_F(ConfirmationTest, TabStaysOnTheTwoButtonsAndEscGivesTheFocusBack) {
    dialog.open();
    // Tab must cycle between the two buttons and not reach the button behind the dialog.
    key(SDLK_TAB);
    EXPECT_EQ(gui.focus_owner(), dialog.use_button());
    key(SDLK_TAB);
    EXPECT_EQ(gui.focus_owner(), dialog.cancel_button());
    key(SDLK_TAB, true);
    EXPECT_EQ(gui.focus_owner(), dialog.use_button());
    EXPECT_TRUE(key(SDLK_ESCAPE)) << "Esc is consumed";
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(gui.focus_owner(), &elsewhere);
}

TEST_F(ConfirmationTest, UseDismissesThenConfirms) {
    // Starts as true, so the test fails both when the handler does not run and when the dialog is
    // still showing while it runs.
    bool shown_when_confirmed = true;
    dialog.confirmed.connect([this, &shown_when_confirmed] {
        ++confirmed;
        shown_when_confirmed = dialog.visible();
    });
    dialog.open();
    dialog.use_button()->pressed.emit();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(shown_when_confirmed);
}

TEST_F(ConfirmationTest, FocusIsNotGivenBackToAControlThatIsGone) {
    dialog.open();
    // The dialog still remembers this button, so it has to check that the button can take the
    // focus before handing it back.
    elsewhere.hide();
    key(SDLK_ESCAPE);
    EXPECT_NE(gui.focus_owner(), &elsewhere);
}

// Builds a bare battle scene with a HUD layer and counts the blast's two signals, while run_to()
// moves the clock to exact moments.
struct NuclearBlastTest : ::testing::Test {
    NuclearBlastTest() {
        tree.set_context({.content = &content, .textures = &textures, .shaders = &shaders});
        // The tree takes ownership of the scene, so the pointer is fetched back from it.
        tree.set_current_scene(std::make_unique<engine::Node2D>("Battle"));
        battle = dynamic_cast<engine::Node2D*>(tree.current_scene());
        hud_layer = &battle->add_child<engine::CanvasLayer>(5, "UI");
    }
    // The HUD layer and both handlers are set before the node joins the battle, so nothing it does
    // on entering is missed. Ownership then moves to the battle, and the raw pointer stays usable
    // until the blast is removed.
    NuclearBlast& start() {
        auto b = std::make_unique<NuclearBlast>();
        b->interface_layer = hud_layer;
        b->damage_due.connect([this] { ++damage; });
        b->finished.connect([this] { ++finished; });
        blast = b.get();
        ref = blast;
        battle->add_child_node(std::move(b));
        return *blast;
    }
    // Steps the tree to `at` seconds after the start in frames of 1/60 s.
    void run_to(double at) {
        // The last frame is cut short to land on the target: from 2.98 to 3.02 it takes two full
        // frames and one of about 0.0067 s. The 1e-9 keeps a rounding remainder from causing one
        // more tiny frame. Times are absolute, so a target already passed does nothing.
        while (now + 1e-9 < at) {
            const double dt = std::min(1.0 / 60.0, at - now);
            tree.step(dt);
            now += dt;
        }
    }

    // Declared ahead of the caches that read from it and of the tree that uses all three, so the
    // tree is destroyed first.
    engine::Content content;
    engine::TextureCache textures{content};
    engine::ShaderCache shaders{content};
    engine::SceneTree tree;
    engine::Node2D* battle = nullptr;
    engine::CanvasLayer* hud_layer = nullptr;
    NuclearBlast* blast = nullptr;
    // Turns false once the node is gone, which the raw pointer beside it cannot tell.
    engine::NodeRef<NuclearBlast> ref;
    int damage = 0;
    int finished = 0;
    double now = 0.0;
};

TEST_F(NuclearBlastTest, TimelineOnTheGameClock) {
    start();
    // A step of zero length lets the blast act without using any of its time.
    tree.step(0.0);
    EXPECT_FALSE(hud_layer->visible()) << "the HUD is hidden while it plays";
    ASSERT_NE(blast->sound(), nullptr);
    EXPECT_EQ(blast->sound()->name(), "NuclearSound");
    EXPECT_EQ(blast->sound()->bus(), "SFX");
    EXPECT_DOUBLE_EQ(blast->sound()->volume_db(), -3.0);
    // Each event is bracketed 0.02 s before and after its moment, here 3 s, then 4.8 s and 8 s,
    // which leaves room for the frame length.
    run_to(2.98);
    EXPECT_EQ(damage, 0);
    run_to(3.02);
    EXPECT_EQ(damage, 1);
    run_to(4.78);
    EXPECT_FALSE(blast->title_sound_started());
    EXPECT_EQ(battle->find_node("AnnihilationSound", false), nullptr);
    run_to(4.82);
    EXPECT_TRUE(blast->title_sound_started());
    auto* voice = dynamic_cast<engine::AudioPlayer*>(battle->find_node("AnnihilationSound", false));
    ASSERT_NE(voice, nullptr) << "the voice belongs to the battle, so it outlives the blast";
    EXPECT_EQ(voice->process_mode(), engine::ProcessMode::Always);
    run_to(5.2);
    // The rumble has dropped by 10 dB from its opening -3 dB, 0.4 s after the title sound began.
    EXPECT_NEAR(blast->sound()->volume_db(), -13.0, 1e-6);
    run_to(7.98);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(hud_layer->visible());
    run_to(8.02);
    EXPECT_EQ(damage, 1) << "the kills come once";
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(hud_layer->visible());
    // Removal takes effect in a later step, so one more is needed before looking at the reference.
    tree.step(0.016);
    EXPECT_FALSE(ref) << "it removes itself";
}

TEST_F(NuclearBlastTest, LeavingEarlyGivesTheHudBackAsItWas) {
    hud_layer->set_visible(true);
    start();
    run_to(1.0);
    ASSERT_FALSE(hud_layer->visible());
    // Removed after 1 s, long before the end, so giving the HUD back cannot depend on the finished
    // signal.
    blast->queue_free();
    tree.step(0.016);
    EXPECT_TRUE(hud_layer->visible());
    EXPECT_EQ(finished, 0);
}

TEST_F(NuclearBlastTest, WithoutAHudLayerItHidesNothing) {
    // Added directly instead of through start(), so interface_layer stays unset and the sequence
    // must run to its end without it.
    auto& b = battle->add_child<NuclearBlast>();
    b.finished.connect([this] { ++finished; });
    run_to(8.1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(hud_layer->visible());
}

TEST_F(NuclearBlastTest, DetailsFadeOverTheLastSeconds) {
    // Static functions of their arguments, so they are checked without a running blast. The fade
    // is still full at 6 s, half gone at 7.3 s and zero at 8 s.
    EXPECT_DOUBLE_EQ(NuclearBlast::detail_fade(6.0), 1.0);
    EXPECT_NEAR(NuclearBlast::detail_fade(7.3), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(NuclearBlast::detail_fade(8.0), 0.0);
    EXPECT_DOUBLE_EQ(NuclearBlast::letterbox_height(0.0, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(NuclearBlast::letterbox_height(1.0, 2.0), 128.0);
}

}  // namespace
