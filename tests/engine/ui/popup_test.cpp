/*
 * Exercises popup panels, menus and confirmation dialogs by sending pointer, wheel and key input
 * through a GUI and watching what closes, what is highlighted and which signals fire. Controls
 * placed behind a popup count the presses that get past it, which shows whether the modal layer is
 * in force. Within a test the popups are reopened several times, so counters and recorded picks
 * add up from one step to the next unless they are cleared.
 */
#include "engine/ui/popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "support/gui_fixture.h"

namespace engine {
namespace {

struct PopupTest : test_support::GuiFixture {};

TEST_F(PopupTest, PanelEatsPressesOutsideAndClosesOnThem) {
    auto& behind = screen.add_child<Button>("Behind");
    // Covers the point (100, 100) clicked below, so a press that got past the panel would be
    // counted.
    behind.set_rect({0, 0, 200, 200});
    int behind_presses = 0;
    behind.pressed.connect([&] { ++behind_presses; });
    auto& pop = screen.add_child<PopupPanel>();
    pop.add_child<Label>("Settings saved");
    int hidden = 0;
    pop.popup_hide.connect([&] { ++hidden; });
    EXPECT_FALSE(pop.visible());

    // Asked for past the screen's corner: kept on screen.
    pop.popup({{780, 590}, {100, 50}});
    EXPECT_TRUE(pop.is_open());
    EXPECT_EQ(gui.top_modal(), &pop);
    // The requested rectangle would end at 780 + 100 = 880 across and 590 + 50 = 640 down, both
    // past the 800 by 600 screen.
    EXPECT_LE(pop.global_rect().end().x, 800);
    EXPECT_LE(pop.global_rect().end().y, 600);

    EXPECT_TRUE(click({100, 100})) << "the press outside is eaten";
    EXPECT_EQ(behind_presses, 0);
    EXPECT_FALSE(pop.is_open());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(gui.top_modal(), nullptr);

    // Hiding it by hand closes the modal layer as well.
    pop.popup_centered({300, 100});
    EXPECT_DOUBLE_EQ(pop.global_rect().center().x, 400);
    pop.hide();
    EXPECT_EQ(gui.top_modal(), nullptr);
    EXPECT_EQ(hidden, 2);
    // The same click that was eaten earlier now reaches the button, so no modal layer is left
    // behind by hide().
    click({100, 100});
    EXPECT_EQ(behind_presses, 1);
}

TEST_F(PopupTest, MenuPicksByPointerAndKeysSkippingSeparatorsAndDisabledItems) {
    auto& opener = screen.add_child<Button>("Open");
    opener.set_rect({10, 10, 100, 30});
    // Given the focus before the menu opens, so there is an owner for the focus to return to once
    // the menu closes.
    opener.grab_focus();
    auto& menu = screen.add_child<PopupMenu>();
    menu.add_item("Easy", 10);
    menu.add_item("Normal");
    // A separator takes up an index of its own: it is item 2, which makes "Hard" item 3 and
    // "Insanity" item 4.
    menu.add_separator();
    menu.add_item("Hard", 30);
    menu.add_item("Insanity", 40);
    menu.set_item_disabled(3, true);
    std::vector<int> ids, indices;
    menu.id_pressed.connect([&](int id) { ids.push_back(id); });
    menu.index_pressed.connect([&](int i) { indices.push_back(i); });
    EXPECT_EQ(menu.item_id(1), 1) << "no id: the index";

    menu.popup({{100, 100}, {0, 0}});
    EXPECT_TRUE(menu.has_focus());
    // The menu opens with nothing highlighted, so the first Down lands on item 0 and the second on
    // item 1.
    key(SDLK_DOWN);
    key(SDLK_DOWN);
    EXPECT_EQ(menu.highlighted(), 1);
    key(SDLK_DOWN);
    EXPECT_EQ(menu.highlighted(), 4) << "over the separator and the disabled item";
    key(SDLK_DOWN);
    EXPECT_EQ(menu.highlighted(), 0) << "wraps round";
    key(SDLK_RETURN);
    EXPECT_EQ(ids, (std::vector<int>{10}));
    EXPECT_FALSE(menu.is_open());
    EXPECT_TRUE(opener.has_focus()) << "focus goes back to who had it";

    menu.popup({{100, 100}, {0, 0}});
    // Item rectangles are in the menu's own coordinates, while clicks are sent in screen
    // coordinates, hence the conversion. They are read after popup(), once the menu has its place.
    const Vec2 disabled = menu.to_global(menu.item_rect(3).center());
    click(disabled);
    EXPECT_TRUE(menu.is_open()) << "a disabled item picks nothing";
    const Vec2 separator = menu.to_global(menu.item_rect(2).center());
    click(separator);
    EXPECT_TRUE(menu.is_open());
    const Vec2 insanity = menu.to_global(menu.item_rect(4).center());
    gui.handle(GuiEvent::motion(insanity));
    EXPECT_EQ(menu.highlighted(), 4);
    click(insanity);
    EXPECT_EQ(ids, (std::vector<int>{10, 40}));
    // One pick fires both signals: the last one reports id 40 and index 4.
    EXPECT_EQ(indices, (std::vector<int>{0, 4}));

    menu.popup({{100, 100}, {0, 0}});
    EXPECT_TRUE(key(SDLK_ESCAPE));
    EXPECT_FALSE(menu.is_open());
    // Still the two earlier picks: Escape closes the menu without choosing.
    EXPECT_EQ(ids.size(), 2u);
}

TEST_F(PopupTest, ALongMenuKeepsToItsLargestSizeAndScrollsByWheelDragAndKeys) {
    auto& menu = screen.add_child<PopupMenu>();
    // Sixty items at indices 0 to 59; the long caption added next becomes index 60, the last one.
    for (int i = 0; i < 60; ++i) menu.add_item("Item " + std::to_string(i));
    menu.add_item("A last item whose caption is far too long for the list it sits in");
    menu.set_max_size({220, 300});
    // Set before popup(), because the opening scroll position and highlight are taken from it.
    menu.set_marked_item(40);
    std::vector<int> picked;
    menu.index_pressed.connect([&](int i) { picked.push_back(i); });

    menu.popup({{100, 20}, {0, 0}});
    EXPECT_LE(menu.size().y, 300.0) << "no taller than its largest size";
    EXPECT_LE(menu.size().x, 220.0);
    EXPECT_GT(menu.max_scroll(), 0.0);
    // The part of the menu inside its panel's borders, in the same local coordinates as
    // item_rect().
    const Rect2 shown = menu.theme_stylebox("panel")->content_rect({{}, menu.size()});
    // Asks for the row's rectangle afresh on each call, since it moves with the scroll. A row cut
    // off at either edge does not count as shown.
    const auto whole_row_shown = [&](int i) {
        const Rect2 r = menu.item_rect(i);
        return r.position.y >= shown.position.y - 1e-6 && r.end().y <= shown.end().y + 1e-6;
    };
    EXPECT_TRUE(whole_row_shown(40)) << "opens scrolled to the current choice";
    EXPECT_EQ(menu.highlighted(), 40);

    // The wheel scrolls toward the end and back, within its bounds.
    const double at_open = menu.scroll();
    gui.handle(GuiEvent::wheel_event(menu.to_global(shown.center()), {0, -1}));
    EXPECT_GT(menu.scroll(), at_open);
    // Far more notches than the list needs, so the scroll must stop at exactly 0. The drag below
    // also starts from there.
    for (int i = 0; i < 100; ++i) gui.handle(GuiEvent::wheel_event(menu.to_global(shown.center()), {0, 1}));
    EXPECT_EQ(menu.scroll(), 0.0);
    EXPECT_EQ(menu.item_at(menu.item_rect(45).center()), -1) << "a row scrolled out cannot be pointed at";

    // A drag moves the rows with the pointer and picks nothing on its release.
    const Vec2 from = menu.to_global(shown.center());
    gui.handle(GuiEvent::mouse_button(from, GuiMouseButton::Left, true));
    // Each motion carries the pointer's new position and its movement since the last event. The
    // two movements, -40 and -80, add up to the 120 pixels of scroll expected after the release.
    gui.handle(GuiEvent::motion(from + Vec2{0, -40}, {0, -40}));
    gui.handle(GuiEvent::motion(from + Vec2{0, -120}, {0, -80}));
    gui.handle(GuiEvent::mouse_button(from + Vec2{0, -120}, GuiMouseButton::Left, false));
    EXPECT_NEAR(menu.scroll(), 120.0, 1e-6);
    EXPECT_TRUE(picked.empty());
    EXPECT_TRUE(menu.is_open());

    // Keys move the choice and the list follows it, to the very last item.
    key(SDLK_HOME);
    EXPECT_EQ(menu.highlighted(), 0);
    EXPECT_EQ(menu.scroll(), 0.0);
    key(SDLK_PAGEDOWN);
    // A page is more than three rows, so the highlight goes from item 0 to past item 3.
    EXPECT_GT(menu.highlighted(), 3);
    EXPECT_TRUE(whole_row_shown(menu.highlighted()));
    key(SDLK_END);
    EXPECT_EQ(menu.highlighted(), 60);
    EXPECT_TRUE(whole_row_shown(60));
    EXPECT_DOUBLE_EQ(menu.scroll(), menu.max_scroll());
    // Up and then Down returns to the last item, which shows that End had moved the highlight
    // itself and not just the scroll.
    key(SDLK_UP);
    key(SDLK_DOWN);
    EXPECT_EQ(menu.highlighted(), 60);

    // A plain press on a shown row still picks it.
    click(menu.to_global(menu.item_rect(60).center()));
    EXPECT_EQ(picked, (std::vector<int>{60}));
    EXPECT_FALSE(menu.is_open());

    // Without a largest size the screen is the limit.
    menu.set_max_size({});
    menu.popup({{100, 20}, {0, 0}});
    EXPECT_LE(menu.global_rect().end().y, 600.0);
    // With 61 items the list is still taller than the screen allows, so it keeps scrolling.
    EXPECT_GT(menu.max_scroll(), 0.0);
}

TEST_F(PopupTest, DialogAnswersOnceByButtonEnterOrEscape) {
    auto& behind = screen.add_child<Button>("Behind");
    // Fills the whole screen, so a press anywhere that got past the dialog would be counted.
    behind.set_rect({0, 0, 800, 600});
    int behind_presses = 0;
    behind.pressed.connect([&] { ++behind_presses; });
    auto& dialog = screen.add_child<ConfirmationDialog>();
    dialog.set_title("Reset profile?");
    dialog.set_text("All progress in this slot will be lost.");
    dialog.set_ok_button_text("Reset");
    dialog.set_cancel_button_text("Keep");
    std::vector<std::string> heard;
    dialog.confirmed.connect([&] { heard.push_back("confirmed"); });
    dialog.canceled.connect([&] { heard.push_back("canceled"); });
    dialog.closed.connect([&](bool ok) { heard.push_back(ok ? "closed ok" : "closed"); });

    // Pairs a way of answering with the signals expected, in order: the specific answer first,
    // then closed with its flag.
    struct Case {
        const char* how;
        std::vector<std::string> heard;
    } cases[] = {
        {"ok button", {"confirmed", "closed ok"}},
        {"cancel button", {"canceled", "closed"}},
        {"enter", {"confirmed", "closed ok"}},
        {"escape", {"canceled", "closed"}},
        {"press outside", {}},
    };
    for (const auto& c : cases) {
        // The dialog is reused for all the cases, so what was heard in the previous one must go
        // before it is reopened.
        heard.clear();
        dialog.popup_centered();
        ASSERT_TRUE(dialog.is_open());
        const std::string how = c.how;
        if (how == "ok button") click(dialog.ok_button().global_rect().center());
        if (how == "cancel button") click(dialog.cancel_button().global_rect().center());
        if (how == "enter") key(SDLK_RETURN);
        if (how == "escape") {
            EXPECT_TRUE(key(SDLK_ESCAPE));
        }
        if (how == "press outside") {
            EXPECT_TRUE(click({5, 5}));
            EXPECT_TRUE(dialog.is_open()) << "a dialog must be answered";
            // The outside press leaves the dialog open, so it is dismissed here to meet the closed
            // check below and let the next popup start fresh. The signals this causes are then
            // dropped, as the case expects none.
            dialog.cancel_button().pressed.emit();
            heard.clear();
        }
        EXPECT_EQ(heard, c.heard) << how;
        EXPECT_FALSE(dialog.is_open()) << how;
    }
    EXPECT_EQ(behind_presses, 0);

    // Centred on the screen, with the captions it was given.
    dialog.popup_centered();
    EXPECT_NEAR(dialog.panel().global_rect().center().x, 400, 1);
    EXPECT_NEAR(dialog.panel().global_rect().center().y, 300, 1);
    EXPECT_EQ(dialog.ok_button().text(), "Reset");
    EXPECT_EQ(dialog.title_label().text(), "Reset profile?");
}

}  // namespace
}  // namespace engine
