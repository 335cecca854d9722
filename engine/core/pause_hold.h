// A share in keeping the scene tree paused. The tree is paused while any hold is held: each owner
// of a pause (a menu, a briefing, a screen over the battle) takes its own and lets it go when it
// is done, so one owner letting go never unpauses another. A hold lets go when it is released,
// moved from or destroyed, so an owner that leaves the tree in any way gives its share back.
#pragma once

#include <memory>

namespace engine {

class PauseHold {
public:
    // Holds nothing.
    PauseHold() = default;
    PauseHold(PauseHold&& other) noexcept;
    PauseHold& operator=(PauseHold&& other) noexcept;
    PauseHold(const PauseHold&) = delete;
    PauseHold& operator=(const PauseHold&) = delete;
    ~PauseHold();

    bool held() const { return count_ != nullptr; }
    // Lets the share go; nothing when none is held.
    void release();

private:
    friend class SceneTree;
    // The tree's count is shared, so a hold that outlives its tree lets go of nothing harmful.
    explicit PauseHold(std::shared_ptr<int> count);

    std::shared_ptr<int> count_;
};

}  // namespace engine
