// A block of ice over a frozen enemy: it grows up from the enemy's feet, glints while the
// freeze lasts and, when the enemy thaws, bursts into nine shards where it stood while
// the enemy walks on. Runs on game time.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frames.h"

namespace game {

class IceEncasement : public engine::Node2D {
public:
    static constexpr double COVERAGE = 1.3;
    static constexpr double GROW_TIME = 0.22;
    static constexpr double SHATTER_TIME = 0.42;
    static constexpr int SHARD_COUNT = 9;
    static constexpr double DEFAULT_SPAN = 96.0;
    static constexpr std::string_view PICTURE = "assets/effects/ice_encasement";
    static constexpr engine::Color BODY_TINT{0.84, 0.94, 1.0, 0.8};
    static constexpr engine::Color SHEEN_TINT{0.42, 0.78, 1.0, 0.45};

    struct Shard {
        engine::Vec2 offset;
        engine::Vec2 velocity;
        double spin = 0.0;
        double rotation = 0.0;
        double size = 0.0;
    };

    explicit IceEncasement(std::string name = "IceEncasement");

    // Sizes and places the block over the sprite's current frame, standing on its feet.
    void fit_to(const engine::AnimatedSprite& sprite);
    // Starts the burst; a second call does nothing.
    void shatter();

    double span() const { return span_; }
    double age() const { return age_; }
    bool shattering() const { return shatter_age_ >= 0.0; }
    const std::vector<Shard>& shards() const { return shards_; }
    engine::Sprite& body() const { return *body_; }
    engine::Sprite& sheen() const { return *sheen_; }

    void draw(engine::Canvas& canvas) override;

protected:
    // The ice picture comes through the tree's picture cache once the block is in a tree.
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    double picture_width() const;
    double base_scale() const { return picture_width() > 0.0 ? span_ / picture_width() : 1.0; }
    void pose();

    engine::Sprite* body_ = nullptr;
    engine::Sprite* sheen_ = nullptr;
    double span_ = DEFAULT_SPAN;
    double age_ = 0.0;
    double shatter_age_ = -1.0;
    std::vector<Shard> shards_;
    engine::Random shard_random_;
};

}  // namespace game
