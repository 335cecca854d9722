/*
 * Keeps animations by name and steps a sprite through one of them. Playback state is the frame
 * index plus the time spent on it; process advances both, and show_frame hands the matching region
 * to the base sprite, which queues the redraw. Changing the frames or the animation rewinds to
 * frame 0 without emitting frame_changed.
 */
#include "engine/render/sprite_frames.h"

#include <spdlog/spdlog.h>

namespace engine {

SpriteFrames::Animation& SpriteFrames::add_animation(const std::string& name, double fps, bool loop) {
    // A known name gets the new fps and loop but keeps its frames.
    Animation& a = animations_[name];
    a.fps = fps;
    a.loop = loop;
    return a;
}

void SpriteFrames::add_frame(const std::string& name, TextureRegion frame) {
    // An unknown name is created here, with the default 5 fps and looping.
    animations_[name].frames.push_back(std::move(frame));
}

const SpriteFrames::Animation* SpriteFrames::animation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteFrames::animation_names() const {
    std::vector<std::string> out;
    for (const auto& [name, a] : animations_) out.push_back(name);
    return out;
}

int SpriteFrames::frame_count(const std::string& name) const {
    const Animation* a = animation(name);
    return a ? static_cast<int>(a->frames.size()) : 0;
}

void AnimatedSprite::set_frames(std::shared_ptr<const SpriteFrames> frames) {
    frames_ = std::move(frames);
    frame_ = 0;
    elapsed_sec_ = 0.0;
    show_frame();
}

void AnimatedSprite::set_animation(const std::string& name) {
    if (name == animation_) return;
    // Without frames any name is accepted, so the animation may be chosen before set_frames.
    if (frames_ && !frames_->has_animation(name)) {
        spdlog::warn("AnimatedSprite: no animation named '{}'", name);
        return;
    }
    animation_ = name;
    frame_ = 0;
    elapsed_sec_ = 0.0;
    show_frame();
}

void AnimatedSprite::play(const std::string& name) {
    if (!name.empty() && name != animation_) {
        const std::string before = animation_;
        set_animation(name);
        // An unchanged name means set_animation refused it; the playing state then stays as it
        // was.
        if (animation_ == before) return;
    }
    playing_ = true;
}

void AnimatedSprite::stop() { playing_ = false; }

void AnimatedSprite::set_frame(int f) {
    const int count = frames_ ? frames_->frame_count(animation_) : 0;
    // With 3 frames, 7 becomes 2 and -1 becomes 0; the count test keeps clamp from an upper bound
    // of -1.
    const int clamped = count > 0 ? std::clamp(f, 0, count - 1) : 0;
    elapsed_sec_ = 0.0;
    if (clamped == frame_) return;
    frame_ = clamped;
    show_frame();
    frame_changed.emit();
}

TextureRegion AnimatedSprite::current_frame() const {
    if (!frames_) return {};
    const auto* a = frames_->animation(animation_);
    if (!a || a->frames.empty()) return {};
    return a->frames[static_cast<std::size_t>(std::clamp(frame_, 0, static_cast<int>(a->frames.size()) - 1))];
}

void AnimatedSprite::show_frame() { set_region(current_frame()); }

void AnimatedSprite::process(double dt_sec) {
    if (!playing_ || !frames_) return;
    const auto* a = frames_->animation(animation_);
    if (!a || a->frames.empty() || a->fps <= 0.0 || speed_scale_ <= 0.0) return;
    elapsed_sec_ += dt_sec * speed_scale_;
    const double frame_sec = 1.0 / a->fps;
    const int count = static_cast<int>(a->frames.size());
    // A long frame may pass several pictures at once; each change is announced.
    while (elapsed_sec_ >= frame_sec && playing_) {
        // The remainder carries over: at 5 fps and normal speed, 0.5 s passes two pictures and
        // leaves 0.1 s.
        elapsed_sec_ -= frame_sec;
        if (frame_ + 1 < count) {
            ++frame_;
        } else if (a->loop) {
            frame_ = 0;
        } else {
            // Cleared before the signal, so a handler's call to play is not undone.
            playing_ = false;
            elapsed_sec_ = 0.0;
            animation_finished.emit();
            return;
        }
        show_frame();
        frame_changed.emit();
    }
}

}  // namespace engine
