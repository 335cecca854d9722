// Makes a panel movable by a handle, resizable by a corner grip (0.6 to 1.4 times),
// minimisable and resettable, and keeps its place, scale and minimised state in the
// device settings under the panel's id, anchored to the nearer screen edges.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/control.h"

namespace engine {
class Canvas;
}

namespace game {

class UiSettings;

// Where a panel sits while the player has not placed it: distances from the screen
// edge that ax (0 left, 1 right) and ay (0 top, 1 bottom) name.
struct PanelSpot {
    int ax = 0;
    int ay = 0;
    double x = 0;
    double y = 0;
};

struct PanelMoverOptions {
    // Whether a press at a point in the panel's coordinates may move it; none: everywhere.
    std::function<bool(engine::Vec2)> handle;
    // The panel draws the grip itself in its bottom-right corner.
    bool drawn_grip = false;
    // The panel shrinks to its content's minimum size before each placing.
    bool fit_content = false;
    // A touch device: a larger grip.
    bool touch = false;
};

class PanelMover : public engine::Node {
public:
    static constexpr double DRAG_THRESHOLD = 8.0;
    static constexpr double MARGIN = 16.0;
    static constexpr double GRIP_HIT = 28.0;
    static constexpr double GRIP_HIT_TOUCH = 44.0;
    static constexpr engine::Color GRIP_COLOUR{0.85, 0.65, 0.35, 0.75};
    static constexpr engine::Color GRIP_HOT{1.0, 0.93, 0.72};
    static constexpr std::string_view CURSOR_META = "mouse_cursor";

    enum class Mode { NONE, ARMED, DRAG, GRIP };

    explicit PanelMover(UiSettings& settings);

    // Before entering: remembers the panel, its id and default spot, and adds itself to the panel.
    void setup(engine::Control& target, std::string panel_id, std::optional<PanelSpot> default_spot,
               PanelMoverOptions options = {});

    // Puts the panel at its spot, kept 16 px inside the visible area.
    void place();
    bool pinned() const;
    double user_scale() const;
    bool minimized() const;
    void set_minimized(bool on);
    bool busy() const { return mode_ == Mode::DRAG || mode_ == Mode::GRIP; }
    Mode mode() const { return mode_; }
    const std::string& panel_id() const { return id_; }

    // Governs the drawn grip: its presses, its highlight and its drawing.
    bool grip_enabled = true;
    // A grip control for the owner to put inside the panel.
    engine::Control& make_grip(engine::Node& row);
    // The grip square in the panel's coordinates.
    engine::Rect2 grip_rect() const;
    double grip_side() const { return options_.touch ? GRIP_HIT_TOUCH : GRIP_HIT; }
    bool grip_hot() const { return grip_hot_; }

    // The three grip strokes for a box (start, end) and their colour.
    struct GripStrokes {
        std::array<std::pair<engine::Vec2, engine::Vec2>, 3> lines;
        engine::Color colour;
    };
    static GripStrokes grip_strokes(const engine::Rect2& box, bool hot);
    // For panels with a drawn grip, from the panel's own drawing: the strokes at its
    // bottom-right corner while grip_enabled.
    void draw_grip(engine::Canvas& canvas) const;
    static void draw_strokes(engine::Canvas& canvas, const GripStrokes& strokes);

    // A pointer event on the panel (position local to it, global_position on screen);
    // true when the mover took it.
    bool panel_input(const engine::GuiEvent& ev);
    // A pointer event on a grip control made by make_grip.
    bool grip_input(const engine::GuiEvent& ev);
    void grip_hover(bool inside);
    void pointer_left_panel();

    engine::Signal<> tapped;
    engine::Signal<> layout_changed;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    nlohmann::json record() const;
    void write(const nlohmann::json& rec);
    // The visible area in the panel's parent's coordinates.
    engine::Rect2 bounds() const;
    engine::Vec2 shown_size() const;
    engine::Vec2 clamp_position(engine::Vec2 p) const;
    engine::Vec2 to_parent(engine::Vec2 screen) const;
    void follow(engine::Vec2 screen);
    void finish();
    void save_spot();
    void unpin();
    void reset_scale();
    void apply_scale();
    void start_resize(engine::Vec2 screen);
    void place_later();
    engine::Vec2 viewport() const;

    UiSettings& settings_;
    engine::NodeRef<engine::Control> panel_;
    std::string id_;
    std::optional<PanelSpot> default_spot_;
    PanelMoverOptions options_;
    Mode mode_ = Mode::NONE;
    engine::Vec2 press_;
    engine::Vec2 grab_;
    double start_scale_ = 1.0;
    engine::Vec2 fixed_;
    bool grip_hot_ = false;
    engine::Vec2 watched_viewport_;
    std::vector<engine::NodeRef<engine::Control>> grips_;
};

}  // namespace game
