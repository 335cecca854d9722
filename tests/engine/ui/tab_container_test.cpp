/*
 * Checks that a TabContainer shows one page at a time and keeps its TabBar in step with its pages,
 * and that a bar on its own mirrors for right-to-left layouts. Adding a child to the container
 * makes a page and a tab; clicks and keys then go through the Gui to the bar, which changes the
 * current page and emits tab_changed. Page indexes shift when a page is removed, so the removal
 * test compares page pointers instead of indexes.
 */
#include "engine/ui/tab_container.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/gui.h"
#include "support/gui_fixture.h"

namespace engine {
namespace {

// The members depend on their order: gui and tabs are references to nodes added to the tree's
// root, so tree has to be constructed first.
struct TabContainerTest : ::testing::Test {
    SceneTree tree;
    Gui& gui = tree.root().add_child<Gui>();
    TabContainer& tabs = tree.root().add_child<TabContainer>();
    TabContainerTest() {
        gui.set_viewport_size({800, 600});
        // The container sits at the viewport's origin, so the tests can click at the centre of a
        // tab_rect() without converting it.
        tabs.set_rect({0, 0, 600, 400});
    }
    bool click(Vec2 p) { return test_support::click(gui, p); }
};

TEST_F(TabContainerTest, OnePageShownAndClickedTabsSwitchPages) {
    auto& towers = tabs.add_child<Control>("Towers");
    auto& foes = tabs.add_child<Control>("Foes");
    auto& lore = tabs.add_child<Control>("Lore");
    // 500 px is more than the container's own height of 400, and this page stays hidden
    // throughout, so the minimum size check below depends on hidden pages being counted.
    lore.set_custom_minimum_size({300, 500});
    std::vector<int> changes;
    // Connected once the pages are in, so the list holds only the switches made by the steps
    // below.
    tabs.tab_changed.connect([&](int i) { changes.push_back(i); });

    TabBar& bar = tabs.tab_bar();
    ASSERT_EQ(bar.tab_count(), 3);
    EXPECT_EQ(bar.tab_title(1), "Foes") << "titled by the page's name";
    EXPECT_EQ(tabs.current_tab(), 0);
    EXPECT_TRUE(towers.visible());
    EXPECT_FALSE(foes.visible());
    // The largest page sets the minimum, shown or not.
    EXPECT_GE(tabs.combined_minimum_size().y, 500 + bar.combined_minimum_size().y);
    // Pages sit under the bar, inside the panel's margins.
    EXPECT_GE(towers.position().y, bar.size().y);

    const Rect2 foes_tab = bar.tab_rect(1);
    EXPECT_GT(foes_tab.position.x, bar.tab_rect(0).end().x - 1);
    EXPECT_TRUE(click(foes_tab.center()));
    EXPECT_EQ(tabs.current_tab(), 1);
    EXPECT_TRUE(foes.visible());
    EXPECT_FALSE(towers.visible());

    // A disabled tab cannot be clicked, and arrow keys step over it.
    tabs.set_tab_disabled(2, true);
    click(bar.tab_rect(2).center());
    EXPECT_EQ(tabs.current_tab(), 1);
    bar.grab_focus();
    gui.handle(GuiEvent::key_event(SDLK_RIGHT, true));
    EXPECT_EQ(tabs.current_tab(), 1) << "no usable tab further right";
    // Focus is taken again so that the Left key reaches the bar wherever the Right key left the
    // focus.
    bar.grab_focus();
    gui.handle(GuiEvent::key_event(SDLK_LEFT, true));
    EXPECT_EQ(tabs.current_tab(), 0);
    // One entry for the click on tab 1 and one for the Left key; the disabled tab and the Right
    // key must emit nothing.
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));

    tabs.set_tab_title(0, "Build");
    EXPECT_EQ(bar.tab_title(0), "Build");
}

TEST_F(TabContainerTest, RemovingPagesKeepsTheShownPageOrPicksANeighbour) {
    auto& a = tabs.add_child<Control>("A");
    auto& b = tabs.add_child<Control>("B");
    auto& c = tabs.add_child<Control>("C");
    // Page C has index 2 here and index 1 once A is gone, so the current index must move for the
    // same page to stay shown.
    tabs.set_current_tab(2);
    EXPECT_TRUE(c.visible());
    // Removing a page before the shown one keeps showing the same page.
    auto gone = tabs.remove_child(a);
    tree.step(0.016);
    EXPECT_EQ(tabs.page_count(), 2);
    EXPECT_EQ(tabs.page(tabs.current_tab()), &c);
    EXPECT_EQ(tabs.tab_bar().tab_title(0), "B");
    // Removing the shown page shows another one.
    auto gone_c = tabs.remove_child(c);
    tree.step(0.016);
    EXPECT_EQ(tabs.page(tabs.current_tab()), &b);
    EXPECT_TRUE(b.visible());
}

TEST_F(TabContainerTest, MirroredBarPutsTheFirstTabOnTheRight) {
    TabBar& bar = tree.root().add_child<TabBar>();
    bar.set_rect({0, 0, 600, 40});
    for (const char* t : {"One", "Two"}) bar.add_tab(t);
    const Rect2 ltr0 = bar.tab_rect(0);
    bar.set_layout_direction(LayoutDirection::Rtl);
    const Rect2 rtl0 = bar.tab_rect(0);
    EXPECT_DOUBLE_EQ(rtl0.end().x, 600);
    EXPECT_DOUBLE_EQ(rtl0.size.x, ltr0.size.x);
    // Tab 1 lies to the left of tab 0, with less than 1 px of overlap allowed.
    EXPECT_LT(bar.tab_rect(1).end().x, rtl0.position.x + 1);
    EXPECT_EQ(bar.tab_at({599, 20}), 0);
    // Two short titles do not fill 600 px, so the left end of the mirrored bar has no tab and
    // gives -1.
    EXPECT_EQ(bar.tab_at({1, 20}), -1);
}

}  // namespace
}  // namespace engine
