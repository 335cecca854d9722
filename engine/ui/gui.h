// Routes input to the interface before the field: shortcuts, then the focused control
// for keys and text, then the control under the pointer for pointer events. Keeps the
// focus owner, the hovered control, open modal layers and the tooltip. It is the input
// router's "controls first" stage, so the field only hears what no control took.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/input/input_router.h"
#include "engine/ui/control.h"

namespace engine {

enum class CursorShape;
class Label;
class PanelContainer;
class TextMeasure;

class Gui : public Node, public ControlInputStage {
public:
    static constexpr const char* GROUP = "gui";
    static constexpr int TOOLTIP_LAYER = 128;

    Gui();
    ~Gui() override;

    // Becomes the router's control stage (nullptr lets go). On entering the tree the Gui
    // takes the stage of a router placed directly under the root by itself.
    void attach_input_router(InputRouter* router);
    // The router's entry: offers a runtime event to the controls; true when one took it.
    bool route(InputEvent& ev) override;

    // The screen area that top-level controls anchor to; resizing lays them out again.
    Vec2 viewport_size() const { return viewport_size_; }
    void set_viewport_size(Vec2 s);

    const TextMeasure& text_measure() const;
    // The renderer's fonts once a window exists; nullptr returns to the estimate.
    void set_text_measure(const TextMeasure* m) { measure_ = m; }
    const std::shared_ptr<const Theme>& theme() const { return theme_; }
    void set_theme(std::shared_ptr<const Theme> t) { theme_ = std::move(t); }

    // Offers an event to the interface; true when a control took it (or a stop
    // control or a modal layer ate it), so the field must not see it.
    bool handle(const GuiEvent& ev);

    Control* focus_owner() const { return focus_.get(); }
    void set_focus(Control* c);
    Control* hovered() const { return hovered_.get(); }
    // The control a press went down on; it gets the release and drags.
    Control* pressed_control() const { return pressed_.get(); }

    // Moves focus as Tab / Shift+Tab would; returns the new owner (or null).
    Control* focus_next_control(bool backwards);
    // The control an arrow key leads to from `from`: its neighbour, else the nearest by geometry.
    Control* focus_neighbor_in_direction(Control& from, Side dir) const;

    // Shows a modal layer: presses outside it are eaten (and close it when asked);
    // when it closes focus goes back to restore_focus_to (or to who had it).
    void push_modal(Control& layer, Control* restore_focus_to = nullptr, bool close_on_outside_press = true);
    // Hides the layer and restores focus; false when it was not open.
    bool close_modal(Control& layer);
    Control* top_modal() const;
    Signal<Control&> modal_closed;

    // Tooltip: shown after the pointer rests on a control with a tooltip. It goes when its
    // control hides, is freed, turns disabled or enabled, loses the pointer, or lies under a
    // modal layer or a newer screen; after a change of state it waits for the pointer to move.
    double tooltip_delay_sec() const { return tooltip_delay_sec_; }
    void set_tooltip_delay_sec(double s) { tooltip_delay_sec_ = s; }
    bool tooltip_visible() const { return tooltip_visible_; }
    const std::string& tooltip_text() const { return tooltip_text_; }
    // Top-left of the tooltip: below-right of the pointer, kept on screen.
    Vec2 tooltip_position() const;
    // The panel that shows the tooltip (a Gui child on its own top layer).
    const PanelContainer& tooltip_panel() const { return *tooltip_panel_; }
    Vec2 pointer_position() const { return pointer_; }

    // Controls name the cursor they want in this metadata entry ("pointing_hand", "move", ...).
    static constexpr const char* CURSOR_META = "mouse_cursor";
    // The cursor over c: the first named one from c up through the controls that let the
    // pointer pass to their parent; the arrow when none names one or a name is unknown.
    static CursorShape cursor_for(const Control* c);
    // The cursor the window shows now: that of the control a held press went down on
    // (a drag keeps its cursor), else of the hovered control.
    CursorShape pointer_cursor() const;

    // A control leaving the tree lets go of focus, hover and presses.
    void forget(Control& c);

    Signal<Control*> focus_changed;

protected:
    void process(double dt_sec) override;
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    struct Modal {
        NodeRef<Control> layer;
        NodeRef<Control> restore;
        bool close_on_outside = true;
    };

    bool handle_pointer(const GuiEvent& ev);
    // Whether a press at global would stay in the interface (a stop control, a modal layer, a held press).
    bool keeps_pointer(Vec2 global) const;
    void refresh_tooltip();
    void sync_tooltip_panel();
    // Hover follows what lies under the resting pointer: a control that hid, left the tree or
    // was covered since the last motion stops being hovered.
    void recheck_hover();
    bool handle_key(const GuiEvent& ev);
    bool handle_shortcut(Node& n, const GuiEvent& ev);
    // The topmost control at a canvas point that takes pointer events, inside root.
    Control* control_at(Vec2 global) const;
    Control* control_at_in(Control& c, Vec2 global) const;
    bool deliver(Control* target, const GuiEvent& ev, bool pass_up);
    void set_hover(Control* c);
    std::vector<Control*> top_level_controls() const;
    std::vector<Control*> focus_chain() const;
    void relayout_top_level();
    // The press guards' look at their controls, at the start of every frame.
    void sample_press_guards();
    double now_sec() const;

    NodeRef<InputRouter> router_;
    bool wheel_taken_ = false;
    bool press_kept_ = false;  // the held press was taken by the interface
    Vec2 viewport_size_;
    const TextMeasure* measure_ = nullptr;
    std::shared_ptr<const Theme> theme_;
    NodeRef<Control> focus_;
    NodeRef<Control> hovered_;
    NodeRef<Control> pressed_;
    std::vector<Modal> modals_;
    Vec2 pointer_;
    double hover_rest_sec_ = 0.0;
    double tooltip_delay_sec_ = 0.5;
    bool tooltip_visible_ = false;
    bool tooltip_waits_for_motion_ = false;
    NodeRef<Control> tooltip_owner_;
    bool tooltip_owner_disabled_ = false;
    std::string tooltip_text_;
    PanelContainer* tooltip_panel_ = nullptr;
    Label* tooltip_label_ = nullptr;
    ConnectionId frame_sample_ = 0;
};

}  // namespace engine
