/*
 * Drives an option button through the GUI by code, pointer and keyboard, checking its selection,
 * caption and signal along the way. The test is one running sequence: each step starts from the
 * selection, focus and recorded signals left by the step before, so steps cannot be reordered
 * freely.
 */
#include "engine/ui/option_button.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/gui.h"
#include "support/gui_fixture.h"

namespace engine {
namespace {

struct OptionButtonTest : ::testing::Test {
    // Declared first because the two references below are bound to nodes made in this tree, and
    // members initialise in declaration order.
    SceneTree tree;
    Gui& gui = tree.root().add_child<Gui>();
    OptionButton& option = tree.root().add_child<OptionButton>();
    OptionButtonTest() {
        gui.set_viewport_size({800, 600});
        // Leaves only 40 pixels between the button's top and the bottom of the 600-high screen,
        // which the placement check on the list relies on.
        option.set_position({100, 560});
        for (const char* d : {"Easy", "Normal", "Hard"}) option.add_item(d);
    }
    void click(Vec2 p) { test_support::click(gui, p); }
};

TEST_F(OptionButtonTest, ChoosingFromTheListShowsTheChoiceAndSignalsIt) {
    std::vector<int> chosen;
    option.item_selected.connect([&](int i) { chosen.push_back(i); });
    EXPECT_EQ(option.selected(), 0) << "the first item is the choice";
    EXPECT_EQ(option.text(), "Easy");
    // Wide enough for the widest item, whichever is shown.
    const double width = option.combined_minimum_size().x;
    option.select(1);
    EXPECT_DOUBLE_EQ(option.combined_minimum_size().x, width);
    EXPECT_TRUE(chosen.empty()) << "select() is silent";

    click(option.global_rect().center());
    PopupMenu& list = option.popup();
    ASSERT_TRUE(list.is_open());
    EXPECT_EQ(list.marked_item(), 1);
    EXPECT_EQ(list.highlighted(), 1);
    // No room under the button at the screen's foot: the list stays on screen.
    EXPECT_LE(list.global_rect().end().y, 600);
    EXPECT_GE(list.size().x, option.size().x);

    click(list.to_global(list.item_rect(2).center()));
    EXPECT_FALSE(list.is_open());
    EXPECT_EQ(option.selected(), 2);
    EXPECT_EQ(option.text(), "Hard");
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    // The keyboard steps below need this focus: the first Enter reaches the button and reopens the
    // list at item 2.
    EXPECT_TRUE(option.has_focus());

    // By keyboard: Enter opens, Down and Enter choose.
    for (SDL_Keycode k : {SDLK_RETURN, SDLK_DOWN, SDLK_RETURN}) test_support::tap_key(gui, k);
    EXPECT_EQ(option.selected(), 0) << "Down from the last wraps to the first";
    EXPECT_EQ(chosen, (std::vector<int>{2, 0}));

    option.clear();
    EXPECT_EQ(option.selected(), -1);
    EXPECT_EQ(option.text(), "");
    click(option.global_rect().center());
    EXPECT_FALSE(list.is_open()) << "nothing to choose from";
}

}  // namespace
}  // namespace engine
