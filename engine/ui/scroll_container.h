// Shows part of one larger child and scrolls it: the wheel, dragging on touch, the
// scroll bars' values, and following keyboard focus so the focused control stays in view.
#pragma once

#include "engine/ui/container.h"

namespace engine {

enum class ScrollMode { Disabled, Auto, AlwaysShow, NeverShow };

class ScrollContainer : public Container {
public:
    explicit ScrollContainer(std::string name = "ScrollContainer");

    Vec2 scroll() const { return scroll_; }
    // Clamped to what the content allows.
    void set_scroll(Vec2 s);
    Vec2 max_scroll() const;
    void set_horizontal_mode(ScrollMode m) {
        h_mode_ = m;
        queue_sort();
    }
    void set_vertical_mode(ScrollMode m) {
        v_mode_ = m;
        queue_sort();
    }
    bool follow_focus() const { return follow_focus_; }
    void set_follow_focus(bool on) { follow_focus_ = on; }
    // Pixels per wheel step.
    void set_wheel_step(double px) { wheel_step_ = px; }
    bool h_bar_visible() const;
    bool v_bar_visible() const;
    // Scrolls the least needed so that c (a descendant) is wholly in view.
    void ensure_control_visible(const Control& c);

    bool gui_input(const GuiEvent& ev) override;
    void draw(Canvas& canvas) override;
    Signal<> scroll_started;
    Signal<> scroll_ended;

protected:
    Vec2 minimum_size() const override;
    void sort() override;
    void on_enter_tree() override;
    std::span<const std::string_view> theme_types() const override;

private:
    Control* content() const;
    Vec2 view_size() const;

    Vec2 scroll_;
    ScrollMode h_mode_ = ScrollMode::Auto;
    ScrollMode v_mode_ = ScrollMode::Auto;
    bool follow_focus_ = false;
    bool dragging_ = false;
    double wheel_step_ = 40.0;
};

}  // namespace engine
