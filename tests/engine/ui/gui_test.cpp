/*
 * Feeds pointer, key and text events to the GUI and checks who takes them and what changes: button
 * states, focus, text entry, ranges, tooltips, press guards and cursor shapes. The GuiTest cases
 * hand events to the Gui directly or through the fixture's click and key helpers, whose true
 * result means that the GUI took the event. The GuiRouterTest cases push runtime events into the
 * tree and step it, so that events pass the router first and a log shows what gets by the
 * controls. Time-dependent cases move time by stepping the tree.
 */
#include "engine/ui/gui.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/scene_tree.h"
#include "engine/geom/area_2d.h"
#include "engine/geom/overlap_world.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/range.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/text_measure.h"
#include "support/gui_fixture.h"

namespace engine {
namespace {

struct GuiTest : test_support::GuiFixture {
    // The screen owns the button, and the rectangle is in the screen's coordinates. The reference
    // is good only until the button is removed from the screen.
    Button& button_at(Rect2 r, std::string text = "OK") {
        auto& b = screen.add_child<Button>(std::move(text));
        b.set_rect(r);
        return b;
    }
};

TEST_F(GuiTest, MouseFilterDecidesWhetherTheFieldSeesAPress) {
    struct Case {
        MouseFilter filter;
        bool reaches_field;
    } cases[] = {{MouseFilter::Stop, false}, {MouseFilter::Pass, true}, {MouseFilter::Ignore, true}};
    // Each row removes its overlay at the end, so that the next filter is tested with nothing left
    // over it.
    for (const auto& c : cases) {
        auto& overlay = screen.add_child<Control>();
        overlay.set_rect({0, 0, 100, 100});
        overlay.set_mouse_filter(c.filter);
        EXPECT_EQ(!click({50, 50}), c.reaches_field) << static_cast<int>(c.filter);
        overlay.hide();
        EXPECT_FALSE(click({50, 50}));  // a hidden control stops nothing
        screen.remove_child(overlay);
    }
}

TEST_F(GuiTest, ButtonStatesAndSignals) {
    // Covers x 100 to 220 and y 100 to 140: (150, 120) is on it, (400, 400) is not.
    auto& b = button_at({100, 100, 120, 40});
    int presses = 0, downs = 0;
    b.pressed.connect([&] { ++presses; });
    b.button_down.connect([&] { ++downs; });
    EXPECT_EQ(b.draw_mode(), DrawMode::Normal);
    gui.handle(GuiEvent::motion({150, 120}));
    EXPECT_TRUE(b.is_hovered());
    EXPECT_TRUE(screen.has_hover_in_tree());
    EXPECT_EQ(b.draw_mode(), DrawMode::Hover);
    gui.handle(GuiEvent::mouse_button({150, 120}, GuiMouseButton::Left, true));
    EXPECT_EQ(b.draw_mode(), DrawMode::Pressed);
    EXPECT_TRUE(b.has_focus());
    // Released outside: no press.
    gui.handle(GuiEvent::motion({400, 400}));
    // The press began on the button, so button_down has fired, but pressed needs the release on
    // the button as well.
    gui.handle(GuiEvent::mouse_button({400, 400}, GuiMouseButton::Left, false));
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(b.is_hovered());
    click({150, 120});
    EXPECT_EQ(presses, 1);
    // Enter and Space activate the focused button.
    key(SDLK_RETURN);
    key(SDLK_SPACE);
    // One from the click and one from each key.
    EXPECT_EQ(presses, 3);
    b.set_disabled(true);
    EXPECT_EQ(b.draw_mode(), DrawMode::Disabled);
    // Disabling drops the focus, so that Enter and Space can no longer reach the button.
    EXPECT_FALSE(b.has_focus());
    EXPECT_TRUE(click({150, 120}));  // still covers the field
    EXPECT_EQ(presses, 3);
}

TEST_F(GuiTest, TogglesGroupsAndShortcuts) {
    ButtonGroup group;
    auto& a = button_at({0, 0, 50, 30}, "A");
    auto& b = button_at({60, 0, 50, 30}, "B");
    // Both buttons share one group, which releases the pressed button when another is pressed.
    a.set_button_group(&group);
    b.set_button_group(&group);
    std::vector<bool> a_toggles;
    a.toggled.connect([&](bool on) { a_toggles.push_back(on); });
    click({10, 10});
    EXPECT_TRUE(a.is_pressed());
    click({70, 10});
    EXPECT_TRUE(b.is_pressed());
    EXPECT_FALSE(a.is_pressed());
    // The false comes from the click on B: a button let go by its group reports that like any
    // other toggle.
    EXPECT_EQ(a_toggles, (std::vector<bool>{true, false}));
    click({70, 10});  // pressing the pressed one of a group keeps it
    EXPECT_EQ(group.pressed_button(), &b);
    // The false argument keeps the change silent, so the list of toggles stays at two entries.
    a.set_pressed(true, false);
    EXPECT_EQ(a_toggles.size(), 2u);

    auto& hotkey = button_at({0, 100, 50, 30}, "Go");
    int fired = 0;
    hotkey.pressed.connect([&] { ++fired; });
    hotkey.set_shortcut(SDLK_g);
    // The click left the focus elsewhere, so the shortcut works without its button being focused.
    EXPECT_TRUE(key(SDLK_g));
    EXPECT_EQ(fired, 1);
    hotkey.hide();
    // A hidden button gives up its shortcut, and the false result leaves the key free for others.
    EXPECT_FALSE(key(SDLK_g));
}

TEST_F(GuiTest, FocusMovesByTabArrowsAndReturnsAfterAPopup) {
    auto& a = button_at({0, 0, 100, 40}, "A");
    auto& b = button_at({200, 0, 100, 40}, "B");
    auto& c = button_at({0, 200, 100, 40}, "C");
    auto& off = button_at({200, 200, 100, 40}, "Off");
    // Sits last in the order and directly below B, so both Tab and the arrow keys would meet it if
    // it could take focus.
    off.set_disabled(true);
    a.grab_focus();
    key(SDLK_TAB);
    EXPECT_TRUE(b.has_focus());
    key(SDLK_TAB);
    EXPECT_TRUE(c.has_focus());  // the disabled one is skipped
    key(SDLK_TAB);
    EXPECT_TRUE(a.has_focus());  // wraps
    // The second argument is Shift, which walks the order backwards: from A past the disabled
    // button to C.
    key(SDLK_TAB, true);
    EXPECT_TRUE(c.has_focus());
    key(SDLK_UP);
    EXPECT_TRUE(a.has_focus());
    key(SDLK_RIGHT);
    EXPECT_TRUE(b.has_focus());
    // A named neighbour beats the layout: A is not below B, yet Down leads to it.
    b.set_focus_neighbor(Side::Bottom, &a);
    key(SDLK_DOWN);
    EXPECT_TRUE(a.has_focus());

    // A popup takes focus inside it; closing it gives focus back.
    auto& popup = screen.add_child<Control>();
    popup.set_rect({300, 300, 200, 100});
    auto& ok = popup.add_child<Button>("OK");
    // Relative to the popup, so on screen the button starts at (310, 310).
    ok.set_rect({10, 10, 80, 30});
    // The second argument names who gets the focus on closing. A holds it at this moment, so the
    // focus on B at the end can only come from this argument.
    gui.push_modal(popup, &b);
    ok.grab_focus();
    key(SDLK_TAB);
    EXPECT_TRUE(ok.has_focus());    // Tab stays inside the popup
    // The point lies in the empty strip between A and B as well as outside the popup, so the true
    // result comes from the popup layer and not from a button.
    EXPECT_TRUE(click({150, 20}));  // a press outside is eaten and closes it
    EXPECT_FALSE(popup.visible());
    EXPECT_TRUE(b.has_focus());
}

TEST_F(GuiTest, LineEditTypingRespectsMaxLengthAndImeText) {
    auto& edit = screen.add_child<LineEdit>();
    edit.set_rect({0, 0, 200, 30});
    bool input_on = false;
    // These callbacks stand in for the platform: one notes whether text input is on, the other two
    // replace the clipboard.
    edit.text_input_switch = [&](bool on) { input_on = on; };
    std::string clipboard;
    edit.clipboard_set = [&](const std::string& s) { clipboard = s; };
    edit.clipboard_get = [&] { return std::string("xyz\n1"); };
    std::vector<std::string> changes;
    edit.text_changed.connect([&](const std::string& t) { changes.push_back(t); });
    // The limit counts characters, not bytes: "ab日本語" is five characters but eleven bytes in
    // UTF-8.
    edit.set_max_length(5);
    click({10, 10});
    EXPECT_TRUE(input_on);

    gui.handle(GuiEvent::text_event("ab"));
    GuiEvent composing;
    composing.kind = GuiEventKind::TextEditing;
    composing.text = "にほ";
    // Text still being composed is kept apart: it neither enters text() nor emits text_changed
    // until it is committed.
    gui.handle(composing);
    EXPECT_EQ(edit.composition(), "にほ");
    EXPECT_EQ(edit.text(), "ab");
    gui.handle(GuiEvent::text_event("日本語"));  // committed: only three characters fit
    EXPECT_EQ(edit.text(), "ab日本語");
    EXPECT_EQ(edit.composition(), "");
    // The field is full, so the character is refused and no change is reported.
    gui.handle(GuiEvent::text_event("!"));
    EXPECT_EQ(edit.text(), "ab日本語");
    // Removes a whole character, which here is three bytes.
    key(SDLK_BACKSPACE);
    EXPECT_EQ(edit.text(), "ab日本");
    key(SDLK_HOME);
    // From the start of the text, two Shift+Right steps select "ab" for the copy.
    key(SDLK_RIGHT, true);
    key(SDLK_RIGHT, true);
    gui.handle(GuiEvent::key_event(SDLK_c, true, false, true));
    EXPECT_EQ(clipboard, "ab");
    // Without the selected "ab" two characters remain, which leaves room for three: "xyz1" without
    // its newline is cut to "xyz".
    gui.handle(
        GuiEvent::key_event(SDLK_v, true, false, true));  // replaces "ab"; the newline is dropped, the rest cut to fit
    EXPECT_EQ(edit.text(), "xyz日本");
    // Composing, the refused character, cursor moves and the copy add no entry, and the paste
    // counts as one change although it both removes and inserts.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "ab日本語", "ab日本", "xyz日本"}));
    edit.set_text("quiet");
    // Text set from code emits no change.
    EXPECT_EQ(changes.size(), 4u);
    std::string submitted;
    edit.text_submitted.connect([&](const std::string& t) { submitted = t; });
    key(SDLK_RETURN);
    EXPECT_EQ(submitted, "quiet");
    key(SDLK_ESCAPE);
    click({600, 500});
    EXPECT_FALSE(input_on);
}

TEST_F(GuiTest, SpinBoxClampsWhenItsMaxShrinksAndSliderSteps) {
    // Needs no tree and no Gui, since only its value logic is used.
    SpinBox spin;
    spin.set_max(10);
    std::vector<double> seen;
    spin.value_changed.connect([&](double v) { seen.push_back(v); });
    spin.set_value(8);
    spin.set_max(5);
    EXPECT_EQ(spin.value(), 5);
    // Moves the value away from 5 without a signal, so that clamping 99 to 5 is a real change and
    // is reported.
    spin.set_value_no_signal(2);
    spin.set_value(99);
    spin.set_value(-3);
    // 8 as set, 5 from the shrunken maximum, 5 from 99, and 0 from -3. The silent 2 is absent.
    EXPECT_EQ(seen, (std::vector<double>{8, 5, 5, 0}));

    auto& slider = screen.add_child<HSlider>();
    slider.set_rect({0, 300, 216, 20});  // grabber 16: a 200 px track
    slider.set_max(1.0);
    slider.set_step(0.25);
    slider.set_value(0.5);
    // Steps are rounded to the nearest: 0.6 / 0.25 = 2.4 gives two steps, while 0.63 / 0.25 = 2.52
    // gives three.
    slider.set_value(0.6);
    EXPECT_DOUBLE_EQ(slider.value(), 0.5);  // snapped to the step
    slider.set_value(0.63);
    EXPECT_DOUBLE_EQ(slider.value(), 0.75);
    // The grabber's centre runs from x 8 to 208, hence the 8 in these positions. 20 / 200 = 0.1 is
    // 0.4 of a step and rounds to 0.
    click({8 + 20, 310});  // a tenth of the track: nearest step is 0
    EXPECT_DOUBLE_EQ(slider.value(), 0.0);
    // The click gave the slider the focus, so the arrow key adds one step.
    key(SDLK_RIGHT);
    EXPECT_DOUBLE_EQ(slider.value(), 0.25);
    gui.handle(GuiEvent::mouse_button({8, 310}, GuiMouseButton::Left, true));
    gui.handle(GuiEvent::motion({8 + 190, 310}));
    // The drag ends at 190 / 200 = 0.95, which is 3.8 steps and rounds to four, the maximum.
    gui.handle(GuiEvent::mouse_button({8 + 190, 310}, GuiMouseButton::Left, false));
    EXPECT_DOUBLE_EQ(slider.value(), 1.0);
}

TEST_F(GuiTest, TooltipShowsAfterRestingAndFollowsThePointer) {
    // Placed in the bottom-right corner of the 800x600 viewport, where a tooltip beside the
    // pointer would run off the screen both ways.
    auto& b = button_at({700, 560, 100, 40});
    b.set_tooltip_text("First line\nSecond line");
    gui.handle(GuiEvent::motion({750, 580}));
    tree.step(0.3);
    // The delay lies between the two checks: 0.3 s of rest is too short, 0.6 s is enough.
    EXPECT_FALSE(gui.tooltip_visible());
    tree.step(0.3);
    EXPECT_TRUE(gui.tooltip_visible());
    EXPECT_EQ(gui.tooltip_text(), "First line\nSecond line");
    const Vec2 p = gui.tooltip_position();
    EXPECT_LE(p.x + 1, 800);  // kept on screen
    EXPECT_LT(p.y, 580);      // no room below: above the pointer
    // The panel shows both lines where the tooltip is.
    const PanelContainer& panel = gui.tooltip_panel();
    EXPECT_TRUE(panel.is_visible_in_tree());
    EXPECT_EQ(panel.global_position(), p);
    EXPECT_GT(panel.size().y, 2 * default_text_measure().line_height(15));
    // Moving over the same control keeps it up, following the pointer.
    gui.handle(GuiEvent::motion({720, 565}));
    EXPECT_TRUE(gui.tooltip_visible());
    // The pointer went from y 580 to 565, and the panel has to rise by the same 15.
    EXPECT_DOUBLE_EQ(panel.global_position().y, p.y - 15);
    gui.handle(GuiEvent::motion({10, 10}));
    EXPECT_FALSE(gui.tooltip_visible());
    EXPECT_FALSE(panel.visible());
}

// Every way a control stops being what the player points at takes its tooltip with it,
// and a tooltip that went with its control's change of state waits for the pointer to move.
TEST_F(GuiTest, TooltipGoesWithItsControl) {
    // One way to lose a tooltip. act changes a fresh stage whose tooltip is already up; most rows
    // send no pointer event, so the Gui has to notice the change on its next step.
    struct Case {
        const char* way;
        std::function<void(test_support::GuiStage&, Button&)> act;
        bool back_after_rest;  // the same control, still under a resting pointer, speaks again
    };
    const Case cases[] = {
        {"hidden", [](test_support::GuiStage&, Button& b) { b.hide(); }, false},
        {"freed", [](test_support::GuiStage& t, Button& b) { t.screen.remove_child(b); }, false},
        {"disabled", [](test_support::GuiStage&, Button& b) { b.set_disabled(true); }, false},
        {"pointer moved off",
         [](test_support::GuiStage& t, Button&) {
             t.gui.handle(GuiEvent::motion({10, 10}));
         },
         false},
        {"pointer left the window",
         [](test_support::GuiStage& t, Button&) {
             // The runtime's event for the pointer leaving the window goes through route, not
             // handle, as it carries no position to hit-test.
             HoverEvent left(false);
             t.gui.route(left);
         },
         false},
        {"covered by a modal layer",
         [](test_support::GuiStage& t, Button&) {
             auto& layer = t.screen.add_child<Control>();
             layer.set_rect({0, 0, 800, 600});
             t.gui.push_modal(layer);
         },
         false},
        {"covered by a newer screen",
         [](test_support::GuiStage& t, Button&) {
             // Added to the root after the screen, so it lies above the button without being
             // modal.
             auto& cover = t.tree.root().add_child<Control>();
             cover.set_rect({0, 0, 800, 600});
         },
         false},
        {"its words changed", [](test_support::GuiStage&, Button& b) { b.set_tooltip_text("Need 20 more gold"); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // A stage of its own for each row, as several rows leave covers, modal layers or a moved
        // pointer behind.
        test_support::GuiStage t;
        auto& b = t.screen.add_child<Button>("Start");
        b.set_rect({100, 100, 120, 40});
        b.set_tooltip_text("Start wave 2 now");
        t.gui.handle(GuiEvent::motion({150, 120}));
        t.tree.step(0.6);
        ASSERT_TRUE(t.gui.tooltip_visible());
        c.act(t, b);
        // One short frame is all the Gui gets to react; it is far below the rest time, so a
        // tooltip still up here was updated and not shown anew after a wait.
        t.tree.step(0.016);
        if (c.back_after_rest) {
            EXPECT_TRUE(t.gui.tooltip_visible());
            EXPECT_EQ(t.gui.tooltip_text(), "Need 20 more gold");
            continue;
        }
        EXPECT_FALSE(t.gui.tooltip_visible());
        EXPECT_FALSE(t.gui.tooltip_panel().visible());
        // Longer than the 0.6 s that brought the tooltip up at first, so a timer that had merely
        // restarted would show here.
        t.tree.step(1.0);  // resting longer brings back nothing
        EXPECT_FALSE(t.gui.tooltip_visible());
    }
}

// A guarded control that has just come up under the pointer (a double-click's second press,
// a card flying in) does not take the press; one that has stood still for the settle time does.
TEST_F(GuiTest, AGuardedControlTakesAPressOnlyOnceItHasStoodStillOnScreen) {
    // Runs whole frames at 60 per second: 6 are 0.1 s and 18 are 0.3 s. The settle time has to lie
    // between them for the rows to hold.
    const auto frames = [this](int n) {
        for (int i = 0; i < n; ++i) tree.step(1.0 / 60);
    };
    // before runs once the button is on screen with its guard set. The two results are separate
    // because a refused press may be swallowed or may go on to the field.
    struct Case {
        const char* what;
        PressGuard mode;
        std::function<void(Button&)> before;
        bool pressed;
        bool reaches_field;
    };
    const Case cases[] = {
        {"shown this very frame", PressGuard::Swallow, [](Button&) {}, false, false},
        {"shown a tenth of a second ago", PressGuard::Swallow, [&](Button&) { frames(6); }, false, false},
        {"standing for the settle time", PressGuard::Swallow, [&](Button&) { frames(18); }, true, false},
        {"moved on the last frame after standing", PressGuard::Swallow,
         [&](Button& b) {
             // Moving and showing differ. A moved button refuses the press after one frame but
             // takes it after two still ones, while a button shown again is still refused after
             // three, as its whole settle time starts over.
             frames(20);
             b.set_position(b.position() + Vec2{4, 0});
             frames(1);
         },
         false, false},
        {"moved just now, in the press's own frame", PressGuard::Swallow,
         [&](Button& b) {
             // No frame runs after this move, so the guard must compare positions at the press
             // itself and not rely on the last step.
             frames(20);
             b.set_position(b.position() + Vec2{4, 0});
         },
         false, false},
        {"standing again after a move", PressGuard::Swallow,
         [&](Button& b) {
             frames(20);
             b.set_position(b.position() + Vec2{4, 0});
             frames(2);
         },
         true, false},
        {"hidden and shown again", PressGuard::Swallow,
         [&](Button& b) {
             frames(20);
             b.hide();
             // A frame passes while the button is hidden, so that the step sees it gone before it
             // returns.
             frames(1);
             b.show();
             frames(3);
         },
         false, false},
        {"passing through, just shown", PressGuard::PassThrough, [&](Button&) { frames(3); }, false, true},
        {"passing through, standing", PressGuard::PassThrough, [&](Button&) { frames(18); }, true, false},
        {"unguarded, just shown", PressGuard::Off, [](Button&) {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& b = button_at({100, 100, 120, 40});
        b.set_press_guard(c.mode);
        int presses = 0;
        b.pressed.connect([&presses] { ++presses; });
        c.before(b);
        // Some rows shift the button, so the target is taken from where it is now.
        EXPECT_EQ(!click(b.global_rect().center()), c.reaches_field);
        EXPECT_EQ(presses, c.pressed ? 1 : 0);
        screen.remove_child(b);
    }
}

TEST_F(GuiTest, TooltipOfAReEnabledControlComesBackOnlyAfterThePointerMoves) {
    auto& b = button_at({100, 100, 120, 40});
    b.set_tooltip_text("Upgrade");
    gui.handle(GuiEvent::motion({150, 120}));
    tree.step(0.6);
    ASSERT_TRUE(gui.tooltip_visible());
    b.set_disabled(true);
    tree.step(0.016);
    EXPECT_FALSE(gui.tooltip_visible());
    // The pointer has not moved since the tooltip went, so a full second of rest must not bring it
    // back.
    b.set_disabled(false);
    tree.step(1.0);
    EXPECT_FALSE(gui.tooltip_visible());
    // A small move within the same button is enough to start the wait again.
    gui.handle(GuiEvent::motion({152, 121}));
    tree.step(0.6);
    EXPECT_TRUE(gui.tooltip_visible());
    tree.step(0.1);  // shown in its new state, it stays
    EXPECT_TRUE(gui.tooltip_visible());
}

// Real runtime events through the input router: the controls stage first, then the
// nodes' unhandled input, then the field's pick areas.
struct GuiRouterTest : ::testing::Test {
    // Logs each event that reaches it and leaves it unhandled, so that the event can go on to the
    // pick areas.
    struct Field : Node2D {
        std::vector<std::string>* log = nullptr;
        void unhandled_input(InputEvent&) override { log->push_back("unhandled"); }
    };
    // Declared before tree, so it outlives the nodes that write to it.
    std::vector<std::string> log;
    SceneTree tree;
    InputRouter& router = tree.root().add_child<InputRouter>();
    Gui& gui = tree.root().add_child<Gui>();
    Control& screen = tree.root().add_child<Control>();
    Field& field = tree.root().add_child<Field>();
    Area2D* plot = nullptr;

    GuiRouterTest() {
        gui.set_viewport_size({800, 600});
        screen.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        screen.set_mouse_filter(MouseFilter::Ignore);
        field.log = &log;
        auto& world = field.add_child<OverlapWorld>();
        plot = &field.add_child<Area2D>("plot");
        plot->set_position({300, 300});
        // The position is the centre of the rectangle.
        plot->add_rect({600, 600});  // centred: covers 0..600 both ways, under the controls
        plot->set_pickable(true);
        // Marks the event as handled after logging it.
        plot->input_event.connect([this](InputEvent& ev) {
            log.push_back("plot");
            ev.set_handled();
        });
        router.set_field(&world);
    }
    template <class E, class... A>
    void send(A&&... args) {
        // Pushing only queues the event; the step delivers it. Stepping after each event keeps a
        // press and its release in separate frames and in order.
        tree.push_input(std::make_unique<E>(std::forward<A>(args)...));
        tree.step(0.016);
    }
    void click(Vec2 p) {
        send<MouseButtonEvent>(MouseButton::Left, true, p);
        send<MouseButtonEvent>(MouseButton::Left, false, p);
    }
    void key(SDL_Keycode k, KeyModifiers mods = {}) {
        send<KeyEvent>(k, true, mods);
        send<KeyEvent>(k, false, mods);
    }
};

TEST_F(GuiRouterTest, PressesReachTheFieldOnlyPastPassAndIgnoreControls) {
    const struct {
        MouseFilter filter;
        // Two entries belong to the press, "unhandled" and "plot", and one to the release, which
        // the plot does not report. An empty list means that the control kept both.
        std::vector<std::string> heard;  // for the press and then the release
    } cases[] = {
        {MouseFilter::Stop, {}},
        {MouseFilter::Pass, {"unhandled", "plot", "unhandled"}},
        {MouseFilter::Ignore, {"unhandled", "plot", "unhandled"}},
    };
    for (const auto& c : cases) {
        auto& overlay = screen.add_child<Control>();
        overlay.set_rect({200, 200, 100, 100});
        overlay.set_mouse_filter(c.filter);
        log.clear();
        click({250, 250});
        EXPECT_EQ(log, c.heard) << static_cast<int>(c.filter);
        // Holding the result keeps the overlay alive until the end of the row instead of
        // destroying it in this statement.
        auto gone = screen.remove_child(overlay);
    }
    // A button is a stop control: it is pressed, the field hears nothing.
    auto& b = screen.add_child<Button>("Build");
    b.set_rect({200, 200, 100, 40});
    int presses = 0;
    b.pressed.connect([&] { ++presses; });
    log.clear();
    click({250, 220});
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(log.empty());
    // Wheel steps over it (press and release) stay out of the nodes too.
    send<MouseButtonEvent>(MouseButton::WheelUp, true, Vec2{250, 220});
    // Both halves are checked, since a release that slipped through would show up as "unhandled".
    send<MouseButtonEvent>(MouseButton::WheelUp, false, Vec2{250, 220});
    EXPECT_TRUE(log.empty());
    // Beside it the field hears the press.
    click({400, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"unhandled", "plot", "unhandled"}));
}

TEST_F(GuiRouterTest, TouchOnAButtonPressesItAndKeepsTheTouchFromTheNodes) {
    auto& b = screen.add_child<Button>("Build");
    b.set_rect({200, 200, 100, 40});
    int presses = 0;
    b.pressed.connect([&] { ++presses; });
    send<TouchEvent>(0, true, Vec2{250, 220});
    send<TouchEvent>(0, false, Vec2{250, 220});
    // One press and not two: the touch and the mouse press made from it must not both count.
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(log.empty());
    // No release is sent, so the log holds only the touch and the mouse press that follows it.
    send<TouchEvent>(0, true, Vec2{400, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"unhandled", "unhandled", "plot"})) << "touch, then its made-up press";
}

TEST_F(GuiRouterTest, KeysMoveFocusAndTextReachesTheFocusedField) {
    auto& a = screen.add_child<Button>("A");
    a.set_rect({100, 100, 80, 30});
    auto& b = screen.add_child<Button>("B");
    b.set_rect({300, 100, 80, 30});
    auto& name = screen.add_child<LineEdit>();
    name.set_rect({100, 300, 200, 30});
    // With nothing focused, Tab goes to the first control that can take the focus.
    key(SDLK_TAB);
    EXPECT_TRUE(a.has_focus());
    key(SDLK_RIGHT);
    EXPECT_TRUE(b.has_focus());
    key(SDLK_LEFT);
    EXPECT_TRUE(a.has_focus());
    key(SDLK_TAB, {.shift = true});
    EXPECT_TRUE(name.has_focus()) << "Shift+Tab wraps to the last";
    log.clear();
    send<TextInputEvent>("Ayla");
    EXPECT_EQ(name.text(), "Ayla");
    EXPECT_TRUE(log.empty()) << "typed text stays in the field";
    // With nothing focused keys go on to the nodes.
    gui.set_focus(nullptr);
    // Only the press is sent, hence a single entry in the log.
    send<KeyEvent>(SDLK_h, true);
    EXPECT_EQ(log, (std::vector<std::string>{"unhandled"}));
}

TEST_F(GuiRouterTest, LeavingTheTreeHandsTheStageBack) {
    auto& b = screen.add_child<Button>("Build");
    b.set_rect({200, 200, 100, 40});
    // The removed Gui stays alive in gone. A router still holding it would not crash but let the
    // button take the click, and the log would stay empty.
    auto gone = tree.root().remove_child(gui);
    click({250, 220});  // the router must not call into the removed Gui
    EXPECT_EQ(log, (std::vector<std::string>{"unhandled", "plot", "unhandled"}));
    // Destroys the first Gui. The fixture's gui reference dangles from here on, so the rest of the
    // test must use again.
    gone.reset();
    Gui& again = tree.root().add_child<Gui>();
    again.set_viewport_size({800, 600});
    log.clear();
    // The same click on the same button as before, now kept from the field because a Gui is back.
    click({250, 220});
    EXPECT_TRUE(log.empty()) << "a new Gui takes the stage on entering";
}

TEST_F(GuiTest, CursorComesFromTheControlUnderThePointerOrItsPassingAncestors) {
    // The search starts at the control under the pointer. A name there decides; without one, a
    // Pass control hands the question to its parent and a Stop control ends it with the arrow. A
    // value that is present but unusable, such as an unknown name or a number, also ends it with
    // the arrow and does not fall back to the panel's "move".
    struct Case {
        const char* name;
        nlohmann::json child_cursor;  // null: the child names none
        MouseFilter child_filter;
        nlohmann::json panel_cursor;
        CursorShape shape;
    } cases[] = {
        {"named on the control", "pointing_hand", MouseFilter::Stop, "move", CursorShape::PointingHand},
        {"a pass control defers", nullptr, MouseFilter::Pass, "move", CursorShape::Move},
        {"a stop control ends the search", nullptr, MouseFilter::Stop, "move", CursorShape::Arrow},
        {"an explicit arrow wins over the parent", "arrow", MouseFilter::Pass, "move", CursorShape::Arrow},
        {"resize grip", "diagonal_resize", MouseFilter::Stop, nullptr, CursorShape::ResizeDiagonal},
        {"unknown name", "busy_hourglass", MouseFilter::Pass, "move", CursorShape::Arrow},
        {"not a name", 3, MouseFilter::Pass, "move", CursorShape::Arrow},
        {"nothing named", nullptr, MouseFilter::Pass, nullptr, CursorShape::Arrow},
    };
    for (const Case& c : cases) {
        auto& panel = screen.add_child<Control>("Panel");
        panel.set_rect({0, 0, 200, 200});
        // The key is left unset for null, so that the rows test a missing entry and not a stored
        // null.
        if (!c.panel_cursor.is_null()) panel.set_meta(Gui::CURSOR_META, c.panel_cursor);
        auto& child = panel.add_child<Control>("Child");
        child.set_rect({10, 10, 50, 50});
        child.set_mouse_filter(c.child_filter);
        if (!c.child_cursor.is_null()) child.set_meta(Gui::CURSOR_META, c.child_cursor);

        gui.handle(GuiEvent::motion({30, 30}));
        // The child has to be the hovered one in each row, or the shape could come straight from
        // the panel without any search.
        ASSERT_EQ(gui.hovered(), &child) << c.name;
        EXPECT_EQ(gui.pointer_cursor(), c.shape) << c.name;
        screen.remove_child(panel);
    }
    // No control under the pointer means the plain arrow.
    EXPECT_EQ(Gui::cursor_for(nullptr), CursorShape::Arrow);
}

TEST_F(GuiTest, CursorFollowsHoverAndStaysWithAHeldPress) {
    auto& b = button_at({0, 0, 100, 40});
    b.set_meta(Gui::CURSOR_META, "pointing_hand");
    auto& grip = screen.add_child<Control>("Grip");
    grip.set_rect({300, 300, 30, 30});
    grip.set_meta(Gui::CURSOR_META, "diagonal_resize");

    gui.handle(GuiEvent::motion({50, 20}));
    EXPECT_EQ(gui.pointer_cursor(), CursorShape::PointingHand);
    gui.handle(GuiEvent::motion({500, 500}));
    EXPECT_EQ(gui.pointer_cursor(), CursorShape::Arrow) << "off every control";

    gui.handle(GuiEvent::motion({310, 310}));
    // The press ties the pointer to the grip until the release, so the motion over the button
    // changes nothing yet.
    gui.handle(GuiEvent::mouse_button({310, 310}, GuiMouseButton::Left, true));
    gui.handle(GuiEvent::motion({50, 20}));
    EXPECT_EQ(gui.pointer_cursor(), CursorShape::ResizeDiagonal) << "a drag keeps its cursor over other controls";
    // The release is enough to update the cursor; no further motion is needed.
    gui.handle(GuiEvent::mouse_button({50, 20}, GuiMouseButton::Left, false));
    EXPECT_EQ(gui.pointer_cursor(), CursorShape::PointingHand);

    // The button is removed while the pointer rests on it, and no event or step follows, so the
    // removal itself has to clear the cursor.
    screen.remove_child(b);
    EXPECT_EQ(gui.pointer_cursor(), CursorShape::Arrow) << "a control that left lets go of the cursor";
}

}  // namespace
}  // namespace engine
