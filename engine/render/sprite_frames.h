// Named frame sets for animated sprites, and the sprite that plays them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteFrames {
public:
    struct Animation {
        std::vector<TextureRegion> frames;
        double fps = 5.0;
        bool loop = true;
    };

    Animation& add_animation(const std::string& name, double fps = 5.0, bool loop = true);
    void add_frame(const std::string& name, TextureRegion frame);
    bool has_animation(const std::string& name) const { return animations_.count(name) != 0; }
    const Animation* animation(const std::string& name) const;
    std::vector<std::string> animation_names() const;
    int frame_count(const std::string& name) const;

private:
    std::map<std::string, Animation> animations_;
};

class AnimatedSprite : public Sprite {
public:
    using Sprite::Sprite;

    void set_frames(std::shared_ptr<const SpriteFrames> frames);
    const std::shared_ptr<const SpriteFrames>& frames() const { return frames_; }

    // Starts (or restarts, when another animation was set) an animation; an unknown
    // name logs one warning and keeps the current one.
    void play(const std::string& name = {});
    void stop();
    bool is_playing() const { return playing_; }
    const std::string& animation() const { return animation_; }
    void set_animation(const std::string& name);
    int frame() const { return frame_; }
    void set_frame(int f);
    double speed_scale() const { return speed_scale_; }
    void set_speed_scale(double s) { speed_scale_ = s; }
    // The picture of the current frame.
    TextureRegion current_frame() const;

    Signal<> frame_changed;
    Signal<> animation_finished;

protected:
    void process(double dt_sec) override;

private:
    void show_frame();

    std::shared_ptr<const SpriteFrames> frames_;
    std::string animation_ = "default";
    int frame_ = 0;
    double elapsed_sec_ = 0.0;
    double speed_scale_ = 1.0;
    bool playing_ = false;
};

}  // namespace engine
