// Two drawn layers of the chronicle's plate and page: the portrait, one frame of the entry's
// picture kept in proportion and centred (the wax seal when there is no picture), and the
// flap of a turning page laid over the page.
#pragma once

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/control.h"

namespace game {

class ChroniclePortrait : public engine::Control {
public:
    ChroniclePortrait();

    // The frame to show (an empty region: none) through the material (null: plainly).
    void show(engine::TextureRegion frame, engine::MaterialPtr material);
    void clear();
    const engine::TextureRegion& frame() const { return frame_; }
    bool has_picture() const { return frame_.texture != nullptr; }
    // The seal stands in for a missing picture, except on an empty index.
    void set_seal_allowed(bool on);
    bool seal_shown() const { return seal_allowed_ && !has_picture(); }
    // Where the frame lands: its shape kept, centred.
    engine::Rect2 picture_rect() const;

    void draw(engine::Canvas& canvas) override;

protected:
    void on_resized() override { queue_redraw(); }

private:
    engine::TextureRegion frame_;
    engine::MaterialPtr material_;
    bool seal_allowed_ = true;
};

class ChroniclePageTurn : public engine::Control {
public:
    ChroniclePageTurn();
    void set_progress(double p);
    double progress() const { return progress_; }
    void draw(engine::Canvas& canvas) override;

private:
    double progress_ = 1.0;
};

}  // namespace game
