/*
 * Keeps a container's children laid out by running the subclass's sort when the container is
 * resized, enters the tree or hears of a change in a child's layout. These paths lead to
 * queue_sort, which sorts at once and then emits sort_children. The sorting_ flag stops one sort
 * from starting another.
 */
#include "engine/ui/container.h"

namespace engine {

Container::Container(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::Pass); }

void Container::queue_sort() {
    if (sorting_) return;
    sorting_ = true;
    sort();
    sorting_ = false;
    sort_children.emit();
}

void Container::on_child_layout_changed() {
    // Reports that children send while being placed are dropped here, not kept for later.
    if (sorting_) return;
    update_minimum_size();
    queue_sort();
}

void Container::on_enter_tree() {
    Control::on_enter_tree();
    queue_sort();
}

std::vector<Control*> Container::layout_children() const {
    std::vector<Control*> out;
    for (const auto& c : children()) {
        auto* cc = dynamic_cast<Control*>(c.get());
        if (!cc || !cc->visible() || cc->is_queued_for_deletion()) continue;
        // A child leaving the tree no longer counts.
        if (is_inside_tree() && !cc->is_inside_tree()) continue;
        out.push_back(cc);
    }
    return out;
}

void Container::fit_child_in_rect(Control& child, const Rect2& r) {
    const Vec2 min = child.combined_minimum_size();
    Rect2 out = r;
    const auto axis = [](int flags, double min_v, double& pos, double& size) {
        if (flags & size_flags::FILL) return;
        // With a minimum of 30 in a slot 100 wide, centring moves pos by 35 and sets size to 30.
        const double s = std::min(min_v, size);
        if (flags & size_flags::SHRINK_CENTER)
            pos += std::floor((size - s) / 2);
        else if (flags & size_flags::SHRINK_END)
            pos += size - s;
        size = s;
    };
    axis(child.h_size_flags(), min.x, out.position.x, out.size.x);
    axis(child.v_size_flags(), min.y, out.position.y, out.size.y);
    // Children of containers are placed in their parent's frame, not anchored to it.
    child.anchors_ = {0, 0, 0, 0};
    child.set_rect(out);
}

}  // namespace engine
