/*
 * Shows a live count in a pill that rides on another control. Entering the tree sets the fixed
 * size and builds the label; after that each frame polls the count callback, decides visibility
 * and moves the pill to the target's corner. The target is held by reference, and once it is gone
 * the pill hides and stays where it was.
 */
#include "game/camp/camp_count_badge.h"

#include <string>

#include "engine/render/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"

namespace game {

CampCountBadge::CampCountBadge(std::string name, engine::Control& target, std::function<int()> count)
    : engine::Control(std::move(name)), target_(target), count_(std::move(count)) {}

void CampCountBadge::on_enter_tree() {
    engine::Control::on_enter_tree();
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_size(SIZE);
    set_z_index(Z_ORDER);
    // A badge that enters the tree again keeps the label it already has instead of stacking a
    // second one.
    if (!find<engine::Label>("Count", false)) {
        auto& label = add_child<engine::Label>("", "Count");
        label.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        label.set_horizontal_alignment(engine::HAlign::Center);
        label.set_vertical_alignment(engine::VAlign::Center);
        label.add_theme_font_size_override("font_size", FONT_SIZE);
        label.add_theme_color_override("font_color", engine::Color::white());
        label.set_mouse_filter(engine::MouseFilter::Ignore);
        label.set_auto_translate(engine::AutoTranslate::Disabled);
    }
}

void CampCountBadge::process(double) {
    engine::Control* target = target_.get();
    const int n = count_ ? count_() : 0;
    const bool show = target && target->is_visible_in_tree() && n > 0;
    set_visible(show);
    if (!target) return;
    // The pill sits 4 pixels in from the target's top and right edges: a target 200 wide at x 500
    // puts it at 500 + 200 - 40 - 4 = 656.
    set_global_position(target->global_position() + engine::Vec2{target->size().x - SIZE.x - 4, 4});
    if (n != shown_) {
        shown_ = n;
        // 99 still prints as "99" and 100 becomes "99+", while count() keeps the full number.
        if (auto* label = find<engine::Label>("Count", false)) label->set_text(n > 99 ? "99+" : std::to_string(n));
    }
}

void CampCountBadge::draw(engine::Canvas& canvas) {
    auto pill = engine::make_trimmed_box(FILL, RIM, RIM_PX, RADIUS, 12, 0);
    pill->draw(canvas, {{}, size()});
}

}  // namespace game
