// The tip card: a dark leather card with a tail pointing at its target, a pulsing ring
// around the target and a closing button. It follows its target every frame, pops in
// and fades out on real time, and closes on its button, Esc, a tap outside it, its
// target's loss or its caller's own test.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/tween.h"
#include "engine/ui/control.h"
#include "game/kit/palette.h"
#include "game/kit/tip_placement.h"

namespace engine {
class Button;
class Content;
class InputEvent;
class Node2D;
class PanelContainer;
class RichText;
class StyleBoxFlat;
}  // namespace engine

namespace game {

class UiSettings;

// What a tip points at: a rectangle on screen, a function giving one, a control, or a
// battle object (a square around its position).
class TipTarget {
public:
    using RectSource = std::function<std::optional<engine::Rect2>()>;

    static TipTarget rect(engine::Rect2 r);
    static TipTarget from(RectSource fn);
    static TipTarget control(engine::Control& c);
    static TipTarget object(engine::Node2D& n);

    bool is_object() const { return object_was_set_; }
    // An object target that was freed or left the tree.
    bool lost() const;
    // The rectangle on screen now; empty while the target is hidden or gone.
    engine::Rect2 screen_rect(double radius, engine::Vec2 offset) const;

private:
    std::optional<engine::Rect2> fixed_;
    RectSource source_;
    engine::NodeRef<engine::Control> control_;
    engine::NodeRef<engine::Node2D> object_;
    bool object_was_set_ = false;
};

struct TipOptions {
    int layer = 20;
    // Record the tip as seen when it shows; false leaves that to the caller.
    bool mark = true;
    double width = 440;
    std::string portrait;
    std::string title;
    // Empty: no button.
    std::string button = "Got it";
    std::vector<std::string> side = {"above", "below", "right", "left"};
    double gap = 18;
    TipTarget::RectSource avoid;
    // Tested each frame; true closes the tip with "completed".
    std::function<bool()> until;
    bool ring = true;
    double radius = 64;
    engine::Vec2 offset;
    bool tap_dismiss = true;
};

class TipCallout : public engine::Control {
public:
    static constexpr double PAD = 20;
    static constexpr double RING_GROW = 8;
    static constexpr engine::Color LEATHER{0.11, 0.075, 0.05, 0.95};
    static constexpr engine::Color LEATHER_RIM{0.62, 0.36, 0.05};
    static constexpr engine::Color CREAM = palette::CREAM;
    static constexpr engine::Color RING{1.0, 0.85, 0.5};

    TipCallout();

    // Before the card enters. settings and content may be null (motion on, no portrait).
    void setup(std::string id, TipTarget target, std::string text, TipOptions options, const UiSettings* settings,
               const engine::Content* content);
    const std::string& id() const { return id_; }
    const TipOptions& options() const { return options_; }

    // Only the first call counts.
    void dismiss(const std::string& reason = "got_it");
    bool is_closing() const { return closing_; }
    engine::Rect2 target_rect() const { return target_.screen_rect(options_.radius, options_.offset); }

    // Takes an input event before the rest of the game; true when it is consumed.
    bool handle_input(const engine::InputEvent& ev);

    // What is drawn under the card this frame.
    struct RingShape {
        bool circle = false;
        engine::Rect2 rect;  // the target grown by RING_GROW
        engine::Color colour;
    };
    std::optional<RingShape> ring_shape() const;
    // The tail's three corners on screen (base, base, tip) at the card's present scale.
    std::optional<std::array<engine::Vec2, 3>> tail_shape() const;

    bool card_shown() const;
    engine::PanelContainer* card() const { return card_.get(); }
    engine::Button* got_it_button() const { return got_it_.get(); }
    const TipPlacement& placement() const { return placement_; }
    double appear() const { return appear_; }

    // The ring around the target and the card's tail, under the card.
    void draw(engine::Canvas& canvas) override;

    engine::Signal<const std::string&, const std::string&> dismissed;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;
    void input(engine::InputEvent& ev) override;

private:
    void build();
    void follow(bool forced);
    void place();
    void set_appear(double a);
    bool motion() const;
    engine::Vec2 screen_size() const;
    void finish(const std::string& reason);

    std::string id_;
    TipTarget target_;
    std::string text_;
    TipOptions options_;
    const UiSettings* settings_ = nullptr;
    const engine::Content* content_ = nullptr;

    engine::NodeRef<engine::PanelContainer> card_;
    engine::NodeRef<engine::RichText> body_;
    engine::NodeRef<engine::Button> got_it_;
    engine::NodeRef<engine::Tween> tween_;
    std::shared_ptr<engine::StyleBoxFlat> ring_box_;
    TipPlacement placement_;
    engine::Rect2 last_rect_;
    engine::Vec2 last_size_;
    double appear_ = 0.0;
    double pulse_sec_ = 0.0;
    bool waiting_first_frame_ = true;
    bool closing_ = false;
    bool early_input_ = false;
};

}  // namespace game
