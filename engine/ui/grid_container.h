// A grid of a set number of columns; each column is as wide as its widest child and
// each row as high as its tallest, expanding columns and rows sharing the extra room.
#pragma once

#include "engine/ui/container.h"

namespace engine {

class GridContainer : public Container {
public:
    explicit GridContainer(std::string name = "GridContainer") : Container(std::move(name)) {}
    int columns() const { return columns_; }
    void set_columns(int n) {
        columns_ = std::max(1, n);
        update_minimum_size();
        queue_sort();
    }

protected:
    Vec2 minimum_size() const override;
    void sort() override;
    std::span<const std::string_view> theme_types() const override;

private:
    struct Lines {
        std::vector<double> col_w, row_h;
        std::vector<bool> col_expand, row_expand;
    };
    Lines measure() const;
    int columns_ = 1;
};

// Children in rows that wrap when the next one would not fit (vertical: in columns).
class FlowContainer : public Container {
public:
    explicit FlowContainer(bool vertical = false, std::string name = "FlowContainer")
        : Container(std::move(name)), vertical_(vertical) {}

protected:
    Vec2 minimum_size() const override;
    void sort() override;
    std::span<const std::string_view> theme_types() const override;

private:
    bool vertical_ = false;
    double wrapped_cross_ = 0.0;  // height of the wrapped rows (width of columns) at the last layout
};

}  // namespace engine
