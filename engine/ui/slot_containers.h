// Containers that lay every child over the same area: margin, centre, aspect ratio,
// and the panel container that draws a style box behind its children.
#pragma once

#include "engine/ui/container.h"

namespace engine {

// Children fill the area less the theme's margin_left/top/right/bottom constants.
class MarginContainer : public Container {
public:
    explicit MarginContainer(std::string name = "MarginContainer") : Container(std::move(name)) {}
    void set_margin_all(int px);

protected:
    Vec2 minimum_size() const override;
    void sort() override;
    std::span<const std::string_view> theme_types() const override;

private:
    std::array<double, 4> margins() const;
};

// Children at their minimum size, centred.
class CenterContainer : public Container {
public:
    explicit CenterContainer(std::string name = "CenterContainer") : Container(std::move(name)) {}
    // Centres on the top-left corner instead (for pivots that must not move).
    void set_use_top_left(bool on) {
        use_top_left_ = on;
        queue_sort();
    }

protected:
    Vec2 minimum_size() const override;
    void sort() override;

private:
    bool use_top_left_ = false;
};

enum class AspectStretch { WidthControlsHeight, HeightControlsWidth, Fit, Cover };
enum class AspectAlign { Begin, Center, End };

// Children keep a width:height ratio inside the area.
class AspectRatioContainer : public Container {
public:
    explicit AspectRatioContainer(std::string name = "AspectRatioContainer") : Container(std::move(name)) {}
    void set_ratio(double r) {
        ratio_ = r > 0.0 ? r : 1.0;
        queue_sort();
    }
    double ratio() const { return ratio_; }
    void set_stretch_mode(AspectStretch m) {
        stretch_ = m;
        queue_sort();
    }
    void set_alignment(AspectAlign h, AspectAlign v) {
        align_h_ = h;
        align_v_ = v;
        queue_sort();
    }

protected:
    Vec2 minimum_size() const override;
    void sort() override;

private:
    double ratio_ = 1.0;
    AspectStretch stretch_ = AspectStretch::Fit;
    AspectAlign align_h_ = AspectAlign::Center;
    AspectAlign align_v_ = AspectAlign::Center;
};

// Draws the "panel" style box and lays children inside its content margins.
class PanelContainer : public Container {
public:
    explicit PanelContainer(std::string name = "PanelContainer") : Container(std::move(name)) {
        set_mouse_filter(MouseFilter::Stop);
    }
    void draw(Canvas& canvas) override;

protected:
    Vec2 minimum_size() const override;
    void sort() override;
    std::span<const std::string_view> theme_types() const override;
};

// A plain background: draws the "panel" style box; children keep their anchors.
class Panel : public Control {
public:
    explicit Panel(std::string name = "Panel") : Control(std::move(name)) {}
    void draw(Canvas& canvas) override;

protected:
    std::span<const std::string_view> theme_types() const override;
};

}  // namespace engine
