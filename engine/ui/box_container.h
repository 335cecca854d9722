// Rows and columns: children one after another with a separation, the expanding
// ones sharing the room left over by their stretch ratios.
#pragma once

#include "engine/ui/container.h"

namespace engine {

enum class BoxAlignment { Begin, Center, End };

class BoxContainer : public Container {
public:
    BoxContainer(bool vertical, std::string name);

    bool vertical() const { return vertical_; }
    BoxAlignment alignment() const { return alignment_; }
    void set_alignment(BoxAlignment a) {
        alignment_ = a;
        queue_sort();
    }
    // The gap between children: the theme's "separation" unless overridden.
    int separation() const { return theme_constant("separation"); }

protected:
    Vec2 minimum_size() const override;
    void sort() override;

private:
    bool vertical_ = false;
    BoxAlignment alignment_ = BoxAlignment::Begin;
};

class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(false, std::move(name)) {}

protected:
    std::span<const std::string_view> theme_types() const override;
};

class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(true, std::move(name)) {}

protected:
    std::span<const std::string_view> theme_types() const override;
};

}  // namespace engine
