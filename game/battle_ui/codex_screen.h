// What the pause menu asks of the encyclopedia it opens over a battle: its bestiary
// chapter, at the stage being fought. A stand-in screen simply lacks it.
#pragma once

#include <string_view>

namespace game {

class CodexScreen {
public:
    virtual ~CodexScreen() = default;
    virtual void open_chapter(std::string_view chapter) = 0;
    // The chapter's stage selector.
    virtual void select_stage(int stage) = 0;
};

}  // namespace game
