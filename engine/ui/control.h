// The base of every interface element: a rectangle placed by anchors and offsets inside
// its parent, with a minimum size, size flags for containers, a mouse filter, focus,
// a tooltip, theme lookups and automatic translation of its texts.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/canvas_item.h"
#include "engine/ui/gui_event.h"
#include "engine/ui/style_box.h"
#include "engine/ui/theme.h"

namespace engine {

class Gui;
class TextMeasure;
class TranslationServer;

// Whether pointer events stop at a control, go on to its parent, or pass through it.
enum class MouseFilter { Stop, Pass, Ignore };
// How a control that has just appeared or moved treats a press (see set_press_guard).
enum class PressGuard { Off, Swallow, PassThrough };
// Click: the pointer gives focus; All: the pointer and the keyboard do.
enum class FocusMode { None, Click, All };
// Which side moves when the minimum size pushes the rectangle wider than its anchors.
enum class GrowDirection { Begin, End, Both };
enum class LayoutDirection { Inherited, Ltr, Rtl, Locale };
enum class AutoTranslate { Inherit, Always, Disabled };
enum class LayoutPreset {
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    CenterLeft,
    CenterTop,
    CenterRight,
    CenterBottom,
    Center,
    LeftWide,
    TopWide,
    RightWide,
    BottomWide,
    VCenterWide,
    HCenterWide,
    FullRect
};

// How a container sizes and places a child along one axis (bits).
namespace size_flags {
inline constexpr int SHRINK_BEGIN = 0;
inline constexpr int FILL = 1;
inline constexpr int EXPAND = 2;
inline constexpr int SHRINK_CENTER = 4;
inline constexpr int SHRINK_END = 8;
inline constexpr int EXPAND_FILL = FILL | EXPAND;
}  // namespace size_flags

class Control : public CanvasItem {
public:
    explicit Control(std::string name = "Control");
    ~Control() override;

    // ---- placement ------------------------------------------------------
    double anchor(Side s) const { return anchors_[idx(s)]; }
    // Moves the anchor; keep_offset leaves the offset as it is (so the edge moves),
    // otherwise the offset is changed so the edge stays where it is.
    void set_anchor(Side s, double v, bool keep_offset = false);
    double offset(Side s) const { return offsets_[idx(s)]; }
    void set_offset(Side s, double v);
    void set_anchors_preset(LayoutPreset p, bool keep_offsets = false);
    // Anchors for the preset and offsets that give the control its minimum size there.
    void set_anchors_and_offsets_preset(LayoutPreset p, double margin = 0.0);
    GrowDirection h_grow() const { return h_grow_; }
    GrowDirection v_grow() const { return v_grow_; }
    void set_h_grow(GrowDirection g);
    void set_v_grow(GrowDirection g);

    // Position relative to the parent control (or the screen), and size.
    Vec2 position() const { return position_; }
    Vec2 size() const { return size_; }
    Rect2 rect() const { return {position_, size_}; }
    void set_position(Vec2 p);
    void set_size(Vec2 s);
    void set_rect(const Rect2& r);
    // Position on the canvas layer (ignores rotation and scale).
    Vec2 global_position() const;
    Rect2 global_rect() const { return {global_position(), size_}; }
    void set_global_position(Vec2 p);
    // The area the anchors refer to: the parent control's size, or the screen's.
    Vec2 parent_area_size() const;

    Vec2 pivot_offset() const { return pivot_; }
    void set_pivot_offset(Vec2 p) { pivot_ = p; }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    double rotation() const { return rotation_; }
    void set_rotation(double radians) { rotation_ = radians; }
    Transform2D local_transform() const override;
    // Whether a canvas-space point lies inside this control (after rotation and scale).
    bool has_global_point(Vec2 global) const;

    // ---- minimum size -----------------------------------------------------
    Vec2 custom_minimum_size() const { return custom_min_; }
    void set_custom_minimum_size(Vec2 s);
    // The larger of the custom minimum and what the content needs.
    Vec2 combined_minimum_size() const;
    // Call when content that the minimum size depends on changed.
    void update_minimum_size();

    // ---- container hints ------------------------------------------------
    int h_size_flags() const { return h_flags_; }
    int v_size_flags() const { return v_flags_; }
    void set_h_size_flags(int f);
    void set_v_size_flags(int f);
    double stretch_ratio() const { return stretch_ratio_; }
    void set_stretch_ratio(double r);

    // ---- pointer and focus ----------------------------------------------
    MouseFilter mouse_filter() const { return mouse_filter_; }
    void set_mouse_filter(MouseFilter f) { mouse_filter_ = f; }
    // A control that spends something (gold, a supply, a life, a favour), or that pops up
    // where the player may be clicking, takes a press only once it has been on screen for
    // settle_sec of real time and has stopped moving: the second press of a double-click
    // that opened it, or a press that lands on it as it flies in, was never meant for it.
    // Swallow drops such a press (nothing beneath hears it either); PassThrough lets it reach
    // what lies beneath, as if the control and its children were not there yet.
    static constexpr double PRESS_GUARD_SEC = 0.25;
    static constexpr const char* PRESS_GUARD_GROUP = "press_guarded";
    void set_press_guard(PressGuard mode, double settle_sec = PRESS_GUARD_SEC);
    PressGuard press_guard() const { return press_guard_; }
    // Whether a press may reach the control now (always true without a guard).
    bool press_guard_settled(double now_sec) const;
    // The interface's look at the control at the start of each frame, before its input.
    void sample_press_guard(double now_sec);
    bool clip_contents() const { return clip_contents_; }
    void set_clip_contents(bool on) {
        clip_contents_ = on;
        set_clip_children(on);
    }
    // What clip_contents clips the children to: the control's own rectangle.
    std::optional<Rect2> clip_rect() const override { return Rect2{{}, size_}; }
    FocusMode focus_mode() const { return focus_mode_; }
    void set_focus_mode(FocusMode m);
    // Neighbours for arrow keys and Tab; unset ones are found by geometry / tree order.
    void set_focus_neighbor(Side s, Control* c) { neighbors_[idx(s)] = NodeRef<Control>(c); }
    Control* focus_neighbor(Side s) const { return neighbors_[idx(s)].get(); }
    void set_focus_next(Control* c) { focus_next_ = NodeRef<Control>(c); }
    void set_focus_previous(Control* c) { focus_prev_ = NodeRef<Control>(c); }
    Control* focus_next() const { return focus_next_.get(); }
    Control* focus_previous() const { return focus_prev_.get(); }
    bool has_focus() const;
    void grab_focus();
    void release_focus();
    // Whether keyboard focus may land here now: focus mode, visible, enabled.
    virtual bool can_take_focus(bool by_keyboard) const;

    const std::string& tooltip_text() const { return tooltip_; }
    void set_tooltip_text(std::string t) { tooltip_ = std::move(t); }
    // The tooltip shown at a local point; rich controls may vary it.
    virtual std::string tooltip_at(Vec2 local) const;

    // The pointer is over this control (and it takes pointer events).
    bool is_hovered() const { return hovered_; }
    // The pointer is over this control or any control inside it.
    bool has_hover_in_tree() const;

    // ---- direction and translation --------------------------------------
    LayoutDirection layout_direction() const { return layout_dir_; }
    void set_layout_direction(LayoutDirection d);
    bool is_layout_rtl() const;
    AutoTranslate auto_translate() const { return auto_translate_; }
    void set_auto_translate(AutoTranslate m);
    bool can_auto_translate() const;
    // The text as shown: translated by its English source unless this control opts out.
    std::string translate(std::string_view source) const;

    // ---- theme ----------------------------------------------------------
    void set_theme(std::shared_ptr<const Theme> t);
    const std::shared_ptr<const Theme>& theme() const { return theme_; }
    // Looks the item up under this type instead of the class's own first.
    void set_theme_type_variation(std::string v) {
        theme_variation_ = std::move(v);
        queue_redraw();
    }
    void add_theme_color_override(const std::string& name, Color c);
    void add_theme_constant_override(const std::string& name, int v);
    void add_theme_font_size_override(const std::string& name, int px);
    void add_theme_font_override(const std::string& name, std::string font);
    // Whether a font of its own is set on this control (not inherited from a theme).
    bool has_theme_font_override(const std::string& name) const { return font_ovr_.contains(name); }
    void add_theme_stylebox_override(const std::string& name, Theme::StyleBoxPtr box);
    void remove_theme_override(const std::string& name);
    Color theme_color(std::string_view name) const;
    int theme_constant(std::string_view name) const;
    int theme_font_size(std::string_view name = "font_size") const;
    std::string theme_font(std::string_view name = "font") const;
    // Never null: an empty box when nothing names one.
    Theme::StyleBoxPtr theme_stylebox(std::string_view name) const;
    bool has_theme_stylebox(std::string_view name) const;

    // The text measure of this control's interface (the estimate when none is set).
    const TextMeasure& text_measure() const;
    // The interface router this control lives under, when there is one.
    Gui* gui() const;
    TranslationServer* translation_server() const;

    // ---- input ------------------------------------------------------------
    // An event aimed at this control; positions are local. Returns whether it took it.
    virtual bool gui_input(const GuiEvent& ev);
    // Shortcut keys reach every visible enabled control before focus and pointer routing.
    virtual bool shortcut_input(const GuiEvent& ev) {
        (void)ev;
        return false;
    }

    // ---- signals --------------------------------------------------------
    Signal<> resized;
    Signal<> minimum_size_changed;
    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<const GuiEvent&> gui_event_received;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    void on_ready() override;

    // What the content needs, before the custom minimum is applied.
    virtual Vec2 minimum_size() const { return {}; }
    // The theme types to look items up under, most specific first.
    virtual std::span<const std::string_view> theme_types() const;
    // The locale changed or a text's translation mode did: refresh shown texts.
    virtual void on_translation_changed() {}
    // Size or position changed.
    virtual void on_resized() {}
    // A child control's minimum size, flags or visibility changed.
    virtual void on_child_layout_changed() {}
    virtual void on_focus_changed(bool focused) { (void)focused; }
    virtual void on_hover_changed(bool hovered) { (void)hovered; }
    virtual void on_theme_changed() {}

    static constexpr int idx(Side s) { return static_cast<int>(s); }

private:
    friend class Gui;
    friend class Container;

    // Recomputes the rectangle from anchors, offsets and minimum size.
    void update_rect();
    void notify_parent_layout();
    void propagate_theme_changed();
    void propagate_translation_changed();
    void set_hovered(bool on);

    std::array<double, 4> anchors_{0, 0, 0, 0};
    std::array<double, 4> offsets_{0, 0, 0, 0};
    Vec2 position_;
    Vec2 size_;
    Vec2 custom_min_;
    Vec2 pivot_;
    Vec2 scale_{1.0, 1.0};
    double rotation_ = 0.0;
    GrowDirection h_grow_ = GrowDirection::End;
    GrowDirection v_grow_ = GrowDirection::End;
    int h_flags_ = size_flags::FILL;
    int v_flags_ = size_flags::FILL;
    double stretch_ratio_ = 1.0;
    MouseFilter mouse_filter_ = MouseFilter::Stop;
    PressGuard press_guard_ = PressGuard::Off;
    double press_guard_sec_ = PRESS_GUARD_SEC;
    Rect2 guard_rect_;               // where it stood at the last sample
    double guard_shown_sec_ = -1.0;  // when it last came on screen; below zero: not shown
    bool guard_still_ = false;       // it stood in the same place at the last two looks
    FocusMode focus_mode_ = FocusMode::None;
    std::array<NodeRef<Control>, 4> neighbors_;
    NodeRef<Control> focus_next_;
    NodeRef<Control> focus_prev_;
    std::string tooltip_;
    LayoutDirection layout_dir_ = LayoutDirection::Inherited;
    AutoTranslate auto_translate_ = AutoTranslate::Inherit;
    std::shared_ptr<const Theme> theme_;
    std::string theme_variation_;
    std::unordered_map<std::string, Color> color_ovr_;
    std::unordered_map<std::string, int> constant_ovr_;
    std::unordered_map<std::string, int> font_size_ovr_;
    std::unordered_map<std::string, std::string> font_ovr_;
    std::unordered_map<std::string, Theme::StyleBoxPtr> stylebox_ovr_;
    ConnectionId locale_conn_ = 0;
    NodeRef<Node> locale_source_;
    bool clip_contents_ = false;
    bool hovered_ = false;
    bool updating_rect_ = false;
};

}  // namespace engine
