// A button whose caption runs over several lines ("Area Bomb  x3" over its detail line):
// the lines are stacked and centred as one block, each line centred or set at the start,
// and the button is at least as tall as its lines.
#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/button.h"

namespace game::battle_ui {

class LinesButton : public engine::Button {
public:
    LinesButton(std::string text, std::string name, bool centred)
        : engine::Button(std::move(text), std::move(name)), centred_(centred) {}

    void draw(engine::Canvas& canvas) override;

    // The caption's lines, split at each line break.
    static std::vector<std::string_view> split_lines(std::string_view text);

protected:
    engine::Vec2 minimum_size() const override;

private:
    bool centred_;
};

}  // namespace game::battle_ui
