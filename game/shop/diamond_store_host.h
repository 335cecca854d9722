// What the diamond store browser may ask of the screen that hosts it (the shop): a few look
// helpers, the shop's state, a redraw, a pack press, the royal line's timer and voice, the
// royal pack's selector, the order-code field and the footer. The browser reaches nothing
// else of the screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class Control;
class Label;
class LineEdit;
class Node;
class StyleBoxFlat;
}  // namespace engine

namespace game {

class ShopManager;

class DiamondStoreHost {
public:
    // The pack pictures by entry id, and the shader they are drawn through.
    static std::string diamond_art(std::string_view id);
    static constexpr std::string_view DIAMOND_FX = "resources/diamond_offer";

    // Anchors a child of its parent to the fraction (left, top) to (right, bottom).
    static void place(engine::Control& node, double left, double top, double right, double bottom);
    // A label made under parent, untranslated, in a size and a colour.
    static engine::Label& label(engine::Node& parent, std::string name, std::string text, int size,
                                engine::Color colour);
    // A flat face: a 2-pixel border, corner radius 5 and the margin on every side.
    static std::shared_ptr<engine::StyleBoxFlat> box(engine::Color fill, engine::Color border, double margin = 22);
    // A comma before every group of three digits from the right: 14000 -> "14,000".
    static std::string group_digits(long long value);

    virtual ~DiamondStoreHost() = default;

    // The shop service; null when it is gone.
    virtual ShopManager* store() const = 0;
    // Whether the diamond tab shows.
    virtual bool showing_diamonds() const = 0;
    // Redraws the screen's state (the order bar follows the restore toggle).
    virtual void refresh_store() = 0;
    // Starts buying a pack.
    virtual void pack_pressed(const std::string& id) = 0;
    // The royal pack's selector: the host tries the royal line when the pointer enters it.
    virtual void set_royal_offer(engine::Control* selector) = 0;
    // The royal line's timer (it tries the line when it runs out) and its voice.
    virtual void start_royal_timer() = 0;
    virtual void stop_royal_timer() = 0;
    virtual void stop_royal_voice() = 0;
    // The order-code field and the footer row ("Content/Footer").
    virtual engine::LineEdit* order_code_field() = 0;
    virtual engine::Control* footer() = 0;
};

}  // namespace game
