// The overrun check of fixed-size text boxes, laid out with whatever text measure the
// interface has (the real fonts in the tests that use it): a caption wider than its button's
// room, a caption line wider than it (buttons with several lines), a label line wider than
// its label, or a text box pushed past the 1920 x 1080 screen is reported as an overrun. A
// text cut with an ellipsis or wrapped fits by construction and is not one.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
class TextMeasure;
}  // namespace engine

namespace test_support {

// Walks the visible controls under the node; adds one line per overrun to out, each starting
// with the locale. Texts are measured in drawn_in, in each control's own font (a window draws
// with the real fonts whatever the layout was measured with), or without it in the measure
// the interface laid them out with. Returns how many texts it looked at.
int collect_overruns(const engine::Node& node, const std::string& locale, std::vector<std::string>& out,
                     const engine::TextMeasure* drawn_in = nullptr);

}  // namespace test_support
