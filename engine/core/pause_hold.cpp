/*
 * Counts pause holds through one shared integer that goes up on construction and down on release,
 * while a move passes the share on uncounted.
 */
#include "engine/core/pause_hold.h"

#include <utility>

namespace engine {

PauseHold::PauseHold(std::shared_ptr<int> count) : count_(std::move(count)) {
    if (count_) ++*count_;
}

PauseHold::PauseHold(PauseHold&& other) noexcept : count_(std::move(other.count_)) {}

PauseHold& PauseHold::operator=(PauseHold&& other) noexcept {
    if (this != &other) {
        // Without this the old share would stay counted.
        release();
        count_ = std::move(other.count_);
    }
    return *this;
}

PauseHold::~PauseHold() { release(); }

void PauseHold::release() {
    if (!count_) return;
    --*count_;
    count_.reset();
}

}  // namespace engine
