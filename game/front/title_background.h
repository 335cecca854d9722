// The title's full-screen picture, drawn through the title shader, which paints the
// buttons' hover and press glow, their glints and the launch flash from its parameters.
#pragma once

#include "engine/render/material.h"
#include "engine/ui/control.h"

namespace game {

class TitleBackground : public engine::Control {
public:
    static constexpr const char* NAME = "Background";
    static constexpr const char* PICTURE = "assets/backgrounds/Level1/title";
    static constexpr const char* CLEAN_PLATE = "assets/backgrounds/Level1/title-crow-clean-plate";
    static constexpr const char* SHADER = "resources/title_background";

    TitleBackground();

    const engine::MaterialPtr& material() const { return material_; }
    void set_material(engine::MaterialPtr material) { material_ = std::move(material); }

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;

private:
    engine::MaterialPtr material_;
};

}  // namespace game
