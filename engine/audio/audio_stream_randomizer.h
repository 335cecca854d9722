// A sound with several recorded takes: each play takes the next one in turn (or a random
// one, never the same twice running) at a random pitch between 1/p and p.
#pragma once

#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/core/random.h"

namespace engine {

class AudioStreamRandomizer {
public:
    enum class Order { InTurn, RandomNoRepeat };

    struct Pick {
        const AudioStream* stream = nullptr;  // null when there is no take
        double pitch_scale = 1.0;
        double volume_offset_db = 0.0;
        int take = -1;
    };

    explicit AudioStreamRandomizer(Order order = Order::InTurn, std::uint64_t seed = 0x9e3779b97f4a7c15ULL)
        : order_(order), rng_(seed) {}

    void add_take(AudioStream stream) { takes_.push_back(std::move(stream)); }
    int take_count() const { return static_cast<int>(takes_.size()); }
    const AudioStream& take(int i) const { return takes_[static_cast<std::size_t>(i)]; }

    // p >= 1; anything below 1 plays every take at its recorded pitch.
    void set_random_pitch(double p) { random_pitch_ = p < 1.0 ? 1.0 : p; }
    double random_pitch() const { return random_pitch_; }
    // Each play's volume is lowered by up to this many decibels (0 for none).
    void set_random_volume_offset_db(double db) { random_volume_db_ = db < 0.0 ? 0.0 : db; }
    void set_order(Order o) { order_ = o; }
    Random& rng() { return rng_; }

    // The next take with its pitch and volume offset.
    Pick next();

private:
    std::vector<AudioStream> takes_;
    Order order_;
    Random rng_;
    double random_pitch_ = 1.0;
    double random_volume_db_ = 0.0;
    int last_ = -1;
};

}  // namespace engine
