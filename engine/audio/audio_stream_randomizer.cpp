#include "engine/audio/audio_stream_randomizer.h"

#include <cmath>

namespace engine {

AudioStreamRandomizer::Pick AudioStreamRandomizer::next() {
    Pick p;
    const int n = take_count();
    if (n == 0) return p;
    int i = 0;
    if (order_ == Order::InTurn) {
        i = (last_ + 1) % n;
    } else if (n > 1) {
        // Draw among the others so the last take never comes twice running.
        if (last_ < 0) {
            i = static_cast<int>(rng_.range_int(0, n - 1));
        } else {
            i = static_cast<int>(rng_.range_int(0, n - 2));
            if (i >= last_) ++i;
        }
    }
    last_ = i;
    p.take = i;
    p.stream = &takes_[static_cast<std::size_t>(i)];
    if (random_pitch_ > 1.0) {
        // Even in octaves: as likely to go up by a ratio as down by it.
        const double span = std::log(random_pitch_);
        p.pitch_scale = std::exp(rng_.range_real(-span, span));
    }
    if (random_volume_db_ > 0.0) p.volume_offset_db = -rng_.range_real(0.0, random_volume_db_);
    return p;
}

}  // namespace engine
