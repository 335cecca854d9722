// Containers place their child controls themselves: the base keeps the children's
// rectangles in step with their minimum sizes, flags and visibility.
#pragma once

#include <vector>

#include "engine/ui/control.h"

namespace engine {

class Container : public Control {
public:
    explicit Container(std::string name = "Container");

    // Lays the children out now.
    void queue_sort();
    // Places child inside r by its size flags (fill, or shrink to its minimum at begin/centre/end).
    void fit_child_in_rect(Control& child, const Rect2& r);

    Signal<> sort_children;

protected:
    void on_resized() override { queue_sort(); }
    void on_child_layout_changed() override;
    void on_enter_tree() override;
    // Children that take part in layout: visible controls still in this container.
    std::vector<Control*> layout_children() const;
    virtual void sort() {}

private:
    bool sorting_ = false;
};

}  // namespace engine
