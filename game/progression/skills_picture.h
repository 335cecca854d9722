// A picture by packaged path drawn as large as fits its rectangle, keeping its shape, in a
// tint (vector art takes the accent; painted art keeps its colours with white). It ignores
// the mouse and shows at half strength while the button it sits on is disabled.
#pragma once

#include <string>

#include "engine/ui/control.h"

namespace game {

class SkillsPicture : public engine::Control {
public:
    SkillsPicture(std::string name, std::string path, engine::Color tint, double max_width);

    const std::string& path() const { return path_; }
    engine::Color tint() const { return tint_; }

    void draw(engine::Canvas& canvas) override;

private:
    std::string path_;
    engine::Color tint_;
    double max_width_;
};

}  // namespace game
